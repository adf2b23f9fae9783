// The meshc program: help, usage errors, compile errors and the written file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

using ::testing::HasSubstr;

namespace {

using Outcome = CommandOutcome;

// Joins the MESHC program and the arguments with one space, so each call runs the compiler as a
// separate command and returns its exit code and output.
Outcome meshc(const std::string& arguments) { return runCommand(std::string(MESHC) + " " + arguments); }

// Binary mode gives the source exactly these bytes; the temporary stream is flushed and closed at
// the end of the statement, before meshc reads the file.
void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(MeshcTest, HelpUsageErrorsAndOutput) {
  // Entering the temporary directory makes the relative source and output names below land inside
  // it.
  TempWorkDir dir("meshc_test");
  dir.enter();
  const Outcome help = meshc("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.output, HasSubstr("usage: meshc SOURCE -o OUTPUT"));
  // Exit code 2 marks usage errors: no source at all, -o with nothing after it, and one argument
  // too many.
  EXPECT_EQ(meshc("").exitCode, 2);
  EXPECT_EQ(meshc("a.txt -o").exitCode, 2);
  EXPECT_EQ(meshc("a.txt -o out.vx4 --fast").exitCode, 2);

  write("bad.txt", "mesh A dummy\n  wobble\n");
  const Outcome bad = meshc("bad.txt -o bad.vx4");
  EXPECT_EQ(bad.exitCode, 1);
  // The message gives the source name and the 1-based line of the bad statement, here the indented
  // second line.
  EXPECT_THAT(bad.output, HasSubstr("bad.txt:2: unknown mesh statement 'wobble'"));
  // A failed compile must leave no output file behind.
  EXPECT_FALSE(std::ifstream("bad.vx4").good());

  write("good.txt", "mesh A dummy\n");
  EXPECT_EQ(meshc("good.txt -o good.vx4").exitCode, 0);
  std::ifstream out("good.vx4", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(out), {}};
  // The total is exact, so any extra or missing byte in the written file fails the test.
  EXPECT_EQ(bytes.size(), 1 + 3 + 8 + 1 + 1 + 19 + 11u);  // groups, group, head, counts, rows, key
}

}  // namespace
