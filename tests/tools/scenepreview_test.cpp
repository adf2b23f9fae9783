// The scenepreview program: help, usage errors (exit 2), a script and its mesh file from disk
// drawn to PNGs at two times, a figure posed and stretched over a time range into PNGs, a strip
// and a video, the same frames on every run, and fatal scene errors that write nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tools/mesh_source.h"
#include "tools/pose_source.h"
#include "tools/sequence_source.h"

using ::testing::HasSubstr;

namespace {

using Outcome = CommandOutcome;

// Runs the built program with one argument string. Backslashes in arguments are written "\\\\" in
// C++, which puts two backslashes into the command line.
Outcome preview(const std::string& arguments) { return runCommand(std::string(SCENEPREVIEW) + " " + arguments); }

// Reads the whole file in binary mode, with no line-end translation, so PNG and MP4 bytes compare
// exactly between runs.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG file begins with the byte 0x89 followed by "PNG", so bytes 1 to 3 are those three letters.
std::string pngSignature(const std::string& path) { return fileBytes(path).substr(1, 3); }

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::string& path) {
  // Width and height are the first two fields of the IHDR chunk. It follows the 8-byte signature,
  // a 4-byte length and the 4-byte type, so they sit at offsets 16 and 20.
  const std::string b = fileBytes(path);
  // The PNG standard stores these as big-endian 32-bit numbers; b.at throws if the file is shorter
  // than 24 bytes.
  auto number = [&](std::size_t at) {
    return int((unsigned char)b.at(at)) << 24 | int((unsigned char)b.at(at + 1)) << 16 |
           int((unsigned char)b.at(at + 2)) << 8 | int((unsigned char)b.at(at + 3));
  };
  return {number(16), number(20)};
}

// Compile errors are recorded as nonfatal failures, but the bytes are still written, so SetUp goes
// on and the fault shows in the test output.
void writeCompiled(const std::string& path, const CompileResult& r) {
  for (const auto& e : r.errors) ADD_FAILURE() << e;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(r.bytes.data()), std::streamsize(r.bytes.size()));
}

TEST(ScenePreviewTest, HelpAndUsageErrors) {
  const Outcome help = preview("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.output, HasSubstr("usage: scenepreview (SCRIPT | --scene NAME)"));
  // Each string here is a command line the program must refuse: exit 2 together with the usage
  // text. Streaming `bad` names the failing line.
  for (const char* bad : {"", "a.vxs", "a.vxs --scene kuppel -o x.png", "a.vxs --camera 0 -o x.png",
                          "a.vxs --at 1,x -o x.png", "a.vxs --size 8x8 -o x.png", "a.vxs --at 1,2 -o x.png",
                          "a.vxs -o", "a.vxs b.vxs -o x.png", "a.vxs --range 2:1 --strip s.png",
      "a.vxs --at 1 --range 0:1 --strip s.png", "a.vxs --strip s.png --video v.mp4", "a.vxs --range 0:1",
      "a.vxs --range 0:100 --fps 1000 --video v.mp4", "a.vxs --range 0:10 --fps 10 --strip s.png",
      "a.vxs --range 0:1 --fps 10 --size 4096x4096 --strip s.png",
      "a.vxs --fps 0 --strip s.png", "a.vxs --size 65x48 --video v.mp4", "a.vxs --sequence s.vt4 -o x.png",
      "a.vxs --pose p.va4 --sequence s.vt4 --keys 0,1 -o x.png", "a.vxs --pose p.va4 --blend 0:1:2 -o x.png",
      "a.vxs --pose p.va4 --keys 1 -o x.png", "a.vxs --limb a,b -o x.png", "a.vxs --limb a,b,c,d -o x.png"}) {
    const Outcome r = preview(bad);
    EXPECT_EQ(r.exitCode, 2) << bad;
    EXPECT_THAT(r.output, HasSubstr("usage: scenepreview")) << bad;
  }
}

TEST(ScenePreviewTest, DrawsAScriptFromDiskAtEachTime) {
  // The relative paths below, and the script's "data\\test", all refer to the data folder made
  // inside this temporary folder.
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
  // The script names the mesh without its .vx4 ending and loads the one written above.
  std::ofstream("box.vxs") << "load3ds data\\test\nviewer *\nfov 60\n}\n";
  // Two times make two files: {t} becomes each time as given, which yields box_0.png and
  // box_2.5.png.
  const Outcome r = preview("box.vxs --at 0,2.5 --size 64x48 -o box_{t}.png");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(pngSignature("box_0.png"), "PNG");
  EXPECT_EQ(pngSignature("box_2.5.png"), "PNG");

  // The mesh defines a single viewer, camera01. Camera 2 is reported as viewer[1], counting from
  // zero; the fatal error exits 255 and writes no file.
  const Outcome missing = preview("box.vxs --camera 2 -o two.png");
  EXPECT_EQ(missing.exitCode, 255);
  EXPECT_THAT(missing.output, HasSubstr("Error: Scene preview: viewer[1] not defined!"));
  EXPECT_FALSE(std::filesystem::exists("two.png"));
}

// A limb between two joints that the pose file carries from the left (key 0) to the right (key 1).
class FigurePreviewTest : public ::testing::Test {
 protected:
  // The arm box hangs under Versatz. The pose file moves Oben and Unten from x = -80 at key 0 to x
  // = 80 at key 1, and the sequence steps from key 0 to key 1 over one time unit.
  void SetUp() override {
    dir.enter();
    std::filesystem::create_directory("data");
    writeCompiled("data/test.vx4", compileMeshSource(
        "mesh DummySceneRoot dummy\nmesh Oben dummy\n  parent DummySceneRoot\nmesh Unten dummy\n"
        "  parent DummySceneRoot\nmesh Versatz dummy\n  parent DummySceneRoot\nmesh Arm box 20 100 20\n"
        "  parent Versatz\n  turn 0 0 0\nviewer camera01\n  eye 0 50 -400\n  target 0 50 0\n",
        "test.vx4.txt"));
    writeCompiled("data/arm.va4", compilePoseSource(
        "joint Oben\njoint Unten\njoint Versatz\nkey 1\nOben 80 100 0\nUnten 80 0 0\nVersatz 0 -50 0\n"
        "key 0\nOben -80 100 0\nUnten -80 0 0\nVersatz 0 -50 0\n", "arm.va4.txt"));
    writeCompiled("data/arm.vt4", compileSequenceSource("step 0 0\nstep 1 1\n", "arm.vt4.txt"));
    std::ofstream("arm.vxs") << "load3ds data\\test\nviewer *\nfov 60\n}\nmesh arm\nlighted 0\n}\n";
  }

  TempWorkDir dir{"scenepreview_figure_test"};
  // Arguments shared by every figure test; the trailing space lets each test append its own.
  const std::string figure = "arm.vxs --size 64x48 --pose data\\\\arm.va4 --limb Arm,Oben,Unten ";
};

TEST_F(FigurePreviewTest, PosesTheFigureAtEachTimeTheSameOnEveryRun) {
  // A range of 0 to 1 at 2 frames per second gives the frames at 0, 0.5 and 1.
  ASSERT_EQ(preview(figure + "--range 0:1 --fps 2 --blend 0:1 -o a_{t}.png").exitCode, 0);
  ASSERT_EQ(preview(figure + "--range 0:1 --fps 2 --blend 0:1 -o b_{t}.png").exitCode, 0);
  for (const char* t : {"0", "0.5", "1"})
    EXPECT_EQ(fileBytes(std::string("a_") + t + ".png"), fileBytes(std::string("b_") + t + ".png")) << t;
  // Key 0 and key 1 place the limb differently, so their frames must differ.
  EXPECT_NE(fileBytes("a_0.png"), fileBytes("a_1.png"));
  // The sequence from key 0 to key 1 at blend 0.5 is the pose halfway between the keys.
  ASSERT_EQ(preview(figure + "--keys 0,1 --blend 0.5 -o keys.png").exitCode, 0);
  ASSERT_EQ(preview(figure + "--sequence data\\\\arm.vt4 --blend 0.5 -o sequence.png").exitCode, 0);
  EXPECT_EQ(fileBytes("keys.png"), fileBytes("sequence.png"));
  // Halfway between the keys differs from key 0, so the two equal frames above are a real pose and
  // not an unposed figure.
  EXPECT_NE(fileBytes("keys.png"), fileBytes("a_0.png"));
}

TEST_F(FigurePreviewTest, StripAndVideo) {
  const Outcome strip = preview(figure + "--range 0:1 --fps 2 --blend 0:1 --strip strip.png");
  EXPECT_EQ(strip.exitCode, 0) << strip.output;
  EXPECT_THAT(strip.output, HasSubstr("wrote strip.png (3 frames)"));
  // The three 64x48 frames lie side by side, giving a width of 3 * 64 at a height of 48.
  EXPECT_EQ(pngSize("strip.png"), std::make_pair(3 * 64, 48));
  ASSERT_EQ(preview(figure + "--range 0:1 --fps 2 --blend 0:1 --strip again.png").exitCode, 0);
  EXPECT_EQ(fileBytes("strip.png"), fileBytes("again.png"));

  const Outcome video = preview(figure + "--range 0:1 --fps 4 --blend 0:1 --video dance.mp4");
  EXPECT_EQ(video.exitCode, 0) << video.output;
  // An MP4 file opens with a box whose type, "ftyp", follows its 4-byte size. No .partial file may
  // remain once the video is done.
  EXPECT_EQ(fileBytes("dance.mp4").substr(4, 4), "ftyp");
  EXPECT_FALSE(std::filesystem::exists("dance.mp4.partial"));
}

TEST_F(FigurePreviewTest, FatalErrorsLeaveNoStripOrVideo) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"--limb Arm,Oben,Nirgends", "Nirgends not found"},
      {"--pose data\\\\fehlt.va4", "fehlt.va4"},
      {"--sequence data\\\\fehlt.vt4", "fehlt.vt4"},
  };
  // Each fatal error is tried with both the strip and the video output.
  for (const auto& c : cases)
    for (const char* output : {"--strip out.png", "--video out.mp4"}) {
      const Outcome r = preview(figure + "--range 0:1 --fps 2 " + c.arguments + " " + output);
      EXPECT_EQ(r.exitCode, 255) << c.arguments;
      EXPECT_THAT(r.output, HasSubstr(c.message)) << c.arguments;
      // Neither the finished file nor its .partial stage may exist after the fatal error.
      for (const char* left : {"out.png", "out.png.partial", "out.mp4", "out.mp4.partial"})
        EXPECT_FALSE(std::filesystem::exists(left)) << c.arguments << " " << output << ": " << left;
    }
}

}  // namespace
