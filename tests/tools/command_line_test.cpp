// The compilers' shared command line, one row per compiler: --help, usage errors (exit 2),
// a missing source and compile errors as FILE:LINE (exit 1, no output left behind, not even
// an old one), and the written file. The other programs of the toolkit keep the same --help
// and usage-error habits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

using ::testing::HasSubstr;

namespace {

std::string program(const std::string& name) { return std::string(GDE_BIN_DIR) + "/" + name; }

CommandOutcome run(const std::string& name, const std::string& arguments) {
  return runCommand(program(name) + " " + arguments);
}

void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

TEST(CompilerCommandLine, EveryCompilerFollowsTheSameHabits) {
  const struct {
    const char* name;
    const char* bad;
    const char* badMessage;
    const char* good;
    std::size_t goodSize;
  } compilers[] = {
      {"meshc", "mesh A dummy\n  wobble\n", "bad.txt:2: unknown mesh statement 'wobble'", "mesh A dummy\n",
       1 + 3 + 8 + 1 + 1 + 19 + 11},  // groups, group, head, counts, rows, key
      {"posec", "joint A\nkey 0\n  A 1 2\n", "bad.txt:3: a position takes", "joint A\nkey 0\n  A 1 2 3\n",
       4 + 2 + 2 + 6},
      {"seqc", "step 0 0\nstep x 1\n", "bad.txt:2: a duration must be", "step 0 0\nstep 1 1\n", 2 + 8},
      {"texc", "page 0\n  spin x=1\n", "bad.txt:2: unknown operation 'spin'", "page 0\n", 22020},
      {"phonc", "bands 100 200\ntempo 3\n", "bad.txt:2: unknown keyword \"tempo\"",
       "bands 100 200\nframes 1\nphoneme space weight 1 min 1\nframe levels 1 2\n", 3 + 4 + 3},
      {"songc", "tempo 300\n", "bad.txt:1: tempo 300 is not a whole number",
       "instrument x gm 1\ntrack t slot 1 instrument x\n  C4/4\nend\n", 4 + 7 + 2},
      {"vxpc", "end 1\nwobble\n", "bad.txt:2: \"wobble\" is neither a statement nor a parameter", "end 1\n",
       6 + 2 + 8 + 23 + 24 + 2 + 12},
  };
  TempWorkDir dir("command_line_test");
  dir.enter();
  for (const auto& c : compilers) {
    SCOPED_TRACE(c.name);
    const CommandOutcome help = run(c.name, "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.output, HasSubstr(std::string("usage: ") + c.name + " SOURCE -o OUTPUT"));
    EXPECT_THAT(help.output, HasSubstr("FILE:LINE: message"));
    EXPECT_EQ(run(c.name, "").exitCode, 2);
    EXPECT_EQ(run(c.name, "a.txt -o").exitCode, 2);
    const CommandOutcome unexpected = run(c.name, "a.txt -o out --fast");
    EXPECT_EQ(unexpected.exitCode, 2);
    EXPECT_THAT(unexpected.output, HasSubstr("unexpected argument '--fast'"));
    EXPECT_THAT(unexpected.output, HasSubstr(std::string("usage: ") + c.name));
    const CommandOutcome missing = run(c.name, "missing.txt -o out");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.output, HasSubstr("missing.txt:0: cannot open"));

    write("bad.txt", c.bad);
    write("bad.out", "left by an earlier run");
    const CommandOutcome bad = run(c.name, "bad.txt -o bad.out");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_THAT(bad.output, HasSubstr(c.badMessage));
    EXPECT_EQ(contents("bad.out"), "left by an earlier run");  // a failed run leaves it as it was
    EXPECT_FALSE(exists("bad.out.partial"));

    write("good.txt", c.good);
    EXPECT_EQ(run(c.name, "good.txt -o good.out").exitCode, 0);
    EXPECT_EQ(contents("good.out").size(), c.goodSize);
  }
}

TEST(CompilerCommandLine, OptionsOfSongcAndVxpc) {
  TempWorkDir dir("command_line_options_test");
  dir.enter();
  std::filesystem::create_directories("t");
  write("song.txt",
        "instrument v speech\n  phrase p \"Hi\" h%:A4:8\nend\ntrack t slot 15 instrument v\n  sing p\nend\n");
  ASSERT_EQ(run("songc", "song.txt --timings t/song.timings -o song.sim").exitCode, 0);  // options in any order
  EXPECT_THAT(contents("t/song.timings"), HasSubstr("Hi"));

  write("proj.txt", "end 10\nlyrics song.timings\n");
  const CommandOutcome unsearched = run("vxpc", "proj.txt -o proj.vxp");
  EXPECT_EQ(unsearched.exitCode, 1);
  EXPECT_THAT(unsearched.output, HasSubstr("proj.txt:2: timing file song.timings not found"));
  const CommandOutcome searched = run("vxpc", "proj.txt -o proj.vxp -I missing -I t");
  EXPECT_EQ(searched.exitCode, 0) << searched.output;

  // A timings file that cannot be written fails the run: neither output appears.
  const CommandOutcome unwritable = run("songc", "song.txt -o again.sim --timings no/such/dir/x.timings");
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_THAT(unwritable.output, HasSubstr("no/such/dir/x.timings:0: cannot write"));
  EXPECT_FALSE(exists("again.sim"));
  EXPECT_FALSE(exists("again.sim.partial"));

  // A device is written in place and never removed, whether the run succeeds or fails. The
  // devices are the test's own nodes (like /dev/null and /dev/full), so a fault removes only them.
  if (::mknod("null", S_IFCHR | 0666, makedev(1, 3)) != 0 || ::mknod("full", S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "making device nodes needs root";
  EXPECT_EQ(run("songc", "song.txt -o null").exitCode, 0);
  EXPECT_EQ(run("songc", "missing.txt -o null").exitCode, 1);
  EXPECT_EQ(run("songc", "song.txt -o again.sim --timings full").exitCode, 1);
  EXPECT_TRUE(std::filesystem::is_character_file("null"));
  EXPECT_TRUE(std::filesystem::is_character_file("full"));
  EXPECT_FALSE(exists("again.sim"));
}

TEST(ToolCommandLine, HelpAndUsageErrorsFollowLinuxHabits) {
  for (const char* tool : {"texpreview", "scenepreview", "songwav", "sing", "tavo-capture"}) {
    SCOPED_TRACE(tool);
    const CommandOutcome help = run(tool, "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.output, HasSubstr(std::string("usage: ") + tool));
    const CommandOutcome bad = run(tool, "--no-such-option x");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_THAT(bad.output, HasSubstr("usage: "));
  }
}

}  // namespace
