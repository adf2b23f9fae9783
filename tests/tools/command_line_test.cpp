// The compilers' shared command line, one row per compiler: --help, usage errors (exit 2),
// a missing source and compile errors as FILE:LINE (exit 1, no output left behind, not even
// an old one), and the written file; then what is not a source (a folder, a device, a FIFO, a
// huge file, the output itself), for the compilers and the other programs that read sources.
// The other programs of the toolkit keep the same --help and usage-error habits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

using ::testing::HasSubstr;

namespace {

std::string program(const std::string& name) { return std::string(GDE_BIN_DIR) + "/" + name; }

// A program that blocks (on a FIFO) is stopped after a while and fails the test (exit 124).
CommandOutcome run(const std::string& name, const std::string& arguments) {
  return runCommand("timeout 60 " + program(name) + " " + arguments);
}

void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// Devices of the test's own (like /dev/null and /dev/full), so that a fault removes only them.
bool makeDevices() {
  return ::mknod("null", S_IFCHR | 0666, makedev(1, 3)) == 0 && ::mknod("full", S_IFCHR | 0666, makedev(1, 7)) == 0;
}

const struct Compiler {
  const char* name;
  const char* bad;
  const char* badMessage;
  const char* good;
  std::size_t goodSize;
  const char* emptyMessage;  // what an empty source lacks
} kCompilers[] = {
    {"meshc", "mesh A dummy\n  wobble\n", "bad.txt:2: unknown mesh statement 'wobble'", "mesh A dummy\n",
     1 + 3 + 8 + 1 + 1 + 19 + 11,  // groups, group, head, counts, rows, key
     "empty.txt:1: no mesh, light or viewer: a mesh file holds at least one"},
    {"posec", "joint A\nkey 0\n  A 1 2\n", "bad.txt:3: a position takes", "joint A\nkey 0\n  A 1 2 3\n",
     4 + 2 + 2 + 6, "empty.txt:1: no joint: a pose file names at least one"},
    {"seqc", "step 0 0\nstep x 1\n", "bad.txt:2: a duration must be", "step 0 0\nstep 1 1\n", 2 + 8,
     "empty.txt:1: no step: a sequence needs at least one"},
    {"texc", "page 0\n  spin x=1\n", "bad.txt:2: unknown operation 'spin'", "page 0\n", 22020,
     "empty.txt:1: no page: a texture source holds at least one 'page' statement"},
    {"phonc", "bands 100 200\ntempo 3\n", "bad.txt:2: unknown keyword \"tempo\"",
     "bands 100 200\nframes 1\nphoneme space weight 1 min 1\nframe levels 1 2\n", 3 + 4 + 3,
     "empty.txt:1: no phonemes"},
    {"songc", "tempo 300\n", "bad.txt:1: tempo 300 is not a whole number",
     "instrument x gm 1\ntrack t slot 1 instrument x\n  C4/4\nend\n", 4 + 7 + 2,
     "empty.txt:1: the song has no track"},
    {"vxpc", "end 1\nwobble\n", "bad.txt:2: \"wobble\" is neither a statement nor a parameter", "end 1\n",
     6 + 2 + 8 + 23 + 24 + 2 + 12, "empty.txt:0: the project needs an \"end\" time"},
};

TEST(CompilerCommandLine, EveryCompilerFollowsTheSameHabits) {
  TempWorkDir dir("command_line_test");
  dir.enter();
  for (const Compiler& c : kCompilers) {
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

    write("empty.txt", "");
    const CommandOutcome empty = run(c.name, "empty.txt -o empty.out");
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_THAT(empty.output, HasSubstr(c.emptyMessage));
    EXPECT_FALSE(exists("empty.out"));
  }
}

// Every program that reads a source refuses at once, with the reason after the source's name,
// what is not a regular file of at most 16 MB: nothing aborts, blocks or grows, and no output
// appears. An output that is the source itself, by whatever path, is refused before anything
// is written. A full device as the output fails the run and stays.
TEST(SourceFiles, WhatIsNotASourceIsRefusedAtOnce) {
  TempWorkDir dir("source_files_test");
  dir.enter();
  struct Program {
    std::string name, arguments;  // SOURCE and OUT stand for the source and the output
    std::string good;             // a source it takes
  };
  std::vector<Program> programs;
  for (const Compiler& c : kCompilers) programs.push_back({c.name, "SOURCE -o OUT", c.good});
  programs.push_back({"texpreview", "SOURCE -o OUT --size 16", "page 0\n"});
  programs.push_back({"sing", "--table SOURCE -o OUT _:60:1", kCompilers[4].good});
  const struct {
    const char* source;
    const char* message;
  } notSources[] = {
      {"folder", "folder:0: is a folder, not a source file"},
      {"/dev/zero", "/dev/zero:0: is not a regular file (a device, a pipe or a socket)"},
      {"/dev/urandom", "/dev/urandom:0: is not a regular file"},
      {"fifo", "fifo:0: is not a regular file"},  // a FIFO with no writer: opening it must not wait
      {"huge.txt", "huge.txt:0: is larger than 16 MB, the limit of a source"},
      {"missing.txt", "missing.txt:0: cannot open"},
  };
  std::filesystem::create_directory("folder");
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  std::filesystem::resize_file((write("huge.txt", ""), "huge.txt"), (16 << 20) + 1);  // sparse
  const bool devices = makeDevices();
  for (const Program& p : programs) {
    SCOPED_TRACE(p.name);
    const auto with = [&](const std::string& source, const std::string& output) {
      std::string line = p.arguments;
      line.replace(line.find("SOURCE"), 6, source);
      line.replace(line.find("OUT"), 3, output);
      return run(p.name, line);
    };
    for (const auto& n : notSources) {
      SCOPED_TRACE(n.source);
      const CommandOutcome r = with(n.source, "out");
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_THAT(r.output, HasSubstr(n.message));
      EXPECT_FALSE(exists("out"));
      EXPECT_FALSE(exists("out.partial"));
    }
    write("source.txt", p.good);
    ASSERT_EQ(::symlink("source.txt", "alias.txt"), 0);
    ASSERT_EQ(::link("source.txt", "hard.txt"), 0);
    for (const char* output : {"source.txt", "./source.txt", "alias.txt", "hard.txt"}) {
      SCOPED_TRACE(output);
      const CommandOutcome r = with("source.txt", output);
      EXPECT_EQ(r.exitCode, 2);
      EXPECT_THAT(r.output, HasSubstr(std::string("the output ") + output + " is the "));
      EXPECT_EQ(contents("source.txt"), p.good);
    }
    std::filesystem::remove("alias.txt");
    std::filesystem::remove("hard.txt");
    const CommandOutcome nowhere = with("source.txt", "no/such/dir/out");
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_THAT(nowhere.output, HasSubstr("no/such/dir/out"));
    if (!devices) continue;
    const CommandOutcome full = with("source.txt", "full");
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_THAT(full.output, HasSubstr("full"));
    EXPECT_TRUE(std::filesystem::is_character_file("full"));
    EXPECT_EQ(with("source.txt", "null").exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_character_file("null"));
  }
  if (!devices) GTEST_SKIP() << "making device nodes needs root: the full device was not tried";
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

  // Outputs that could not all be named are refused before anything is written.
  const struct {
    const char* arguments;
    const char* message;
  } clashes[] = {
      {"song.txt -o same.sim --timings ./same.sim", "songc: the outputs same.sim and ./same.sim are one file"},
      {"song.txt -o t --timings x.timings", "songc: the output t is a folder"},
  };
  for (const auto& c : clashes) {
    const CommandOutcome r = run("songc", c.arguments);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.output, HasSubstr(c.message));
    EXPECT_FALSE(exists("same.sim") || exists("x.timings"));
  }

  // A device is written in place and never removed, whether the run succeeds or fails.
  if (!makeDevices()) GTEST_SKIP() << "making device nodes needs root";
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
