/*
 * Tests of renderOscillator, reached through a local render helper, covering each waveform's
 * shape, its pitch and the determinism of noise. Pitch is measured with toneStrength, a single DFT
 * bin at 44100 Hz, by comparing a tone's own frequency against nearby candidates. Noise output is
 * compared sample by sample with a CrtRandom seeded with zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chain_bytes.h"
#include "core/crt_random.h"
#include "synthesis/envelope.h"
#include "synthesis/oscillators.h"

namespace {

std::vector<float> render(Waveform w, const Envelope& f, int length) {
  // Prefilled with 7.0, outside the -1 to 1 range the tests expect, so a sample the oscillator
  // leaves unwritten cannot pass as a plausible value.
  std::vector<float> out(std::size_t(length), 7.0f);
  renderOscillator(w, f, out.data(), length);
  return out;
}

// At 1 Hz half a period is 22050 samples, so the square is low before that and high after; samples
// 22040 to 22059 are left unchecked to allow for phase drift.
TEST(Oscillators, SquareAtOneHertzStartsLowForHalfASecond) {
  const std::vector<float> s = render(Waveform::kSquare, Envelope::makeConstant(1), 44100);
  // The float phase drifts by a few samples over half a second.
  for (int i = 0; i < 22040; ++i) ASSERT_EQ(s[std::size_t(i)], -1.0f) << i;
  for (int i = 22060; i < 44100; ++i) ASSERT_EQ(s[std::size_t(i)], 1.0f) << i;
}

TEST(Oscillators, SawtoothRisesFromMinusOne) {
  // 441 Hz at 44100 samples per second gives a 100-sample period, so sample 50 is mid-ramp at zero
  // and the rise is checked only up to sample 98, before the wrap at 100.
  const std::vector<float> s = render(Waveform::kSawtooth, Envelope::makeConstant(441), 200);
  EXPECT_EQ(s[0], -1.0f);
  EXPECT_NEAR(s[50], 0.0f, 1e-4f);  // half a period
  for (int i = 1; i < 99; ++i) ASSERT_GT(s[std::size_t(i)], s[std::size_t(i - 1)]) << i;
}

// Half a second per tone; the bin at the tone's own frequency must be more than four times the
// bins at 0.75, 1.25 and 1.5 times it.
TEST(Oscillators, PitchOfEachToneShowsAtItsFrequency) {
  struct Case {
    Waveform waveform;
    float frequency;
  } cases[] = {{Waveform::kSine, 440}, {Waveform::kSquare, 261.6256f},
               {Waveform::kSawtooth, 1000}};
  for (const Case& c : cases) {
    const std::vector<float> s = render(c.waveform, Envelope::makeConstant(c.frequency), 22050);
    const double at = toneStrength(s.data(), 22050, c.frequency);
    for (double other : {c.frequency * 0.75, c.frequency * 1.25, c.frequency * 1.5})
      EXPECT_GT(at, 4 * toneStrength(s.data(), 22050, other)) << c.frequency;
  }
}

TEST(Oscillators, SineFollowsAFrequencySweep) {
  // 200 Hz rising to 2000 Hz: the first and last tenths hold the low and the high tone.
  const Envelope sweep = Envelope::makeSegments({0, 200, 1, 2000, 0, 0, 0, 0}, 1.0f);
  const std::vector<float> s = render(Waveform::kSine, sweep, 44100);
  const float* head = s.data();
  // Head and tail are each 4410 samples, a tenth of a second; the tail starts at 44100 - 4410 =
  // 39690.
  const float* tail = s.data() + 44100 - 4410;
  EXPECT_GT(toneStrength(head, 4410, 290), toneStrength(head, 4410, 1900));
  EXPECT_GT(toneStrength(tail, 4410, 1900), toneStrength(tail, 4410, 290));
}

// Rendering twice must give equal output, so noise restarts from seed 0 on each call rather than
// continuing a shared state.
TEST(Oscillators, NoiseIsTheRuntimeSequenceFromSeedZeroEveryTime) {
  const Envelope white = Envelope::makeConstant(44100);
  const std::vector<float> first = render(Waveform::kNoise, white, 1000);
  const std::vector<float> second = render(Waveform::kNoise, white, 1000);
  EXPECT_EQ(first, second);
  CrtRandom crt(0);
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(first[std::size_t(i)], float(crt.next()) * 6.103515625e-05f - 1.0f) << i;
  // Pins the first draw of seed 0 to 38, so a change inside CrtRandom fails here even though both
  // sides of the loop above would still agree.
  EXPECT_FLOAT_EQ(first[0], 38 * 6.103515625e-05f - 1.0f);
}

TEST(Oscillators, NoiseRateHoldsEachValue) {
  // 11025 new values per second: each value is held for four samples.
  const std::vector<float> s = render(Waveform::kNoise, Envelope::makeConstant(11025), 400);
  for (int i = 0; i < 400; i += 4)
    for (int j = 1; j < 4; ++j) ASSERT_EQ(s[std::size_t(i + j)], s[std::size_t(i)]) << i;
  // Guards against a constant output, which would also pass the hold check above.
  EXPECT_NE(s[0], s[4]);
}

}  // namespace
