// Pitch, volume, timer-period and 16-bit conversion tables of the sound output.
#include <gtest/gtest.h>

#include <cmath>

#include "music/audio_mixer.h"
#include "music/note_queue.h"
#include "music/player.h"
#include "music/sample_clock_timers.h"
#include "music/volume_table.h"
#include "synthesis/note_frequency.h"

// Note 69 is exactly 440 Hz, 81 is one octave up at double that, and 60 is middle C at about
// 261.63 Hz.
TEST(NoteFrequency, MiddleCAndConcertA) {
  EXPECT_NEAR(noteFrequency(60), 261.6256f, 1e-3f);
  EXPECT_FLOAT_EQ(noteFrequency(69), 440.0f);
  EXPECT_NEAR(noteFrequency(81), 880.0f, 1e-3f);
}

// Velocity 0 maps to -10000 and 127 to 0. The steps shrink near the top, 16 per velocity from 125
// to 127, as a log curve does.
TEST(VolumeTable, LogCurveFromSilenceToFullLevel) {
  const struct {
    int velocity, volume;
  } cases[] = {{0, -10000}, {1, -8571}, {2, -7735}, {3, -7142}, {64, -1396},
               {124, -48},  {125, -32}, {126, -16}, {127, 0}};
  for (const auto& c : cases) EXPECT_EQ(volumeTable()[std::size_t(c.velocity)], c.volume) << c.velocity;
}

// The rate doubles for each octave, so 72 gives 88200. Note 48 gives 22049, not 22050, because the
// single-precision ratio falls just under one half and the cast truncates.
TEST(NoteRate, SampleRecordedAtMiddleCIsReplayedByRate) {
  const struct {
    int note;
    std::uint32_t rate;
  } cases[] = {{60, 44100}, {72, 88200}, {48, 22049}};
  for (const auto& c : cases) {
    EXPECT_EQ(noteRate(c.note), c.rate) << c.note;
    // The rate is the pitch ratio of noteFrequency itself, in its single precision.
    EXPECT_EQ(std::uint32_t(noteFrequency(c.note) * 44100.0f / noteFrequency(60)), c.rate)
        << c.note;
  }
}

// Values are scaled by 32767 and truncated: 0.5 becomes 16383.5 and then 16383. 2.0 and -3.0 clamp
// to ±32767, 1e-5 gives about 0.33 and so 0, and NaN gives 0.
TEST(SampleConversion, ClampsScalesTruncatesAndSilencesNaN) {
  const float in[] = {0.5f, -0.5f, 1.0f, 2.0f, -3.0f, 1e-5f, std::nanf("")};
  const std::int16_t expected[] = {16383, -16383, 32767, 32767, -32767, 0, 0};
  std::int16_t out[7];
  floatToInt16(in, out, 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(out[i], expected[i]) << in[i];
}

// Both cases match 240000 / (tempo × ticks) truncated: 240000 / 4480 = 53.57 gives 53, and 240000
// / 1920 gives 125.
TEST(TimerPeriod, TruncatedMillisecondsPerTick) {
  EXPECT_EQ(tickPeriodMilliseconds(140, 32), 53u);
  EXPECT_EQ(tickPeriodMilliseconds(120, 16), 125u);
}

// A 53 ms period is 53 × 44.1 = 2337.3 samples, and the expected firings fall at whole multiples
// of 2337. The one-shot of 10 ms is 441 samples after the position when it starts.
TEST(SampleClockTimers, PeriodicFiresAtWholeMillisecondMultiplesAndOneShotAfterItsDelay) {
  SampleClockTimers timers;
  std::vector<std::uint64_t> fired;
  struct Ctx {
    SampleClockTimers* timers;
    std::vector<std::uint64_t>* fired;
  } ctx{&timers, &fired};
  timers.startPeriodic(53, [](void* u, TimerId) {
    auto* c = static_cast<Ctx*>(u);
    c->fired->push_back(c->timers->position());
  }, &ctx);
  // Each pass fires whatever is due at pos, then jumps to the next due position. The loop stops
  // once four firings are recorded.
  for (std::uint64_t pos = 0; fired.size() < 4; pos = timers.nextDue()) timers.fireDue(pos);
  EXPECT_EQ(fired, (std::vector<std::uint64_t>{0, 2337, 4674, 7011}));  // k x 53 ms x 44.1

  std::uint64_t oneShotAt = 0;
  struct Shot {
    SampleClockTimers* timers;
    std::uint64_t* at;
  } shot{&timers, &oneShotAt};
  timers.startOneShot(10, [](void* u, TimerId) {
    auto* s = static_cast<Shot*>(u);
    *s->at = s->timers->position();
  }, &shot);
  const std::uint64_t started = timers.position();
  while (!oneShotAt) timers.fireDue(timers.nextDue());
  EXPECT_EQ(oneShotAt, started + 441);
  EXPECT_EQ(timers.pendingOneShots(), 0);
}
