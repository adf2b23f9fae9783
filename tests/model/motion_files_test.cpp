// Pose and sequence files: compiled sources read back (keys in any order, stored z y x, exact
// sizes), and the messages of bad files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "model/pose_file.h"
#include "model/sequence_file.h"
#include "tests/model/model_expect.h"
#include "tests/support/test_bytes.h"
#include "tools/pose_source.h"
#include "tools/sequence_source.h"

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

// An arm with its keys stored 3, 4, 5, 0, 1, 2; key k places the hand at height 10 k.
std::string armSource() {
  // The source holds a leading # comment and a trailing // comment, and the keys name the shoulder
  // in lower case; the expected positions below show the compiler accepts both comment forms and
  // matches joint names without regard to case.
  std::string s = "# arm\njoint DummySchulter\njoint DummyHand  // the hand\n";
  // Each key lists the hand before the shoulder, the reverse of the joint order, and the keys come
  // out of order: 3, 4, 5, 0, 1, 2.
  for (int k : {3, 4, 5, 0, 1, 2})
    s += "key " + std::to_string(k) + "\n  DummyHand 5 " + std::to_string(10 * k) + " -7\n  dummyschulter 0 100 0\n";
  return s;
}

TEST(MotionFilesTest, CompiledPoseReadsBackWithItsKeysInFileOrder) {
  const CompileResult compiled = compilePoseSource(armSource(), "arm.va4.txt");
  // On failure the first error is printed, so a broken source shows its message.
  ASSERT_TRUE(compiled.errors.empty()) << compiled.errors[0];
  // 4 + the names + keyCount x (2 + 6 x objectCount)
  EXPECT_EQ(compiled.bytes.size(), 4 + 14 + 10 + 6 * (2 + 6 * 2u));
  const PoseFile pose = readPoseFile(compiled.bytes.data(), compiled.bytes.size(), "arm.va4");
  EXPECT_EQ(pose.objectNames, (std::vector<std::string>{"DummySchulter", "DummyHand"}));
  // Key ids keep the order of the file; the reader does not sort them.
  EXPECT_EQ(pose.keyIds, (std::vector<int>{3, 4, 5, 0, 1, 2}));
  for (std::size_t k = 0; k < 6; ++k) {
    // Index 0 is the shoulder because positions follow the order of the joint lines, not the order
    // of the lines inside a key.
    expectNear(pose.keyPositions(k)[0], {0, 100, 0});
    // The expected height comes from pose.keyIds[k], so the check holds whatever order the keys
    // are stored in.
    expectNear(pose.keyPositions(k)[1], {5, float(10 * pose.keyIds[k]), -7});
  }
}

TEST(MotionFilesTest, PositionsAreStoredZYX) {
  // A hand-built file: one object, one key, the name J, key id 9, then the three 16-bit values
  // 100, 130 and 0.
  const Bytes file = Bytes().u16(1).u16(1).str("J").u16(9).u16(100).u16(130).u16(0);
  const PoseFile pose = readPoseFile(file.data(), file.s.size(), "p.va4");
  // Read back as x = 0, y = 130, z = 100, because the stored values run z, y, x.
  expectNear(pose.keyPositions(0)[0], {0, 130, 100});
  const CompileResult compiled = compilePoseSource("joint J\nkey 9\nJ 0 130 100\n", "p.va4.txt");
  // Compiling x y z = 0 130 100 must give exactly the hand-built bytes, so compiler and reader
  // agree on the order; the key line here needs no indent.
  EXPECT_EQ(std::string(compiled.bytes.begin(), compiled.bytes.end()), file.s);
}

TEST(MotionFilesTest, CompiledSequenceReadsBack) {
  // The blank line and the trailing # comment are skipped, which leaves three steps.
  const CompileResult compiled = compileSequenceSource("step 0 0\n\nstep 1 1 # up\nstep 3 -2\n", "s.vt4.txt");
  ASSERT_TRUE(compiled.errors.empty()) << compiled.errors[0];
  // A 2-byte count plus 4 bytes per step: a 16-bit duration and a 16-bit key, as the hand-built
  // cases below also show.
  EXPECT_EQ(compiled.bytes.size(), 2 + 3 * 4u);
  const std::vector<SequenceStep> steps = readSequenceFile(compiled.bytes.data(), compiled.bytes.size(), "s.vt4");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].duration, 0);
  EXPECT_EQ(steps[0].key, 0);
  EXPECT_EQ(steps[1].duration, 1);
  EXPECT_EQ(steps[2].duration, 3);
  EXPECT_EQ(steps[2].key, -2);
}

// what labels the trace, pose chooses between the pose and the sequence reader, and message is the
// part of the stderr text the reader must print before it exits.
struct BadFile {
  const char* what;
  bool pose;
  Bytes bytes;
  const char* message;
};

TEST(MotionFilesTest, BadFilesEndWithAMessageNamingTheFile) {
  // Counts are read as signed 16-bit values, so u16(-1) reads as -1 objects. In "pose cut in a
  // position", only 4 bytes follow the name, but one key with one object needs 2 + 6. In "sequence
  // cut", 6 bytes follow the count, but two steps need 8.
  const BadFile cases[] = {
      {"pose cut in a position", true, Bytes().u16(1).u16(1).str("J").u16(0).u16(1),
       "bad: 1 keys cannot fit in the 4 bytes"},
      {"pose cut in a name", true, Bytes().u16(1).u16(0).u8('J'), "bad is truncated"},
      {"pose without counts", true, Bytes().u8(1), "bad is truncated"},
      {"negative objects", true, Bytes().u16(-1).u16(0), "bad: -1 objects"},
      {"negative keys", true, Bytes().u16(0).u16(-3), "bad: -3 keys"},
      {"objects beyond the file", true, Bytes().u16(30000).u16(1).str("J"), "bad: 30000 object names cannot fit"},
      {"keys beyond the file", true, Bytes().u16(1).u16(32767).str("J").u16(0).vec(1, 2, 3),
       "bad: 32767 keys cannot fit"},
      {"pose with more", true, Bytes().u16(1).u16(1).str("J").u16(4).vec(1, 2, 3).u8(0),
       "bad has 1 unexpected bytes after its last key"},
      {"long name", true, Bytes().u16(1).u16(0).str(std::string(600, 'a')), "bad: a name at offset"},
      {"sequence cut", false, Bytes().u16(2).u16(0).u16(0).u16(1), "bad: 2 steps cannot fit in the 6 bytes"},
      {"sequence cut in its count", false, Bytes().u8(2), "bad is truncated"},
      {"empty sequence", false, Bytes(), "bad is truncated"},
      {"negative steps", false, Bytes().u16(-2), "bad: -2 steps"},
      {"steps beyond the file", false, Bytes().u16(100).u16(1).u16(1), "bad: 100 steps cannot fit"},
      {"sequence with more", false, Bytes().u16(1).u16(2).u16(4).u16(0), "bad has 2 unexpected bytes after its last step"},
      {"step backwards", false, Bytes().u16(2).u16(1).u16(0).u16(-4).u16(1), "bad: step 2 lasts -4 units"},
  };
  // Each case runs the reader in a child process through EXPECT_EXIT, which requires exit code 255
  // and the message on stderr; the parent never sees the reader's result.
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.pose)
      EXPECT_EXIT(readPoseFile(c.bytes.data(), c.bytes.s.size(), "bad"), ExitedWithCode(255), HasSubstr(c.message));
    else
      EXPECT_EXIT(readSequenceFile(c.bytes.data(), c.bytes.s.size(), "bad"), ExitedWithCode(255), HasSubstr(c.message));
  }
}

}  // namespace
