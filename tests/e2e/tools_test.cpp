// Every authoring tool follows the same command-line habits: --help prints its usage and exits 0;
// an argument it does not take is a usage error, exit 2, with the usage on stderr.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Outcome {
  int exitCode = -1;
  std::string output;
};

Outcome run(const std::string& command) {
  Outcome r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(ToolsTest, HelpAndUsageErrorsFollowLinuxHabits) {
  for (const char* tool : {"vxpc", "songc", "phonc", "texc", "meshc", "posec", "seqc", "texpreview", "scenepreview",
                           "songwav", "sing", "tavo-capture"}) {
    SCOPED_TRACE(tool);
    const std::string path = std::string(GDE_BIN_DIR) + "/" + tool;
    const Outcome help = run(path + " --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find(std::string("usage: ") + tool), std::string::npos) << help.output;
    const Outcome bad = run(path + " --no-such-option x");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("usage: "), std::string::npos) << bad.output;
  }
}

}  // namespace
