// The scenepreview program: help, usage errors (exit 2), a script and its mesh file from disk
// drawn to PNGs at two times, and a fatal scene error that writes nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"
#include "tools/mesh_source.h"

using ::testing::HasSubstr;

namespace {

// Result of one run of the program; exitCode stays -1 when the child did not exit normally, for
// example when it was killed by a signal.
struct Outcome {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

// The argument string is appended unquoted to the command, so the shell splits it into words; 2>&1
// sends stderr into the same pipe, so output holds both streams. The pipe is read until fread
// returns 0, and the wait status from pclose is then decoded with WIFEXITED and WEXITSTATUS.
Outcome preview(const std::string& arguments) {
  Outcome r;
  FILE* p = popen((std::string(SCENEPREVIEW) + " " + arguments + " 2>&1").c_str(), "r");
  char buffer[256];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) r.output.append(buffer, n);
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Returns bytes 1 to 3 of the file. A PNG file starts with 0x89 and then "PNG", so a match shows
// the file was written as a PNG. For a missing or short file, the zeroed buffer gives NULs and the
// comparison fails.
std::string pngSignature(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[4] = {};
  in.read(head, 4);
  return std::string(head + 1, 3);
}

TEST(ScenePreviewTest, HelpAndUsageErrors) {
  const Outcome help = preview("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.output, HasSubstr("usage: scenepreview (SCRIPT | --scene NAME)"));
  // Every string here must be rejected as a usage error with exit code 2 and the usage text; the
  // empty string runs the program with no arguments at all.
  for (const char* bad : {"", "a.vxs", "a.vxs --scene kuppel -o x.png", "a.vxs --camera 0 -o x.png",
                          "a.vxs --at 1,x -o x.png", "a.vxs --size 8x8 -o x.png", "a.vxs --at 1,2 -o x.png",
                          "a.vxs -o", "a.vxs b.vxs -o x.png"}) {
    const Outcome r = preview(bad);
    EXPECT_EQ(r.exitCode, 2) << bad;
    EXPECT_THAT(r.output, HasSubstr("usage: scenepreview")) << bad;
  }
}

TEST(ScenePreviewTest, DrawsAScriptFromDiskAtEachTime) {
  // The run happens in a fresh temporary directory, so the relative paths data/test.vx4, box.vxs
  // and the PNG names all resolve inside it.
  TempWorkDir dir("scenepreview_test");
  dir.enter();
  std::filesystem::create_directory("data");
  const MeshCompileResult mesh = compileMeshSource(
      "mesh DummySceneRoot dummy\nmesh Box box 100 100 100\n  turn 0 0 0\nviewer camera01\n  eye 0 50 -400\n"
      "  target 0 50 0\n",
      "test.vx4.txt");
  ASSERT_TRUE(mesh.errors.empty());
  std::ofstream("data/test.vx4", std::ios::binary).write(reinterpret_cast<const char*>(mesh.bytes.data()),
                                                         std::streamsize(mesh.bytes.size()));
  std::ofstream("box.vxs") << "load3ds data\\test\nviewer *\nfov 60\n}\n";
  // {t} in the output name is replaced by each time given to --at, which produces box_0.png and
  // box_2.5.png, checked below.
  const Outcome r = preview("box.vxs --at 0,2.5 --size 64x48 -o box_{t}.png");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(pngSignature("box_0.png"), "PNG");
  EXPECT_EQ(pngSignature("box_2.5.png"), "PNG");

  // The script defines only one viewer, so --camera 2 fails. The message names viewer[1], so
  // camera 2 maps to index 1. The error exits with 255 and leaves no output file.
  const Outcome missing = preview("box.vxs --camera 2 -o two.png");
  EXPECT_EQ(missing.exitCode, 255);
  EXPECT_THAT(missing.output, HasSubstr("Error: Scene preview: viewer[1] not defined!"));
  EXPECT_FALSE(std::filesystem::exists("two.png"));
}

}  // namespace
