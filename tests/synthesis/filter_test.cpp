/*
 * Runs lowPass and bandPass in place over sample buffers, with the cutoff or centre and a second
 * parameter (q for the low pass, a radius for the band pass) given as envelopes. The tests check
 * the passband and stopband on pure sines, unity gain at 0 Hz, bit-identical results for constant
 * and flat segment envelopes, and parameter limits that end the program with exit code 255. They
 * also cover normalise and applyAmplitude.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chain_bytes.h"
#include "synthesis/amplitude.h"
#include "synthesis/envelope.h"
#include "synthesis/filters.h"
#include "synthesis/oscillators.h"

namespace {

std::vector<float> sine(float frequency, int length) {
  std::vector<float> s(static_cast<std::size_t>(length));
  renderOscillator(Waveform::kSine, Envelope::makeConstant(frequency), s.data(), length);
  return s;
}

// Skips the first `from` samples so that the filter's start transient is not counted.
float peakAfter(const std::vector<float>& s, int from) {
  float m = 0;
  for (std::size_t i = std::size_t(from); i < s.size(); ++i) m = std::fmax(m, std::fabs(s[i]));
  return m;
}

TEST(LowPass, PassesLowTonesAndDampsHighOnes) {
  const Envelope cutoff = Envelope::makeConstant(500), q = Envelope::makeConstant(1);
  std::vector<float> low = sine(100, 22050), high = sine(5000, 22050);
  lowPass(cutoff, q, low.data(), 22050);
  lowPass(cutoff, q, high.data(), 22050);
  EXPECT_NEAR(peakAfter(low, 4410), 1.0f, 0.15f);
  EXPECT_LT(peakAfter(high, 4410), 0.05f);
}

TEST(LowPass, UnityGainAtZeroHertz) {
  std::vector<float> dc(44100, 0.5f);
  // A steady 0.5 is a 0 Hz signal; after 44100 samples it must still be 0.5.
  lowPass(Envelope::makeConstant(1000), Envelope::makeConstant(2), dc.data(), 44100);
  EXPECT_NEAR(dc.back(), 0.5f, 1e-4f);
}

TEST(Filters, FlatSegmentEnvelopesFilterExactlyLikeConstants) {
  // Constant envelopes take the once-computed coefficients; a flat segment envelope goes
  // through the per-sample path. Both must give the same samples.
  const float kDuration = 0.1f;
  // The first share is 0, so the single segment runs from 800 to 800: the value is 800 all along,
  // but it is taken per sample.
  const Envelope flat800 = Envelope::makeSegments({0, 800, 1, 800, 0, 0, 0, 0}, kDuration);
  const Envelope flat09 = Envelope::makeSegments({0, 0.9f, 1, 0.9f, 0, 0, 0, 0}, kDuration);
  const Envelope flat3 = Envelope::makeSegments({0, 3, 1, 3, 0, 0, 0, 0}, kDuration);
  const std::vector<float> input = sine(700, 4410);
  std::vector<float> a = input, b = input;
  lowPass(Envelope::makeConstant(800), Envelope::makeConstant(3), a.data(), 4410);
  lowPass(flat800, flat3, b.data(), 4410);
  // Exact equality: both paths must produce the same floats bit for bit, not just close ones.
  EXPECT_EQ(a, b);
  a = b = input;
  bandPass(Envelope::makeConstant(800), Envelope::makeConstant(0.9f), a.data(), 4410);
  bandPass(flat800, flat09, b.data(), 4410);
  EXPECT_EQ(a, b);
}

TEST(BandPass, PeakGainAtTheCentreIsAboutOne) {
  std::vector<float> at = sine(1000, 44100), off = sine(3000, 44100);
  const Envelope centre = Envelope::makeConstant(1000), radius = Envelope::makeConstant(0.99f);
  bandPass(centre, radius, at.data(), 44100);
  bandPass(centre, radius, off.data(), 44100);
  EXPECT_NEAR(peakAfter(at, 22050), 1.0f, 0.05f);
  EXPECT_LT(peakAfter(off, 22050), 0.1f);
}

// The accepted edges are a cutoff of 11025 Hz, a radius of 0.9995, and a centre and radius of 0;
// the fatal cases go just beyond them, below zero, NaN, or a radius of 1.0.
TEST(FilterLimits, BoundaryValuesAreAcceptedAndBeyondAreFatal) {
  std::vector<float> s = sine(100, 64);
  lowPass(Envelope::makeConstant(11025.0f), Envelope::makeConstant(1), s.data(), 64);
  bandPass(Envelope::makeConstant(70), Envelope::makeConstant(0.9995f), s.data(), 64);
  bandPass(Envelope::makeConstant(0), Envelope::makeConstant(0), s.data(), 64);
  for (float v : s) ASSERT_TRUE(std::isfinite(v));

  struct Case {
    float fc, second;
    bool isLowPass;
    const char* message;
  } fatal[] = {
      {11025.001f, 1, true, "lowpass with invalid values"},
      {-1, 1, true, "lowpass with invalid values"},
      {1000, -0.5f, true, "lowpass with invalid values"},
      {NAN, 1, true, "lowpass with invalid values"},
      {1000, 1.0f, false, "bandpass with invalid values"},
      {1000, -0.1f, false, "bandpass with invalid values"},
      {-5, 0.5f, false, "bandpass with invalid values"},
  };
  for (const Case& c : fatal) {
    const Envelope a = Envelope::makeConstant(c.fc), b = Envelope::makeConstant(c.second);
    // Both branches are void, so the conditional picks which call runs inside the death test; the
    // streamed values identify a failing case.
    EXPECT_EXIT(c.isLowPass ? lowPass(a, b, s.data(), 64) : bandPass(a, b, s.data(), 64),
                ::testing::ExitedWithCode(255), std::string("Error: ") + c.message)
        << c.fc << " " << c.second;
  }
}

TEST(FilterLimits, ValuesAreCheckedPerSampleAsTheEnvelopeMoves) {
  // The cutoff climbs from 10000 to 12000 Hz: fatal once it passes 11025 Hz.
  std::vector<float> s(44100);
  // Over 1 s the cutoff is 10000 + 2000·t; 22050 samples cover the first half second, as the
  // Amplitude ramp's s[22050] = 0.5 shows, so the cutoff reaches only 11000 there, while the full
  // buffer passes 11025 at t ≈ 0.51.
  const Envelope rising = Envelope::makeSegments({0, 10000, 1, 12000, 0, 0, 0, 0}, 1.0f);
  lowPass(rising, Envelope::makeConstant(1), s.data(), 22050);
  EXPECT_EXIT(lowPass(rising, Envelope::makeConstant(1), s.data(), 44100),
              ::testing::ExitedWithCode(255), "Error: lowpass with invalid values");
}

TEST(Amplitude, NormaliseScalesThePeakToOne) {
  std::vector<float> s = {0.1f, -0.4f, 0.2f};
  // The peak magnitude is 0.4, so every sample is scaled by 2.5 and the sign is kept.
  normalise(s.data(), 3);
  EXPECT_EQ(s, (std::vector<float>{0.25f, -1.0f, 0.5f}));
  std::vector<float> silent(8, 0.0f);
  // With a zero peak there is nothing to scale by; the buffer must stay zero rather than turn into
  // NaN.
  normalise(silent.data(), 8);
  EXPECT_EQ(silent, std::vector<float>(8, 0.0f));
}

TEST(Amplitude, EnvelopeShapesEachSample) {
  std::vector<float> s(44100, 1.0f);
  // A single segment ramps from 0 to 1 over the whole second, so sample 22050 of 44100 is halfway.
  applyAmplitude(Envelope::makeSegments({1, 1, 0, 0, 0, 0, 0, 0}, 1.0f), s.data(), 44100);
  EXPECT_EQ(s[0], 0.0f);
  EXPECT_NEAR(s[22050], 0.5f, 1e-4f);
  EXPECT_NEAR(s[44099], 1.0f, 1e-4f);
}

}  // namespace
