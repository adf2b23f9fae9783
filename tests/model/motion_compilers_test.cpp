// The posec and seqc programs: help, usage errors (exit 2), compile errors as FILE:LINE (exit 1,
// nothing written), and the written file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

using ::testing::HasSubstr;

namespace {

using Outcome = CommandOutcome;

// Joins program and arguments with one space; an empty argument string runs the program with only
// a trailing space.
Outcome run(const std::string& program, const std::string& arguments) { return runCommand(program + " " + arguments); }

void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Reads the whole file as raw bytes, so the size check below counts every byte that was written.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(MotionCompilersTest, HelpUsageErrorsAndOutput) {
  // One row per compiler: its program command, the name its usage line shows, a bad source with
  // the start of the message it must give, and a good source with the exact byte size of its
  // output.
  const struct {
    const char* program;
    const char* name;
    const char* bad;
    const char* badMessage;
    const char* good;
    std::size_t goodSize;
  } cases[] = {
      {POSEC, "posec", "joint A\nkey 0\n  A 1 2\n", "bad.txt:3: a position takes", "joint A\nkey 0\n  A 1 2 3\n",
       4 + 2 + 2 + 6},
      {SEQC, "seqc", "step 0 0\nstep x 1\n", "bad.txt:2: a duration must be", "step 0 0\nstep 1 1\n", 2 + 8},
  };
  // Entering the directory keeps bad.txt, good.txt and the outputs inside the temporary directory.
  TempWorkDir dir("motion_compilers_test");
  dir.enter();
  for (const auto& c : cases) {
    // Tags every failure in this pass with the compiler's name, since both compilers run the same
    // checks.
    SCOPED_TRACE(c.name);
    const Outcome help = run(c.program, "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.output, HasSubstr(std::string("usage: ") + c.name + " SOURCE -o OUTPUT"));
    EXPECT_EQ(run(c.program, "").exitCode, 2);
    EXPECT_EQ(run(c.program, "a.txt -o").exitCode, 2);
    // For the unknown flag, the message is checked rather than the exit code.
    EXPECT_THAT(run(c.program, "a.txt -o out --fast").output, HasSubstr("unexpected argument '--fast'"));
    EXPECT_THAT(run(c.program, "missing.txt -o out").output, HasSubstr("missing.txt:0: cannot open"));

    write("bad.txt", c.bad);
    const Outcome bad = run(c.program, "bad.txt -o bad.out");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_THAT(bad.output, HasSubstr(c.badMessage));
    // After a compile error, nothing may be written to the output path.
    EXPECT_FALSE(std::ifstream("bad.out").good());

    write("good.txt", c.good);
    EXPECT_EQ(run(c.program, "good.txt -o good.out").exitCode, 0);
    // Posec: 4 + 2 + 2 + 6 = 14 bytes for one joint and one key; seqc: 2 + 8 = 10 bytes for two
    // steps.
    EXPECT_EQ(contents("good.out").size(), c.goodSize);
  }
}

}  // namespace
