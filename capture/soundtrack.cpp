// The capture's soundtrack: the song rendered offline, aligned with the frames (the sound at
// stream time T belongs to the frame at demo time T; there is no latency offline).
#include "capture/soundtrack.h"

#include "app/demo.h"
#include "core/report.h"
#include "music/music_life_cycle.h"
#include "music/offline_render.h"
#include "output/wav_writer.h"

namespace {

std::vector<std::int16_t> renderFrom(double start, double seconds) {
  const double songStart = start - demoSongStartTime();
  if (!soundEnabled() || !musicPlayer()) return std::vector<std::int16_t>(2 * soundtrackFrame(seconds), 0);
  const double from = songStart < 0 ? 0 : songStart;
  std::vector<std::int16_t> samples = renderSoundtrack(from, songStart + seconds);
  // Before the song begins the soundtrack is silent.
  if (songStart < 0) samples.insert(samples.begin(), 2 * soundtrackFrame(-songStart), 0);
  return samples;
}

}  // namespace

void writeSoundtrack(const std::string& path, double start, double seconds, const std::string& shownName) {
  const std::string failure = writeWav(path, renderFrom(start, seconds));
  if (!failure.empty()) reportError("Cannot write %s: %s", shownName.c_str(), failure.c_str());
}
