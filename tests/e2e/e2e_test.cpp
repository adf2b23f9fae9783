// End-to-end runs of the player and the capture program, headless. Each test works in a fresh
// directory; a project file placed there overrides the archive's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/support/png_file.h"
#include "tests/support/run_command.h"

namespace fs = std::filesystem;

namespace {

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("gde_e2e_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  CommandOutcome run(const std::string& command) const {
    return runCommand("cd '" + dir.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + command);
  }

  // Compiles a project source into the working directory as "Moonshale.vxp".
  void writeProject(const std::string& source) const {
    std::ofstream(dir / "project.txt") << source;
    ASSERT_EQ(run(std::string(VXPC) + " project.txt -o Moonshale.vxp").exitCode, 0);
  }

  // True when the working directory holds exactly these names (and the folders' contents are
  // not looked at).
  bool onlyThese(std::set<std::string> names) const {
    for (const auto& e : fs::directory_iterator(dir))
      if (!names.erase(e.path().filename().string())) return ADD_FAILURE() << "left behind: " << e.path(), false;
    return names.empty();
  }

  std::size_t countFrames(const std::string& sub) const {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir / sub)) n += e.path().extension() == ".png";
    return n;
  }

  fs::path dir;
};

const char* kShortProject =
    "end 1\n"
    "part at 0 for 1\n"
    "  SceneHelper.clearBuffers\n"
    "    mask 7\n";

TEST_F(EndToEnd, CaptureWritesOneFramePerStepIncludingTheEnd) {
  const CommandOutcome r = run(std::string(TAVO_CAPTURE) + " --frames frames --fps 10 --end 2");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(countFrames("frames"), 21u);
  EXPECT_TRUE(fs::exists(dir / "frames" / "frame_000020.png"));
}

TEST_F(EndToEnd, CaptureAtWritesOnlyTheNearestFrames) {
  fs::create_directories(dir / "frames");
  const CommandOutcome r = run(std::string(TAVO_CAPTURE) + " --frames frames --fps 10 --at 0.52,1.0");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(countFrames("frames"), 2u);
  EXPECT_TRUE(fs::exists(dir / "frames" / "frame_000005.png"));
  EXPECT_TRUE(fs::exists(dir / "frames" / "frame_000010.png"));
}

TEST_F(EndToEnd, CaptureStopsAtTheProjectEndAndWritesAVideo) {
  writeProject(kShortProject);
  const CommandOutcome r = run(std::string(TAVO_CAPTURE) + " --video out.mp4 --fps 10");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("11 frames"), std::string::npos) << r.output;
  ASSERT_TRUE(fs::exists(dir / "out.mp4"));
  EXPECT_GT(fs::file_size(dir / "out.mp4"), 1000u);
}

TEST_F(EndToEnd, VideoTakesEveryFrameWhileFramesTakeOnlyTheChosenOnes) {
  writeProject(kShortProject);
  fs::create_directories(dir / "frames");
  const CommandOutcome r = run(std::string(TAVO_CAPTURE) + " --video v.mp4 --frames frames --fps 10 --at 0.5");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("11 frames"), std::string::npos) << r.output;
  EXPECT_EQ(countFrames("frames"), 1u);
  EXPECT_GT(fs::file_size(dir / "v.mp4"), 1000u);
}

TEST_F(EndToEnd, MissingEncoderFailsCleanly) {
  writeProject(kShortProject);
  const CommandOutcome r = run(std::string("PATH=/nonexistent ") + TAVO_CAPTURE + " --video v.mp4 --fps 10");
  EXPECT_EQ(r.exitCode, 255) << r.output;
  EXPECT_NE(r.output.find("Error: ffmpeg stopped taking frames for v.mp4"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(dir / "v.mp4"));
  EXPECT_TRUE(onlyThese({"Moonshale.vxp", "project.txt"}));
}

// The production's robot dancing in the rain under the flashing light: the same range captured
// twice gives the same frames, byte for byte (bar 12 starts at 18.656 s, its second beat 0.424 s
// later; frames a beat apart differ).
TEST_F(EndToEnd, TheDanceInTheRainIsTheSameOnEveryCapture) {
  const std::string capture = std::string(TAVO_CAPTURE) + " --fps 30 --start 18 --at 18.656,19.08 --frames ";
  for (const char* frames : {"a", "b"}) ASSERT_EQ(run(capture + frames).exitCode, 0) << frames;
  auto bytes = [&](const char* frames, const char* name) {
    std::ifstream in(dir / frames / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  for (const char* name : {"frame_000020.png", "frame_000032.png"}) {
    EXPECT_GT(bytes("a", name).size(), 1000u) << name;
    EXPECT_EQ(bytes("a", name), bytes("b", name)) << name;
  }
  EXPECT_NE(bytes("a", "frame_000020.png"), bytes("a", "frame_000032.png"));
}

// A picture whose lower left quarter is white, given in pixels of the 640 x 480 picture: at any
// size the quarter scales with the picture, and a frame of another shape holds the picture
// between black bars.
TEST_F(EndToEnd, ThePictureScalesWholeAndStandsBetweenBars) {
  writeProject(
      "end 1\n"
      "part at 0 for 1\n"
      "  SceneHelper.clearBuffers\n    mask 7\n"
      "  SceneHelper.setViewportPixels\n    left 0\n    top 0\n    width 320\n    height 240\n"
      "  SceneHelper.fadeScreen\n    red 1\n    green 1\n    blue 1\n    opacity 1\n    mode 0\n");
  const struct {
    int width, height;
    int whiteLeft, whiteRight, whiteTop, whiteBottom;  // the white quarter, rows from the top
  } cases[] = {
      {1280, 960, 0, 640, 480, 960},  // 4:3: the quarter scales with the picture
      {320, 180, 40, 160, 90, 180},   // wide: a 240 x 180 picture between bars left and right
      {160, 240, 0, 80, 120, 180},    // tall: a 160 x 120 picture between bars above and below
  };
  for (const auto& c : cases) {
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    const CommandOutcome r = run(std::string(TAVO_CAPTURE) + " --fps 10 --at 0.5 --frames " + size + " --size " + size);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int w = 0, h = 0;
    const std::vector<unsigned char> rgb = decodePng((dir / size / "frame_000005.png").string(), 3, w, h);
    ASSERT_EQ(w, c.width) << size;
    ASSERT_EQ(h, c.height) << size;
    long wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool white = x >= c.whiteLeft && x < c.whiteRight && y >= c.whiteTop && y < c.whiteBottom;
        wrong += rgb[(std::size_t(y) * w + x) * 3] != (white ? 255 : 0);
      }
    EXPECT_EQ(wrong, 0) << size;
  }
}

// A capture cut into segments (two jobs, three segments) gives what one capture gives: the
// same PNG frames, numbered alike, and a video of the same frames and length that plays
// through its joins without an error.
TEST_F(EndToEnd, SegmentedCaptureJoinsIntoOneCapture) {
  writeProject(
      "end 2\n"
      "part at 0 for 2\n"
      "  SceneHelper.clearBuffers\n    mask 7\n"
      "  SceneHelper.fadeScreen\n    red linear 0->0 1->1 range 0 1\n    green 0.5\n    blue 0.2\n"
      "    opacity 1\n    mode 0\n");
  const std::string options = " --fps 10 --start 0.5 --size 320x240";
  ASSERT_EQ(run(std::string(TAVO_CAPTURE) + options + " --frames one --video one.mp4").exitCode, 0);
  const CommandOutcome r = run(std::string("TAVO_CAPTURE=") + TAVO_CAPTURE + " bash " GDE_SOURCE_DIR
                               "/scripts/capture-parallel.sh --jobs 2 --segment 0.6" + options +
                               " --frames parts --video parts.mp4");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("16 frames from 0.5 s in 3 segments"), std::string::npos) << r.output;
  auto bytes = [&](const std::string& path) {
    std::ifstream in(dir / path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  ASSERT_EQ(countFrames("parts"), 16u);
  for (int k = 0; k < 16; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%06d.png", k);
    EXPECT_EQ(bytes("parts" + std::string(name)), bytes("one" + std::string(name))) << name;
  }
  const std::string probe = "ffprobe -v error -count_frames -select_streams v -show_entries "
                            "stream=nb_read_frames,duration -of csv=p=0 ";
  EXPECT_EQ(run(probe + "parts.mp4").output, run(probe + "one.mp4").output);
  EXPECT_EQ(run("ffmpeg -v error -i parts.mp4 -f null -").output, "");
  EXPECT_TRUE(onlyThese({"Moonshale.vxp", "project.txt", "one", "one.mp4", "parts", "parts.mp4"}));
}

// Everything a frame takes from the frames before: the rain (its rate animated by a script),
// the random stone bitmap, and a feedback tunnel whose grab starts before its bitmap shows.
const char* kHistoryProject =
    "end 3\n"
    "part at 0 for 3 priority -128\n"
    "  SceneHelper.clearBuffers\n"
    "    mask 7\n"
    "part at 1.2 for 1.8 priority -80\n"
    "  SceneHelper.drawBitmap\n"
    "    bitmapName \"data\\grabbed\"\n    x -1.1\n    y -1.1\n    width 2.2\n    height 2.2\n"
    "    randomRange 0\n    randomPercentage 0\n    opacity 0.5\n    mode 0\n"
    "part at 0 for 3 priority -85\n"
    "  SceneHelper.drawBitmap\n"
    "    bitmapName \"data\\stone\"\n    x sine 2 0.4 -0.2 0\n    y -0.2\n    width 0.4\n    height 0.4\n"
    "    randomRange 3\n    randomPercentage 0.6\n    opacity 1\n    mode 0\n"
    "part at 0 for 3 priority -90\n"
    "  Scene3DStudio.executeScript\n"
    "    scene \"kuppel\"\n    environment \"particle raining\"\n    command \"generate\"\n"
    "    \"parameter 1\" linear 0->150 1->20\n    \"parameter 2\" 0\n    \"parameter 3\" 0\n"
    "    \"parameter 4\" 0\n    \"parameter 5\" 0\n"
    "  Scene3DStudio.animate\n"
    "    scene \"kuppel\"\n    whichCamera 1\n    opacity 1\n    positionX 0\n    positionY 0\n"
    "    positionZ 0\n    targetX 0\n    targetY 0\n    targetZ 0\n"
    "part at 1 for 2 priority 20\n"
    "  SceneHelper.grabBuffer\n"
    "    name \"data\\grabbed\"\n    left 192\n    top 112\n    width 256\n    height 256\n    useAlpha 1\n";

// A capture started in the middle, or taking chosen frames, writes for each demo time the
// bytes that a capture drawing every frame from the start writes.
TEST_F(EndToEnd, StartedCapturesWriteTheFramesOfACaptureFromTheStart) {
  writeProject(kHistoryProject);
  const std::string capture = std::string(TAVO_CAPTURE) + " --fps 10 --frames ";
  ASSERT_EQ(run(capture + "all").exitCode, 0);
  ASSERT_EQ(run(capture + "mid --start 0.7 --end 0.8").exitCode, 0);
  ASSERT_EQ(run(capture + "tunnel --start 1.6 --end 1.7").exitCode, 0);
  ASSERT_EQ(run(capture + "at --at 0.4,1.1,2.5").exitCode, 0);
  auto bytes = [&](const std::string& frames, int k) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", k);
    std::ifstream in(dir / frames / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const struct {
    const char* frames;
    int k, reference;
  } cases[] = {{"mid", 0, 7}, {"mid", 1, 8}, {"tunnel", 0, 16}, {"tunnel", 1, 17},
               {"at", 4, 4},  {"at", 11, 11}, {"at", 25, 25}};
  for (const auto& c : cases) {
    EXPECT_GT(bytes(c.frames, c.k).size(), 1000u) << c.frames << " " << c.k;
    EXPECT_TRUE(bytes(c.frames, c.k) == bytes("all", c.reference)) << c.frames << " " << c.k;
  }
  EXPECT_NE(bytes("all", 16), bytes("all", 17));
}

TEST_F(EndToEnd, PlayerEndsByItselfWithExitCodeZero) {
  writeProject(kShortProject);
  const CommandOutcome r = run(TAVO);
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(EndToEnd, BadProjectsEndBothProgramsWithTheirMessage) {
  std::ofstream(dir / "Moonshale.vxp") << "1.1\r\n";
  for (const std::string program : {TAVO, TAVO_CAPTURE}) {
    const CommandOutcome r = run(program);
    EXPECT_EQ(r.exitCode, 255) << program;
    EXPECT_NE(r.output.find("Error: Wrong file version. Must be 1.10"), std::string::npos) << r.output;
  }
  std::ofstream(dir / "Moonshale.vxp") << "1.10\r\n\r\n";
  const CommandOutcome truncated = run(TAVO_CAPTURE);
  EXPECT_EQ(truncated.exitCode, 255);
  EXPECT_NE(truncated.output.find("in project file Moonshale.vxp at byte 8 (file is truncated)"), std::string::npos)
      << truncated.output;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(EndToEnd, SoundtrackIsRepeatableAndFollowsTheStartTime) {
  ASSERT_EQ(run(std::string(TAVO_CAPTURE) + " --wav a.wav --fps 10 --end 2").exitCode, 0);
  ASSERT_EQ(run(std::string(TAVO_CAPTURE) + " --wav b.wav --fps 10 --end 2").exitCode, 0);
  ASSERT_EQ(run(std::string(TAVO_CAPTURE) + " --wav c.wav --fps 10 --start 1 --end 2").exitCode, 0);
  const std::string a = readFile(dir / "a.wav"), b = readFile(dir / "b.wav"), c = readFile(dir / "c.wav");
  constexpr std::size_t kHeader = 44, kFrameBytes = 4;
  // 21 frames at 10 fps: 2.1 s of 44100 Hz stereo 16-bit.
  EXPECT_EQ(a.size(), kHeader + 92610 * kFrameBytes);
  EXPECT_EQ(a, b);
  EXPECT_GT(std::count_if(a.begin() + kHeader, a.end(), [](char x) { return x != 0; }), 100000);
  // Starting at 1 s gives the same samples as the full run from 1 s on.
  ASSERT_EQ(c.size(), kHeader + 48510 * kFrameBytes);
  EXPECT_EQ(c.substr(kHeader), a.substr(kHeader + 44100 * kFrameBytes, 48510 * kFrameBytes));
}

TEST_F(EndToEnd, CaptureRejectsBadOptions) {
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"--fps 0", "--fps takes a rate above 0 and at most 1000 frames per second"},
      {"--size 12x9000", "--size takes WIDTHxHEIGHT from 160x120 to 3840x2160"},
      {"--size 159x120", "--size takes WIDTHxHEIGHT from 160x120 to 3840x2160"},
      {"--size 160x119", "--size takes WIDTHxHEIGHT from 160x120 to 3840x2160"},
      {"--size 3841x2160", "--size takes WIDTHxHEIGHT from 160x120 to 3840x2160"},
      {"--size 3840x2161", "--size takes WIDTHxHEIGHT from 160x120 to 3840x2160"},
      {"--size 640x480.5", "--size takes WIDTHxHEIGHT from 160x120 to 3840x2160"},
      {"--size 641x480", "--video needs an even width and height"},
      {"--no-sound --wav w.wav", "--no-sound goes with --video and without --wav"},
      {"--at 3", "--at goes with --frames"},
      {"--frames f --at 1e30", "--at takes times in seconds from -86400 to 86400, separated by commas"},
      {"--bogus 1", "unknown option --bogus"},
      {"--fps", "--fps needs a value"},
      {"--start -1e30", "--start takes seconds from -86400 to 86400"},
      {"--end nan", "--end takes seconds from -86400 to 86400"},
      {"--start 10 --end 5", "--end must be later than --start"},
  };
  for (const auto& c : cases) {
    const CommandOutcome r = run(std::string(TAVO_CAPTURE) + " " + c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.output.find(std::string("tavo-capture: ") + c.message), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("usage: tavo-capture"), std::string::npos) << c.args;
  }
  EXPECT_EQ(run(std::string(TAVO_CAPTURE) + " --help").exitCode, 0);
  EXPECT_TRUE(onlyThese({}));
}

TEST_F(EndToEnd, CaptureSaysWhatItWrote) {
  const CommandOutcome r = run(std::string(TAVO_CAPTURE) + " --wav out.wav --fps 10 --end 2");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output, "tavo-capture: wrote out.wav: 2.10 s of sound\n");
}

// Outputs that cannot be written end the run with their reason and leave nothing that looks
// finished. "ulimit -f" stands in for a full disk.
TEST_F(EndToEnd, OutputsThatCannotBeWrittenFailAndLeaveNothingBehind) {
  writeProject(kShortProject);
  const struct {
    const char* command;
    const char* error;
  } cases[] = {
      {"--wav /nonexistent/x.wav", "Cannot write /nonexistent/x.wav: No such file or directory"},
      {"--wav /dev/full", "Cannot write /dev/full: No space left on device"},
      {"--wav out.wav", "Cannot write out.wav: File too large"},
      {"--video out.mp4 --wav out.wav", "Cannot write out.wav: File too large"},
      {"--video out.mp4", "Cannot write out.mp4.wav.partial: File too large"},
      {"--frames frames --fps 10", "Cannot write frame frames/frame_000000.png: File too large"},
  };
  for (const auto& c : cases) {
    const CommandOutcome r = run(std::string("ulimit -f 1; ") + TAVO_CAPTURE + " " + c.command);
    EXPECT_EQ(r.exitCode, 255) << c.command;
    EXPECT_NE(r.output.find(std::string("Error: ") + c.error + "\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("libpng"), std::string::npos) << r.output;
    if (fs::exists(dir / "frames")) {
      EXPECT_EQ(countFrames("frames"), 0u);
    }
    fs::remove_all(dir / "frames");
    EXPECT_TRUE(onlyThese({"Moonshale.vxp", "project.txt"})) << c.command;
  }
}

// A fatal error in the middle of a run leaves no frame that looks finished: the frames keep
// their temporary names until the run has succeeded and are removed with the folder the run made
// for them, while an older frame in a folder that was there stays as it was. A device named as
// the video fails the run and stays (the test's own node, like /dev/full).
TEST_F(EndToEnd, AFailedCaptureLeavesNoFinishedFrameAndRemovesNoDevice) {
  writeProject(std::string(kShortProject) +
               "part at 0.5 for 0.5\n"
               "  Scene3DStudio.move\n"
               "    scene \"nosuch\"\n    name \"x\"\n    x 0\n    y 0\n    z 0\n");
  const std::string capture = std::string(TAVO_CAPTURE) + " --fps 10 ";
  const CommandOutcome fresh = run(capture + "--frames new/frames");
  EXPECT_EQ(fresh.exitCode, 255);
  EXPECT_NE(fresh.output.find("Error: Scene3DStudio: Scene nosuch not found"), std::string::npos) << fresh.output;
  EXPECT_TRUE(onlyThese({"Moonshale.vxp", "project.txt"}));

  fs::create_directories(dir / "old");
  std::ofstream(dir / "old" / "frame_000000.png") << "an older frame";
  EXPECT_EQ(run(capture + "--frames old").exitCode, 255);
  EXPECT_EQ(readFile(dir / "old" / "frame_000000.png"), "an older frame");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "old"), {}), 1);
  fs::remove_all(dir / "old");

  if (::mknod((dir / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) GTEST_SKIP() << "making a device needs root";
  writeProject(kShortProject);
  const CommandOutcome device = run(capture + "--video full");
  EXPECT_EQ(device.exitCode, 255);
  EXPECT_NE(device.output.find("Error: ffmpeg"), std::string::npos) << device.output;
  EXPECT_TRUE(fs::is_character_file(dir / "full"));
  EXPECT_TRUE(onlyThese({"Moonshale.vxp", "project.txt", "full"}));
}

// A stop signal ends a capture promptly, as the signal does, without a finished-looking video;
// even a killed capture leaves only a temporary file.
TEST_F(EndToEnd, SignalsStopTheCaptureAndRemoveUnfinishedOutputs) {
  const std::string capture = std::string(TAVO_CAPTURE) + " --video out.mp4 --wav out.wav & pid=$!; sleep 2; ";
  const CommandOutcome term = run(capture + "kill -TERM $pid; wait $pid; echo status=$?");
  EXPECT_NE(term.output.find("status=143"), std::string::npos) << term.output;
  EXPECT_TRUE(onlyThese({}));
  const CommandOutcome killed = run(capture + "kill -KILL $pid; wait $pid; echo status=$?");
  EXPECT_NE(killed.output.find("status=137"), std::string::npos) << killed.output;
  EXPECT_FALSE(fs::exists(dir / "out.mp4"));
  EXPECT_FALSE(fs::exists(dir / "out.wav"));
}

}  // namespace
