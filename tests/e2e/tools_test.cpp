// Every authoring tool follows the same command-line habits: --help prints its usage and exits 0;
// an argument it does not take is a usage error, exit 2, with the usage on stderr.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_command.h"

namespace {

TEST(ToolsTest, HelpAndUsageErrorsFollowLinuxHabits) {
  for (const char* tool : {"vxpc", "songc", "phonc", "texc", "meshc", "posec", "seqc", "texpreview", "scenepreview",
                           "songwav", "sing", "tavo-capture"}) {
    SCOPED_TRACE(tool);
    const std::string path = std::string(GDE_BIN_DIR) + "/" + tool;
    const CommandOutcome help = runCommand(path + " --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find(std::string("usage: ") + tool), std::string::npos) << help.output;
    const CommandOutcome bad = runCommand(path + " --no-such-option x");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("usage: "), std::string::npos) << bad.output;
  }
}

}  // namespace
