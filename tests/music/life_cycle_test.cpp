// The music life cycle and offline rendering: the missing song, the clock's latency term,
// and note onsets at their exact samples in an offline render.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "music/music_life_cycle.h"
#include "music/offline_render.h"
#include "music/player.h"
#include "music_fixture.h"

namespace {
// First sample index (stereo frame) at which `samples` is non-zero, from `from` on.
std::size_t onset(const std::vector<std::int16_t>& samples, std::size_t from = 0) {
  for (std::size_t i = 2 * from; i < samples.size(); ++i)
    if (samples[i]) return i / 2;
  return samples.size() / 2;
}

const char* kTwoNoteSong = R"(
tempo 120
ticks 16
instrument beep synth
  square A C4 0.05
end
track beeps slot 0 instrument beep
  r/t4 C4/t1 r/t3 C5/t1
end
)";
}  // namespace

TEST(MusicLifeCycle, MissingSongWarnsAndDisablesSound) {
  openTestArchive();
  setSoundEnabled(true);
  testing::internal::CaptureStderr();
  loadSong("test.sim");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: Sound file not found!\nDisabling sound\n");
  EXPECT_FALSE(soundEnabled());
  EXPECT_EQ(musicPlayer(), nullptr);
  startMusicTimer();
  EXPECT_EQ(musicLatencyMilliseconds(), 0);
  const std::vector<std::int16_t> silence = renderSoundtrack(0, 0.5);
  EXPECT_EQ(silence.size(), 2u * 22050);
  EXPECT_EQ(onset(silence), silence.size() / 2);
  stopMusic();
}

TEST(MusicLifeCycle, OfflineNotesStartAtTheirTicksExactSample) {
  setGeneralMidiFactory(nullptr);
  setSoundDeviceFactory(nullptr);
  openTestArchive({{"test.sim", compileSong(kTwoNoteSong)}});
  setSoundEnabled(true);
  loadSong("test.sim");
  ASSERT_NE(musicPlayer(), nullptr);
  startMusicTimer();
  EXPECT_EQ(musicLatencyMilliseconds(), 0);  // no device: picture and sound share one time
  const std::vector<std::int16_t> sound = renderSoundtrack(0, 1.5);
  // Tick 4 at 125 ms a tick is 0.5 s: sample 22050; tick 8 is sample 44100.
  EXPECT_EQ(onset(sound), 22050u);
  EXPECT_EQ(onset(sound, 22050 + 2205), 44100u);
  // The square starts low, at -32767 of the sample, mixed at full volume.
  EXPECT_EQ(sound[2 * 22050], -32767);
  EXPECT_EQ(sound[2 * 22050 + 1], -32767);
  // An octave up the sample lasts half as long.
  EXPECT_EQ(onset(sound, 44100 + 1103), sound.size() / 2);
  stopMusic();
  EXPECT_EQ(musicPlayer(), nullptr);
}

TEST(MusicLifeCycle, ASecondSongRendersFromItsOwnStream) {
  setGeneralMidiFactory(nullptr);
  setSoundDeviceFactory(nullptr);
  openTestArchive({{"test.sim", compileSong(kTwoNoteSong)}});
  setSoundEnabled(true);
  loadSong("test.sim");
  startMusicTimer();
  renderSoundtrack(0, 1);
  stopMusic();
  // Takes the freed output's memory, so a stream kept from the first song would now be this.
  const auto reused = std::make_unique<Synth>(120.0f);
  loadSong("test.sim");
  startMusicTimer();
  EXPECT_EQ(onset(renderSoundtrack(0, 1)), 22050u);
  stopMusic();
}

TEST(MusicLifeCycleDeathTest, SoundtrackOnlyMovesForward) {
  setGeneralMidiFactory(nullptr);
  openTestArchive({{"test.sim", compileSong(kTwoNoteSong)}});
  setSoundEnabled(true);
  loadSong("test.sim");
  startMusicTimer();
  renderSoundtrack(0, 1);
  EXPECT_EXIT(renderSoundtrack(0.5, 1), ::testing::ExitedWithCode(255),
              "Error: Soundtrack already rendered to 1.000 s; cannot start again at 0.500 s");
  stopMusic();
}
