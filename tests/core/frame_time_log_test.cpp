// The live player's frame-time log: written only when TAVO_FRAME_TIMES names a file, the
// start-up first, then one line per frame in the form scripts/frame-times.sh reads.
#include "core/frame_time_log.h"

#include <gmock/gmock.h>
#include <stdlib.h>

#include <sstream>
#include <string>

#include "tests/support/source_files.h"
#include "tests/support/temp_dir.h"

namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// The variable is set only around open, so open alone decides whether the log is written. The test
// below expects no line for the 0.02 frame, only a start-up line before the 0.5 and 1.25 lines.
std::string logged(const char* path) {
  setenv("TAVO_FRAME_TIMES", path, 1);
  FrameTimeLog::open();
  unsetenv("TAVO_FRAME_TIMES");
  FrameTimeLog::frameShown(0.02f);
  FrameTimeLog::frameShown(0.5f);
  FrameTimeLog::frameShown(1.25f);
  FrameTimeLog::close();
  return readFile(path);
}

TEST(FrameTimeLogTest, StartUpThenOneLinePerFrame) {
  TempWorkDir dir("frame_time_log");
  std::istringstream lines(logged((dir.root() / "times.txt").c_str()));
  std::string line;
  std::getline(lines, line);
  EXPECT_THAT(line, MatchesRegex("# .*"));
  std::getline(lines, line);
  EXPECT_THAT(line, MatchesRegex("start-up [0-9]+\\.[0-9]{3}"));
  std::getline(lines, line);
  // Frame times appear with four decimals, each followed by a number with three.
  EXPECT_THAT(line, MatchesRegex("0\\.5000 [0-9]+\\.[0-9]{3}"));
  std::getline(lines, line);
  EXPECT_THAT(line, MatchesRegex("1\\.2500 [0-9]+\\.[0-9]{3}"));
  EXPECT_FALSE(std::getline(lines, line));
}

TEST(FrameTimeLogTest, WithoutTheVariableNothingIsWritten) {
  TempWorkDir dir("frame_time_log");
  // Working inside the directory makes any file the log creates in the current directory show up
  // in the check below.
  dir.enter();
  unsetenv("TAVO_FRAME_TIMES");
  FrameTimeLog::open();
  FrameTimeLog::frameShown(1);
  FrameTimeLog::close();
  EXPECT_TRUE(std::filesystem::is_empty(dir.root()));
}

TEST(FrameTimeLogTest, UnwritableFileIsAWarning) {
  TempWorkDir dir("frame_time_log");
  testing::internal::CaptureStderr();
  // The parent directory does not exist, so the file cannot be created. The log then holds
  // nothing, and only a warning reaches stderr.
  EXPECT_EQ(logged((dir.root() / "missing" / "times.txt").c_str()), "");
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("Warning: Cannot write the frame times to"));
}

}  // namespace
