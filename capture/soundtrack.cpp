// The capture's soundtrack: the song rendered offline, aligned with the frames (the sound at
// stream time T belongs to the frame at demo time T; there is no latency offline).
#include "capture/soundtrack.h"

#include "app/demo.h"
#include "capture/wav_writer.h"
#include "music/music_life_cycle.h"
#include "music/offline_render.h"

bool writeSoundtrack(const std::string& path, double start, double seconds) {
  if (!soundEnabled() || !musicPlayer()) return false;
  const double songStart = start - demoSongStartTime();
  const double from = songStart < 0 ? 0 : songStart;
  std::vector<std::int16_t> samples = renderSoundtrack(from, songStart + seconds);
  // Before the song begins the soundtrack is silent.
  if (songStart < 0) samples.insert(samples.begin(), 2 * soundtrackFrame(-songStart), 0);
  return writeWav(path, samples);
}
