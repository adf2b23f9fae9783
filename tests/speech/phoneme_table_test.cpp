/*
 * Tests for the phoneme table. They cover the layout of the compiled starter table, the bytes the
 * phoneme source compiler writes, and how PhonemeSet turns stored levels into frame values (the
 * level scale, compression, per-letter adjustments and interpolation). They also check the looping
 * noise table, the fatal errors for malformed bytes, and loading through the archive functions.
 * compile and load wrap the compiler and the PhonemeSet constructor, and tableSource builds source
 * text for small synthetic tables. starterTableBytes and starterSet are static and shared by every
 * test here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "pak/pak.h"
#include "speech_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/phoneme_source.h"

namespace {

// The letter expected at each index of the starter table, in order; for example, index 26 is 'a',
// which the find check below relies on.
const char kLetters[] = "pbtdkgcjfvTDszSZhmnNrlwyIEaAVUieuoO&$%@ .,";

// The streamed errors[0] is only evaluated when the expectation fails, which is exactly when
// errors is not empty. The bytes are returned even when there are errors.
std::vector<unsigned char> compile(const std::string& text) {
  const CompileResult result = compilePhonemeSource(text, "test.dat.txt");
  EXPECT_TRUE(result.errors.empty()) << result.errors[0];
  return result.bytes;
}

// "test.dat" is the name the death tests expect in their error messages.
PhonemeSet load(const std::vector<unsigned char>& bytes) {
  return PhonemeSet(bytes.data(), bytes.size(), "test.dat");
}

// A small table: B bands, two frames, every level given by `level(frame, band)`.
std::string tableSource(int bands, const std::string& letters, int (*level)(int, int)) {
  // The band frequencies are 100 times their position; bands = 4 gives "bands 100 200 300 400".
  std::string s = "bands";
  for (int k = 0; k < bands; ++k) s += " " + std::to_string(100 * (k + 1));
  s += "\nframes 2\n";
  for (char c : letters) {
    // A space letter must be written as the word "space". Every phoneme gets weight 2, min 5 and
    // two "frame levels" lines. Callers pass letters ending in a space, because a table with no
    // space phoneme is fatal.
    s += std::string("phoneme ") + (c == ' ' ? "space" : std::string(1, c)) + " weight 2 min 5\n";
    for (int f = 0; f < 2; ++f) {
      s += "frame levels";
      for (int k = 0; k < bands; ++k) s += " " + std::to_string(level(f, k));
      s += "\n";
    }
  }
  return s;
}

TEST(PhonemeTable, StarterTableHasTheProductionLayout) {
  const std::vector<unsigned char>& bytes = starterTableBytes();
  // This exact size is the baseline that the death test below shrinks to 1776 and grows to 1779.
  ASSERT_EQ(bytes.size(), 1777u);
  const PhonemeSet& set = starterSet();
  EXPECT_EQ(set.phonemeCount(), 42);
  EXPECT_EQ(set.bandCount(), 26);
  EXPECT_EQ(set.framesPerPhoneme(), 3);
  const float bands[] = {120,  240,  360,  481,  603,  732,  859,  1000, 1136,
                         1290, 1445, 1620, 1796, 2000, 2198, 2430, 2670, 3000,
                         3315, 3850, 4277, 5000, 5700, 6700, 7728, 9000};
  for (int k = 0; k < 26; ++k) {
    EXPECT_EQ(set.bandFrequencies()[std::size_t(k)], bands[k]);
    EXPECT_FLOAT_EQ(set.bandScale()[std::size_t(k)], bands[k] * 0.014247586f);
  }
  EXPECT_EQ(bytes[55], 'p');
  EXPECT_EQ(bytes[55 + 40], 0x19);
  for (int i = 0; i < 42; ++i) {
    const Phoneme& p = set.phoneme(i);
    EXPECT_EQ(p.letter, kLetters[i]);
    EXPECT_EQ(p.isStop, i < 7) << p.letter;
    // By index: the first seven letters (the stops) and those from 39 on weigh 0.4, letters 7 to
    // 23 weigh 0.65, and letters 24 to 38 weigh 1.0.
    const float weight = i < 7 || i >= 39 ? 0.4f : i < 24 ? 0.65f : 1.0f;
    EXPECT_EQ(p.weight, weight) << p.letter;
  }
  EXPECT_FLOAT_EQ(set.phoneme(0).minDuration, 0.025f);
  EXPECT_EQ(set.find('x'), nullptr);
  EXPECT_EQ(set.find('a'), &set.phoneme(26));
  // There are 82 entries, each exp(i / 8); for example, entry 8 is e.
  for (int i = 0; i < 82; ++i) EXPECT_FLOAT_EQ(set.expTable()[i], std::exp(i * 0.125f));
}

TEST(PhonemeTable, SourceCompilesToPackedNibblesAndAttributes) {
  const std::vector<unsigned char> bytes = compile(
      "bands 100 200 300 400  # two pairs\n"
      "frames 2\n"
      "phoneme k stop weight 0 min 3\n"
      "frame levels 1 2 3 4\n"
      "frame levels 15 0 0 15\n"
      "phoneme space weight 3 min 15\n"
      "frame peak 200 9 floor 1\n"
      "frame same\n");
  const std::vector<unsigned char> expected = {
      2, 4, 2, 100, 0, 200, 0, 44, 1, 144, 1,  // header, bands
      'k', 0x21, 0x43, 0x0f, 0xf0, 0x19,       // k: frames, stop, weight 0, min 3
      // The peak falls 16 levels an octave down to the floor: 1 9 | 1 1, twice.
      ' ', 0x91, 0x11, 0x91, 0x11, (3 << 1) | (15 << 3),
  };
  EXPECT_EQ(bytes, expected);

  const PhonemeSet set = load(bytes);
  const Phoneme& k = *set.find('k');
  // Levels 6.1 + 5n, compressed so the largest (81.1) stays 81.1.
  EXPECT_FLOAT_EQ(k.frames[0][0], 11.1f);
  EXPECT_FLOAT_EQ(k.frames[1][3], 81.1f);
  EXPECT_TRUE(k.isStop);
  EXPECT_FLOAT_EQ(k.minDuration, 0.025f);
  EXPECT_EQ(set.find(' ')->weight, 1.0f);
  EXPECT_FLOAT_EQ(set.find(' ')->minDuration, 0.1f);
}

TEST(PhonemeTable, CompressionBringsQuietPhonemesCloser) {
  // With every stored level at 5, each level is 6.1 + 25 = 31.1 before compression.
  const PhonemeSet set = load(compile(tableSource(4, "a ", [](int, int) { return 5; })));
  // Largest level 31.1 becomes sqrt(81.1 x 31.1).
  EXPECT_NEAR(set.find('a')->frames[0][0], std::sqrt(81.1 * 31.1), 1e-3);
}

TEST(PhonemeTable, LetterAdjustments) {
  auto full = [](int, int) { return 15; };
  {
    // Band 0 at 15 loads as 81.1 and the other bands at 10 load as 56.1. Softening "g" scales
    // every band alike, so the ratio between bands survives. The largest band ends at the
    // geometric mean of 81.1 and 0.8 × 81.1 = 64.88, which is about 72.5.
    const PhonemeSet set = load(compile(tableSource(4, "gr ", [](int, int k) {
      return k == 0 ? 15 : 10;
    })));
    // "g" is softened by 0.8 before compression; compression restores its largest level.
    const Phoneme& g = *set.find('g');
    EXPECT_NEAR(g.frames[0][1] / g.frames[0][0], 56.1 / 81.1, 1e-5);
    EXPECT_NEAR(g.frames[0][0], std::sqrt(81.1 * 81.1 * 0.8), 1e-3);
    // "r" is raised by 1.4 and held at 81.1.
    const Phoneme& r = *set.find('r');
    EXPECT_NEAR(r.frames[0][0], 81.1, 1e-4);
    // The raised value is 56.1 × 1.4 = 78.54, while band 0 would be 113.54 and is capped.
    EXPECT_NEAR(r.frames[0][1], 56.1 * 1.4, 1e-3);
  }
  struct Case {
    int bands;
  } cases[] = {{26}, {24}};
  for (const Case& c : cases) {
    // "s" divides band pairs of the upper half; with 26 bands the last pair is band 25 alone.
    const PhonemeSet set = load(compile(tableSource(c.bands, "s ", full)));
    const Phoneme& s = *set.find('s');
    const int half = c.bands / 2;
    for (int k = 0; k < c.bands; ++k) {
      // Both bands of a pair share the divisor of the pair's first band. For example, with 26
      // bands and k = 20, pairStart is 13 + 3 × 2 = 19, so the divisor is 6 / 26 + 1 ≈ 1.231 and
      // the expected level is about 65.9. For k = 25, pairStart is 25 and the divisor is 12 / 26 +
      // 1 ≈ 1.46.
      const int pairStart = k < half ? -1 : half + (k - half) / 2 * 2;
      const double divisor = pairStart < 0 ? 1.0 : double(pairStart - half) / c.bands + 1.0;
      EXPECT_NEAR(s.frames[1][std::size_t(k)], 81.1 / divisor, 1e-3) << c.bands << " " << k;
    }
  }
}

TEST(PhonemeTable, FrameInterpolation) {
  const PhonemeSet set = load(compile(
      "bands 100 200\nframes 3\n"
      "phoneme a weight 3 min 1\nframe levels 0 0\nframe levels 2 2\nframe levels 4 4\n"
      "phoneme space weight 0 min 1\nframe levels 0 0\nframe same\nframe same\n"));
  const Phoneme& a = *set.find('a');
  // The frame values come from stored levels 0, 2 and 4 of band 0.
  const float f0 = a.frames[0][0], f1 = a.frames[1][0], f2 = a.frames[2][0];
  struct Case {
    float at, expected;
  } cases[] = {{-1, f0}, {0, f0}, {0.25f, (f0 + f1) / 2}, {0.5f, f1},
               {0.75f, (f1 + f2) / 2}, {1.0f, f1}};  // a = 1 gives frame 1 again
  for (const Case& c : cases) {
    float out[2];
    a.frameAt(c.at, out);
    EXPECT_NEAR(out[0], c.expected, 1e-4) << c.at;
  }
}

TEST(PhonemeTable, StarterPhonemesDoNotJumpWhenTheCrossFadeStarts) {
  // At 80 % of a phoneme the frame position reaches 1, where the frame falls back from the
  // last frame to frame 1; the two must agree, or every such phoneme clicks there.
  const PhonemeSet& set = starterSet();
  for (int i = 0; i < set.phonemeCount(); ++i) {
    const Phoneme& p = set.phoneme(i);
    float before[26], at[26];
    p.frameAt(0.9999f, before);
    p.frameAt(1.0f, at);
    // The arrays hold 26 values, the starter band count checked earlier. Each band may differ by
    // at most 0.5 across the step.
    for (int k = 0; k < set.bandCount(); ++k) ASSERT_NEAR(before[k], at[k], 0.5f) << p.letter;
  }
}

TEST(PhonemeTable, CarrierLoopsNarrowBandNoise) {
  const float* table = starterSet().noiseTable();
  double power = 0;
  for (int i = 0; i < kNoiseTableSize; ++i) {
    ASSERT_TRUE(std::isfinite(table[i]));
    power += double(table[i]) * table[i];
  }
  const double rms = std::sqrt(power / kNoiseTableSize);
  // An RMS above 0.01 shows the table is not silent.
  EXPECT_GT(rms, 1e-2);
  // Narrow-band noise moves little from one sample to the next, also across the middle of
  // the table and across the wrap, so reading around it never clicks.
  double largestStep = 0;
  // Starting at 1 covers every step inside the table, including its middle; the wrap from the last
  // sample to the first is checked separately below.
  for (int i = 1; i < kNoiseTableSize; ++i)
    largestStep = std::max(largestStep, double(std::fabs(table[i] - table[i - 1])));
  EXPECT_LT(largestStep, 0.05 * rms);
  EXPECT_LT(std::fabs(table[0] - table[kNoiseTableSize - 1]), 0.05 * rms);
  // Two tables are the same: the noise is reseeded for every set.
  const PhonemeSet again(starterTableBytes().data(), starterTableBytes().size(), "again");
  EXPECT_TRUE(std::equal(table, table + kNoiseTableSize, again.noiseTable()));
}

TEST(PhonemeTableDeath, MalformedTablesAreFatalNamingTheFile) {
  std::vector<unsigned char> bytes = starterTableBytes();
  // The starter table is 1777 bytes, so dropping one byte is reported as truncated, while growing
  // it to 1779 adds two zero bytes after the last phoneme.
  bytes.resize(1776);
  EXPECT_EXIT(load(bytes), ::testing::ExitedWithCode(255), "Error: test.dat is truncated");
  bytes.resize(1779);
  EXPECT_EXIT(load(bytes), ::testing::ExitedWithCode(255), "Error: test.dat has 2 unexpected bytes after its last phoneme");
  // Messages are regular expressions, hence the escaped parentheses. In the sizes case, the first
  // three bytes are reported as the phoneme, band and frame counts. The last case is a table whose
  // only phoneme is 'a', so no space phoneme exists.
  struct Case {
    std::vector<unsigned char> bytes;
    const char* message;
  } cases[] = {
      {{}, "Error: test.dat is truncated"},
      {{42, 25, 3}, "Error: test.dat: bad table sizes \\(42 phonemes, 25 bands, 3 frames\\)"},
      {{0, 26, 3}, "Error: test.dat: bad table sizes"},
      {{1, 2, 0}, "Error: test.dat: bad table sizes"},
      {{1, 2, 1, 100, 0, 200, 0, 'a', 0, 0}, "Error: test.dat has no space phoneme"},
  };
  for (const Case& c : cases) EXPECT_EXIT(load(c.bytes), ::testing::ExitedWithCode(255), c.message);
}

TEST(PhonemeTable, LoadsThroughTheArchiveFunctions) {
  // An archive with one unrelated entry; the disk file in the working directory is found first.
  TempWorkDir dir("phoneme_table_test");
  dir.enter();
  // The image holds a single directory row named "other", so speak.dat is not in the archive and
  // has to come from the file on disk.
  std::vector<unsigned char> image(2 + kPakDirectoryRowSize, 0);
  image[0] = 1;
  std::memcpy(&image[2], "other", 5);
  image[2 + kPakNameSize] = static_cast<unsigned char>(image.size());
  Pak_openImage(image.data(), image.size());
  std::filesystem::create_directories("data");
  {
    std::ofstream out("data/speak.dat", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(starterTableBytes().data()),
              std::streamsize(starterTableBytes().size()));
  }
  SpeechPhrase first;
  // The first phrase loads and owns its own set from data/speak.dat. The second is given the
  // first's set and does not own it.
  EXPECT_TRUE(first.ownsSet());
  EXPECT_EQ(first.set().phonemeCount(), 42);
  SpeechPhrase second(&first.set());
  EXPECT_FALSE(second.ownsSet());
  std::filesystem::remove("data/speak.dat");
  // Once the file is gone, neither the disk nor the archive has it, and construction exits. The
  // "\\\\" in the C++ literal becomes a regex escape that matches the one backslash in the name.
  EXPECT_EXIT(PhonemeSet(), ::testing::ExitedWithCode(255), "Error: data\\\\speak.dat not found");
  Pak_close();
}

}  // namespace
