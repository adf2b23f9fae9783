// The soundtrack measurements: a cut sine clicks, a sawtooth's edges and white noise do not;
// quiet gaps and the ending are found.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/crt_random.h"
#include "tools/mix_analysis.h"

namespace {
std::vector<float> sine(double hz, double seconds, double amplitude) {
  std::vector<float> s(std::size_t(seconds * kAnalysisRate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = float(amplitude * std::sin(2 * M_PI * hz * double(i) / kAnalysisRate));
  return s;
}
}  // namespace

TEST(MixAnalysis, ClicksAreLoneJumpsNotAWaveformsOwnEdges) {
  std::vector<float> cut = sine(220, 1.0, 0.3);
  const std::size_t at = 22050 + 50;  // near a crest of the sine
  for (std::size_t i = at; i < cut.size(); ++i) cut[i] = 0;
  const std::vector<Click> clicks = findClicks(cut);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].sample, at);

  std::vector<float> saw(44100), noise(44100);
  CrtRandom random(1);
  for (std::size_t i = 0; i < saw.size(); ++i) {
    saw[i] = float(0.8 * (std::fmod(double(i) * 80.0 / kAnalysisRate, 1.0) * 2 - 1));
    noise[i] = float(random.next() % 32768) / 32768.0f - 0.5f;
  }
  EXPECT_TRUE(findClicks(saw).empty());
  EXPECT_TRUE(findClicks(noise).empty());
  EXPECT_EQ(countClipped({0.5f, 1.0f, -1.0f, 0.99999f}), 3u);
}

TEST(MixAnalysis, QuietGapsBetweenTheFirstAndTheLastSound) {
  std::vector<float> s(std::size_t(5 * kAnalysisRate), 0.0f);
  const std::vector<float> tone = sine(440, 1.0, 0.5);
  std::copy(tone.begin(), tone.end(), s.begin() + 44100);      // 1 to 2 s
  std::copy(tone.begin(), tone.end(), s.begin() + 3 * 44100);  // 3 to 4 s
  const QuietReport q = findQuiet(s);
  EXPECT_DOUBLE_EQ(q.firstSound, 1.0);
  EXPECT_DOUBLE_EQ(q.lastSound, 4.0);
  EXPECT_DOUBLE_EQ(q.longestGap, 1.0);
  EXPECT_DOUBLE_EQ(q.gapStart, 2.0);
  EXPECT_LT(q.endLevelDb, -150);
}

TEST(MixAnalysis, VoiceOverBandInTheSpeechRangeWhileItSings) {
  std::vector<float> voice = sine(1000, 2.0, 0.4), band = sine(1000, 2.0, 0.2);
  std::fill(voice.begin() + 44100, voice.end(), 0.0f);  // sings for the first second only
  const VoiceReport r = compareVoice(voice, band);
  EXPECT_NEAR(r.sungSeconds, 1.0, 0.06);
  EXPECT_NEAR(r.voiceOverBandDb, 20 * std::log10(2.0), 0.2);
  // A band far below the speech range does not count against the voice.
  EXPECT_GT(compareVoice(voice, sine(60, 2.0, 0.4)).voiceOverBandDb, 20);
}

TEST(MixAnalysis, StemsAddUpToTheirOwnMixOnly) {
  const std::vector<float> voice = sine(300, 1.0, 0.2), band = sine(110, 1.0, 0.3);
  std::vector<float> mix(voice.size());
  for (std::size_t i = 0; i < mix.size(); ++i) mix[i] = voice[i] + band[i];
  EXPECT_LT(stemResidualDb(mix, voice, band), -100);
  // The same song mixed with the band 3 dB louder, as another build might have it.
  for (std::size_t i = 0; i < mix.size(); ++i) mix[i] = voice[i] + 1.41f * band[i];
  EXPECT_GT(stemResidualDb(mix, voice, band), -20);
}
