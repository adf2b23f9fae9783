// The phoneme table compiler's errors: each names the file and line, the first that a source
// holds comes first, and nothing is written.
#include <gtest/gtest.h>

#include "tools/phoneme_source.h"

namespace {

TEST(PhonemeSource, ErrorsNameFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"bands 100 200\nframes 1\nphoneme a weight 4 min 1\n",
       "test.dat.txt:3: weight class must be a whole number from 0 to 3"},
      {"bands 100 200 300\n", "test.dat.txt:1: the band count must be even, from 2 to 126"},
      {"frames 1\nphoneme a weight 1 min 1\n",
       "test.dat.txt:2: bands and frames must come before phonemes"},
      {"bands 100 200\nframes 2\nphoneme a weight 1 min 1\nframe levels 1 2\n",
       "test.dat.txt:3: phoneme a needs 2 frames"},
      {"bands 100 200\nframes 1\nphoneme a weight 1 min 1\nframe levels 1 16\n",
       "test.dat.txt:4: level must be a whole number from 0 to 15"},
      {"bands 100 200\nframes 1\nphoneme a weight 1 min 1\nframe wobble 3\n",
       "test.dat.txt:4: unknown frame shape \"wobble\""},
      {"bands 100 200\nframes 1\nphoneme ab weight 1 min 1\n",
       "test.dat.txt:3: a phoneme letter is one ASCII character or \"space\""},
      {"bands 100 200\nframes 1\nphoneme a weight 1 min 1\nframe same\n",
       "test.dat.txt:4: \"same\" needs a previous frame"},
      {"tempo 3\n", "test.dat.txt:1: unknown keyword \"tempo\""},
      {"", "test.dat.txt:1: no phonemes"},
      // The loader needs the blank every phrase fades into.
      {"bands 100 200\nframes 1\nphoneme a weight 1 min 1\nframe levels 1 2\n",
       "test.dat.txt:4: no space phoneme"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CompileResult result = compilePhonemeSource(c.text, "test.dat.txt");
    // An ASSERT inside the loop leaves the whole test, so an accepted source ends it here rather
    // than reading errors[0] from an empty list.
    ASSERT_FALSE(result.errors.empty()) << "accepted: " << c.text;
    EXPECT_EQ(result.errors[0], c.message);
    // A refused table yields no bytes at all, not even a partial table.
    EXPECT_TRUE(result.bytes.empty());
  }
}

}  // namespace
