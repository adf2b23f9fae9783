// Offline renders of the starter song through the real General MIDI synthesizer: the same
// bytes on every run, General MIDI and sample notes both audible, nothing clipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "music/music_life_cycle.h"
#include "music/offline_render.h"
#include "music/player.h"
#include "music_fixture.h"
#include "platform/sound_device.h"

namespace {
std::vector<std::int16_t> renderStarter(double seconds) {
  const std::vector<unsigned char>& song = starterSongBytes();
  Player player;
  player.load(song.data(), song.size(), "test.sim");
  EXPECT_TRUE(startTickTimer(player));
  SoundtrackRenderer renderer(player.synth()->mixer());
  std::vector<std::int16_t> out(std::size_t(seconds * kSoundtrackRate) * 2);
  renderer.render(out.data(), out.size() / 2);
  return out;
}

int peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int p = 0;
  for (std::size_t i = 2 * from; i < 2 * to && i < s.size(); ++i) p = std::max(p, std::abs(int(s[i])));
  return p;
}
}  // namespace

TEST(OfflineRender, StarterSongIsTheSameOnEveryRunAndUnclipped) {
  platform::installOfflineSound();
  openTestArchive();
  const std::vector<std::int16_t> first = renderStarter(12);
  const std::vector<std::int16_t> second = renderStarter(12);
  ASSERT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second);
  // Bar 1 holds only the pads and strings; from bar 5 the hook and the first drums.
  EXPECT_GT(peak(first, 0, 44100), 1000);
  EXPECT_GT(peak(first, 9 * 44100, 10 * 44100), 4000);
  EXPECT_LT(peak(first, 0, first.size() / 2), 32767);
}
