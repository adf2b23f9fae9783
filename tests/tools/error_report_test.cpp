// Every compiler reports every error of a source as FILE:LINE: message, in the order found, and
// writes nothing then: one row per compiler, each source holding two independent faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/mesh_source.h"
#include "tools/phoneme_source.h"
#include "tools/pose_source.h"
#include "tools/project_compiler.h"
#include "tools/sequence_source.h"
#include "tools/song_compiler.h"
#include "tools/texture_source.h"

namespace {

// Repacks the song compiler's result into a CompileResult, keeping only its bytes and errors, so
// the song row has the same function type as every other row.
CompileResult compileSong(const std::string& source, const std::string& fileName) {
  const SongCompileResult song = compileSongSource(source, fileName);
  return {song.bytes, song.errors};
}

TEST(ErrorReport, EveryErrorOfASourceIsReported) {
  const struct {
    const char* compiler;
    // A lambda without captures converts to this pointer type, which is how the project row
    // supplies compileProjectSource.
    CompileResult (*compile)(const std::string&, const std::string&);
    const char* source;
    std::vector<std::string> errors;
  } cases[] = {
      {"mesh", compileMeshSource, "mesh A dummy\n  wobble\n  position 1 2 x\n",
       {"f:2: unknown mesh statement 'wobble' (expected id, parent, texture, twist, bend, skew, rows, turn, scale or "
        "position)",
        "f:3: a coordinate must be a whole number from -32768 to 32767, not 'x'"}},
      {"pose", compilePoseSource, "joint A\njoint a\nkey 0\n  A 1 2 3\n  B 1 2 3\n",
       {"f:2: the joint 'a' is named twice", "f:5: no joint named 'B' (name joints before the first key)"}},
      {"sequence", compileSequenceSource, "step 1\nstep 0 0\nhop\n",
       {"f:1: 'step' takes a duration and a key", "f:3: unknown statement 'hop' (expected step DURATION KEY)"}},
      {"texture", compileTextureSource, "page 9\npage 0\n  spin\n",
       {"f:1: page needs a number from 0 to 4", "f:3: unknown operation 'spin'"}},
      {"phoneme", compilePhonemeSource,
       "bands 100 200\nframes 1\nphoneme space weight 9 min 1\nframe levels 1 2\nphoneme a weight 1 min 1\n"
       "frame levels 1 16\n",
       {"f:3: weight class must be a whole number from 0 to 3", "f:6: level must be a whole number from 0 to 15",
        "f:5: phoneme a needs 1 frames"}},
      {"song", compileSong,
       "tempo 0\ninstrument x synth\n  wobble A\nend\ntrack t slot 1 instrument x\n  H4/4\n  C4/4\nend\n",
       {"f:1: tempo 0 is not a whole number from 1 to 255", "f:3: unknown module \"wobble\"",
        "f:6: \"H4\" is not a note (C4 is 60, 0 to 127)"}},
      {"project", [](const std::string& s, const std::string& f) { return compileProjectSource(s, f); },
       "end 10\npart 0 for 1\n  S.f\n    a \"open\n    b x\n",
       {"f:4: unterminated text", "f:5: \"x\" is not a number"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.compiler);
    // Every case compiles under the file name f, which is why each expected message begins with
    // f:.
    const CompileResult r = c.compile(c.source, "f");
    // Whole vectors are compared, so a missing, extra or reordered message fails the case; any
    // error must also leave the bytes empty.
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_TRUE(r.bytes.empty());
  }
}

}  // namespace
