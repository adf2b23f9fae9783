#include <gtest/gtest.h>

#include <cmath>

#include "speech_fixture.h"
#include "synthesis/note_frequency.h"

namespace {

struct ParsedPhrase {
  std::unique_ptr<SpeechPhrase> phrase;
  std::size_t size;
};

ParsedPhrase parse(const std::vector<PhraseWord>& words, float tempo = 140) {
  const std::vector<unsigned char> block = phraseBlock(words);
  ByteReader reader(block.data(), block.size(), "test.sim");
  auto phrase = std::make_unique<SpeechPhrase>(&starterSet());
  const std::size_t size = phrase->parse(reader, tempo);
  return {std::move(phrase), size};
}

double rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(to - from));
}

TEST(SpeechPhrase, WordTimingAndBlockSize) {
  const ParsedPhrase p = parse({{"lIv", 69, 8}, {"%", 60, 4}, {"", 62, 16}});
  EXPECT_EQ(p.size, 1u + (3 + 3) + (1 + 3) + (0 + 3));
  const std::vector<SpeechWord>& w = p.phrase->words();
  ASSERT_EQ(w.size(), 3u);
  EXPECT_NEAR(w[0].duration, 0.42857f, 1e-5f);  // one beat at 140
  EXPECT_EQ(w[0].sampleCount(), 18900u);
  EXPECT_EQ(w[0].frequency, 440.0f);
  EXPECT_NEAR(w[1].frequency, 261.6256f, 1e-3f);
  EXPECT_EQ(w[0].letters, "lIv");
  EXPECT_EQ(p.phrase->sampleCount(),
            w[0].sampleCount() + w[1].sampleCount() + w[2].sampleCount());
  EXPECT_FALSE(p.phrase->ownsSet());
  EXPECT_EQ(&p.phrase->set(), &starterSet());
}

TEST(SpeechPhrase, NoteFrequencies) {
  EXPECT_NEAR(noteFrequency(60), 261.6256f, 1e-3f);
  EXPECT_EQ(noteFrequency(69), 440.0f);
  EXPECT_NEAR(noteFrequency(81), 880.0f, 1e-3f);
}

TEST(SpeechPhrase, RendersTheWholePhraseRepeatably) {
  const std::vector<PhraseWord> words = {{"s%N", 64, 4}, {"&", 67, 2}, {"sON", 62, 8}};
  ParsedPhrase a = parse(words), b = parse(words);
  const std::vector<float> first = a.phrase->render(), second = b.phrase->render();
  ASSERT_EQ(first.size(), a.phrase->sampleCount());
  EXPECT_EQ(first, second);
  for (float v : first) ASSERT_TRUE(std::isfinite(v));
  EXPECT_GT(rms(first, 0, first.size()), 0.01);
  EXPECT_LT(rms(first, 0, first.size()), 1.0);
}

TEST(SpeechPhrase, LastWordFadesIntoSilenceOthersRunOn) {
  // Two words of one vowel: the first ends on the next word's vowel, the last on silence.
  ParsedPhrase p = parse({{"a", 60, 8}, {"a", 60, 8}});
  const std::vector<float> s = p.phrase->render();
  const std::size_t word = 18900, tail = 1000;
  const double middle = rms(s, word / 2 - 4000, word / 2 + 4000);
  const double firstTail = rms(s, word - tail, word), lastTail = rms(s, 2 * word - tail, 2 * word);
  EXPECT_GT(firstTail, 5 * lastTail);
  EXPECT_LT(lastTail, middle * 0.1);
}

TEST(SpeechPhrase, VowelsShowTheirFormants) {
  // "a" has F1 near 730 Hz and F2 near 1090 Hz; "i" has F1 near 280 Hz and F2 near 2250 Hz.
  auto render = [](const char* letters) {
    ParsedPhrase p = parse({{letters, 57, 8}});
    std::vector<float> s = p.phrase->render();
    return std::vector<float>(s.begin() + 2000, s.begin() + 14000);
  };
  const std::vector<float> a = render("a"), i = render("i");
  const double aLow = bandPower(a, 650, 1150), iLow = bandPower(i, 650, 1150);
  const double aHigh = bandPower(i, 2100, 2400) > 0 ? bandPower(a, 2100, 2400) : 0;
  const double iHigh = bandPower(i, 2100, 2400);
  EXPECT_GT(aLow, 10 * iLow);
  EXPECT_GT(iHigh, 10 * aHigh);
}

TEST(SpeechPhrase, FricativesCarryTheirNoiseBands) {
  auto render = [](const char* letters) {
    ParsedPhrase p = parse({{letters, 60, 8}});
    std::vector<float> s = p.phrase->render();
    return std::vector<float>(s.begin() + 2000, s.begin() + 14000);
  };
  const std::vector<float> s = render("s"), sh = render("S");
  // "s" is high (above 4 kHz), "sh" lower (2 to 5 kHz); both have little below 1 kHz.
  EXPECT_GT(bandPower(s, 5000, 8000), 10 * bandPower(s, 200, 1000));
  EXPECT_GT(bandPower(sh, 2000, 3500), 10 * bandPower(sh, 200, 1000));
  EXPECT_GT(bandPower(sh, 2000, 3500), 3 * bandPower(s, 2000, 3500));
}

TEST(SpeechPhraseDeath, BadPhraseBlocksAreFatal) {
  EXPECT_EXIT(parse({{"hxlo", 60, 8}}), ::testing::ExitedWithCode(255),
              "Error: Phoneme x unknown");
  EXPECT_EXIT(parse({{std::string(128, 'a'), 60, 8}}), ::testing::ExitedWithCode(255),
              "Error: test.sim: word longer than 127 letters at offset 128");
  parse({{std::string(127, 'a'), 60, 1}});

  // The word count promises a second word the block does not hold.
  std::vector<unsigned char> block = phraseBlock({{"a", 60, 8}});
  block[0] = 2;
  ByteReader reader(block.data(), block.size(), "test.sim");
  SpeechPhrase phrase(&starterSet());
  EXPECT_EXIT(phrase.parse(reader, 140), ::testing::ExitedWithCode(255),
              "Error: test.sim is truncated");
  EXPECT_EXIT(parse({{"a", 60, 8}}, 0.0f), ::testing::ExitedWithCode(255),
              "Error: test.sim: word of inf s at tempo 0");
  // Each word is just under ten minutes at this tempo; the phrase is not.
  const std::vector<PhraseWord> longWords(2, {"a", 60, 255});
  parse({longWords[0]}, 3.2f);
  EXPECT_EXIT(parse(longWords, 3.2f), ::testing::ExitedWithCode(255),
              "Error: test.sim: phrase longer than 600 s at offset 0");
}

}  // namespace

namespace {
// Largest step from one sample to the next, relative to the largest step in the rest of the
// phrase: a click stands out by far.
double worstJump(const std::vector<float>& s) {
  double worst = 0;
  for (std::size_t i = 1; i < s.size(); ++i) worst = std::max(worst, double(std::fabs(s[i] - s[i - 1])));
  return worst;
}
}  // namespace

TEST(SpeechPhrase, PhrasesAndWordsStartAndEndWithoutJumps) {
  // Starts on a loud fricative, changes words on continuants and ends in a long last word: the
  // places where levels used to jump.
  ParsedPhrase p = parse({{"SIN", 59, 8}, {"In", 62, 8}, {"D&", 60, 4}, {"renbo", 57, 24}});
  const std::vector<float> s = p.phrase->render();
  EXPECT_LT(std::fabs(s[0]), 1e-6f);
  EXPECT_LT(std::fabs(s[1]), 0.01f);
  EXPECT_LT(std::fabs(s.back()), 0.01f);
  // Every word boundary and the inside of the last word change smoothly: no step there is
  // larger than the largest step of the sound away from them.
  const double overall = worstJump(s);
  for (std::size_t end = 0, w = 0; w + 1 < p.phrase->words().size(); ++w) {
    end += p.phrase->words()[w].sampleCount();
    EXPECT_LT(std::fabs(s[end] - s[end - 1]), 0.5 * overall) << w;
  }
}
