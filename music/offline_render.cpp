// Offline soundtrack rendering.
#include "music/offline_render.h"

#include <algorithm>

#include "core/report.h"
#include "music/audio_mixer.h"
#include "music/music_life_cycle.h"
#include "music/player.h"

namespace {
// The block size bounds the stack buffers of render and seek, which hold 2 x 1024 values each.
constexpr std::size_t kBlockFrames = 1024;

// Frames of silence handed out while there is no song.
std::uint64_t silentPosition = 0;

// The life cycle's stream, looked up on every call: one kept from an earlier song would outlive
// its player. Null when there is none.
AudioMixer* lifeCycleMixer() {
  Player* p = soundEnabled() ? musicPlayer() : nullptr;
  return p && p->synth() ? &p->synth()->mixer() : nullptr;
}
}  // namespace

std::uint64_t soundtrackFrame(double seconds) {
  // Zero and negative times map to frame 0, and fractions truncate: 1.5 s gives frame 66150.
  return seconds <= 0 ? 0 : std::uint64_t(seconds * kSoundtrackRate);
}

void SoundtrackRenderer::render(std::int16_t* stereo, std::size_t frames) {
  // Rendering in blocks of at most kBlockFrames keeps this scratch large enough for renderInt16.
  float scratch[2 * kBlockFrames];
  while (frames) {
    const std::size_t block = std::min(frames, kBlockFrames);
    mixer_.renderInt16(stereo, scratch, int(block));
    stereo += 2 * block;
    frames -= block;
  }
}

void SoundtrackRenderer::seek(std::uint64_t frame) {
  std::int16_t dropped[2 * kBlockFrames];
  // Each step renders at most one block and never past `frame`. For example, going from 0 to 2500
  // renders 1024, 1024 and then 452 frames.
  while (mixer_.position() < frame)
    render(dropped, std::size_t(std::min<std::uint64_t>(frame - mixer_.position(), kBlockFrames)));
}

std::uint64_t SoundtrackRenderer::position() const { return mixer_.position(); }

void renderSoundtrackFrames(std::int16_t* stereo, std::size_t frames) {
  if (AudioMixer* mixer = lifeCycleMixer()) {
    // A temporary renderer is enough, since the stream position lives in the mixer.
    SoundtrackRenderer(*mixer).render(stereo, frames);
    return;
  }
  std::fill(stereo, stereo + 2 * frames, std::int16_t(0));
  // The silent path still advances its own position, so renderSoundtrack's start check also covers
  // frames handed out as silence.
  silentPosition += frames;
}

std::vector<std::int16_t> renderSoundtrack(double startSeconds, double endSeconds) {
  const std::uint64_t first = soundtrackFrame(startSeconds);
  // An end before the start gives an empty result.
  const std::uint64_t last = std::max(first, soundtrackFrame(endSeconds));
  AudioMixer* mixer = lifeCycleMixer();
  const std::uint64_t at = mixer ? mixer->position() : silentPosition;
  // Starting before frames already handed out is reported as an error.
  if (at > first)
    reportError("Soundtrack already rendered to %.3f s; cannot start again at %.3f s",
                double(at) / kSoundtrackRate, startSeconds);
  // The vector holds two values per frame and starts zeroed, which is already the result when
  // there is no mixer.
  std::vector<std::int16_t> out(std::size_t(last - first) * 2);
  if (mixer) {
    SoundtrackRenderer renderer(*mixer);
    // Seeking renders the gap up to `first`, so timers and notes due in it still fire before the
    // returned frames.
    renderer.seek(first);
    renderer.render(out.data(), out.size() / 2);
  } else {
    silentPosition = last;
  }
  return out;
}
