// Offline soundtrack rendering.
#include "music/offline_render.h"

#include <algorithm>
#include <memory>

#include "app/report.h"
#include "music/audio_mixer.h"
#include "music/music_life_cycle.h"
#include "music/player.h"

namespace {
constexpr std::size_t kBlockFrames = 1024;

// The life cycle's stream; silence when there is none.
struct LifeCycleStream {
  std::uint64_t silentPosition = 0;
  std::unique_ptr<SoundtrackRenderer> renderer;
  Player* owner = nullptr;

  SoundtrackRenderer* current() {
    Player* p = soundEnabled() ? musicPlayer() : nullptr;
    if (!p || !p->synth()) return nullptr;
    if (p != owner) {
      renderer = std::make_unique<SoundtrackRenderer>(p->synth()->mixer());
      owner = p;
    }
    return renderer.get();
  }
};

LifeCycleStream& lifeCycleStream() {
  static LifeCycleStream stream;
  return stream;
}
}  // namespace

std::uint64_t soundtrackFrame(double seconds) {
  return seconds <= 0 ? 0 : std::uint64_t(seconds * kSoundtrackRate);
}

void SoundtrackRenderer::render(std::int16_t* stereo, std::size_t frames) {
  scratch_.resize(kBlockFrames * 2);
  while (frames) {
    const std::size_t block = std::min(frames, kBlockFrames);
    mixer_.renderInt16(stereo, scratch_.data(), int(block));
    stereo += 2 * block;
    frames -= block;
  }
}

void SoundtrackRenderer::seek(std::uint64_t frame) {
  std::vector<std::int16_t> dropped(kBlockFrames * 2);
  while (mixer_.position() < frame)
    render(dropped.data(), std::size_t(std::min<std::uint64_t>(frame - mixer_.position(),
                                                               kBlockFrames)));
}

std::uint64_t SoundtrackRenderer::position() const { return mixer_.position(); }

void renderSoundtrackFrames(std::int16_t* stereo, std::size_t frames) {
  LifeCycleStream& stream = lifeCycleStream();
  if (SoundtrackRenderer* renderer = stream.current()) {
    renderer->render(stereo, frames);
    return;
  }
  std::fill(stereo, stereo + 2 * frames, std::int16_t(0));
  stream.silentPosition += frames;
}

std::vector<std::int16_t> renderSoundtrack(double startSeconds, double endSeconds) {
  const std::uint64_t first = soundtrackFrame(startSeconds);
  const std::uint64_t last = std::max(first, soundtrackFrame(endSeconds));
  LifeCycleStream& stream = lifeCycleStream();
  SoundtrackRenderer* renderer = stream.current();
  const std::uint64_t at = renderer ? renderer->position() : stream.silentPosition;
  if (at > first)
    reportError("Soundtrack already rendered to %.3f s; cannot start again at %.3f s",
                double(at) / kSoundtrackRate, startSeconds);
  std::vector<std::int16_t> out(std::size_t(last - first) * 2);
  if (renderer) {
    renderer->seek(first);
    renderer->render(out.data(), out.size() / 2);
  } else {
    stream.silentPosition = last;
  }
  return out;
}
