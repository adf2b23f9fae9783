// The pose and sequence compilers' errors: each names the file and line and says what is
// accepted, and nothing is written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tools/pose_source.h"
#include "tools/sequence_source.h"

using ::testing::HasSubstr;

namespace {

// One refused source: the text to compile and a fragment that the first error must contain. The
// pointers are not owned, so each must outlive the case array; the pose test's first case points
// into a local std::string for this reason.
struct BadSource {
  const char* source;
  const char* message;
};

// Compiles under the name "src.txt", so every expected message carries that prefix and a line
// number. The message is matched as a substring, which lets a case give only part of it.
// ASSERT_FALSE returns before errors[0] is read when no error came back.
void expectRefused(CompileResult (*compile)(const std::string&, const std::string&), const BadSource& c) {
  SCOPED_TRACE(c.source);
  const CompileResult r = compile(c.source, "src.txt");
  EXPECT_TRUE(r.bytes.empty());
  ASSERT_FALSE(r.errors.empty());
  EXPECT_THAT(r.errors[0], HasSubstr(c.message));
}

// 70,000 joints: refused at the limit with one error, in time linear in the joints.
std::string manyJoints() {
  std::string s;
  for (int i = 0; i < 70000; ++i) s += "joint J" + std::to_string(i) + "\n";
  return s + "key 0\n";
}

TEST(MotionSourceTest, PoseSourceErrors) {
  // Held in a named string so that the c_str() pointer stored in the case array stays valid while
  // the cases run.
  const std::string tooMany = manyJoints();
  const BadSource cases[] = {
      {tooMany.c_str(), "src.txt:32768: a pose file names at most 32767 joints"},
      {"joint A\njoint B\njoint C\nkey 0\n  B 1 2 3\n",
       "src.txt:4: key 0 does not place the joint 'A' (nor 1 other joints)"},
      {"joint A\nkey 0\n  B 1 2 3\n", "src.txt:3: no joint named 'B'"},
      {"joint A\njoint B\nkey 0\n  A 1 2 3\nkey 1\n  A 1 2 3\n  B 1 2 3\n",
       "src.txt:3: key 0 does not place the joint 'B'"},
      {"joint A\nkey 0\n  A 1 2 3\n  a 1 2 3\n", "src.txt:4: the joint 'a' is placed twice in key 0"},
      {"joint A\nkey 4\n  A 1 2 3\nkey 4\n  A 1 2 3\n", "src.txt:4: key 4 is given twice (first at line 2)"},
      {"joint A\njoint a\n", "src.txt:2: the joint 'a' is named twice"},
      {"joint A\nkey 0\n  A 1 2 3\njoint B\n", "src.txt:4: joints are named before the first key"},
      {"joint A\nkey 0\n  A 1 2 40000\n",
       "src.txt:3: a coordinate must be a whole number from -32768 to 32767, not '40000'"},
      {"joint A\nkey 0\n  A 1 2\n", "src.txt:3: a position takes the joint's name and X Y Z"},
      {"joint A\nkey x\n  A 1 2 3\n", "src.txt:2: a key must be a whole number"},
      {"joint key\n", "src.txt:1: a joint cannot be named 'key'"},
      {"joint ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456\n",
       "src.txt:1: the name 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456' is longer than 31"},
      {"joint A\x01\n", "holds a control character"},
      {"pose A\n", "src.txt:1: unknown statement 'pose' (expected joint or key)"},
      {"joint A\n", "src.txt:1: no key: a pose file holds at least one"},
      {"# nothing\n", "src.txt:1: no joint"},
  };
  // Each case runs on its own: a failed expectation names the source through SCOPED_TRACE and
  // moves on to the next case.
  for (const BadSource& c : cases) expectRefused(compilePoseSource, c);
}

TEST(MotionSourceTest, SequenceSourceErrors) {
  // Sequence sources have only "step DURATION KEY" lines. A duration runs from 0 to 32767 and a
  // key from -32768 to 32767, and the durations must not add up to zero.
  const BadSource cases[] = {
      {"step 1\n", "src.txt:1: 'step' takes a duration and a key"},
      {"step 0 0\nstep -1 2\n", "src.txt:2: a duration must be a whole number from 0 to 32767, not '-1'"},
      {"step 1 32768\n", "src.txt:1: a key must be a whole number from -32768 to 32767"},
      {"go 1 2\n", "src.txt:1: unknown statement 'go' (expected step DURATION KEY)"},
      {"step 0 0\nstep 0 1\n", "src.txt:2: the steps last no time in all"},
      {"", "src.txt:1: no step"},
  };
  // The same checks as for poses: no bytes, and the first error carries the expected text.
  for (const BadSource& c : cases) expectRefused(compileSequenceSource, c);
}

}  // namespace
