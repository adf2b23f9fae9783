// The writers' promise: a file appears under its name only when it is complete, a failed write
// leaves what was there before, and a PNG holds exactly the pixels it was given.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "output/png_writer.h"
#include "output/wav_writer.h"
#include "tests/support/png_file.h"
#include "tests/support/temp_dir.h"

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(OutputTest, PngHoldsTheGivenPixelsInBothLayouts) {
  TempWorkDir dir("gde_output");
  dir.enter();
  for (int channels : {3, 4}) {
    std::vector<unsigned char> pixels(3 * 2 * std::size_t(channels));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 37 + 5);
    const std::string path = "frame" + std::to_string(channels) + ".png";
    ASSERT_EQ(writePng(path, pixels.data(), 3, 2, channels), "");
    int width = 0, height = 0;
    EXPECT_EQ(decodePng(path, channels, width, height), pixels) << channels << " channels";
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
  }
}

TEST(OutputTest, AFailedWriteLeavesNothingNewAndKeepsWhatWasThere) {
  TempWorkDir dir("gde_output");
  dir.enter();
  const unsigned char pixel[3] = {1, 2, 3};
  // No such folder: the reason comes back and nothing appears.
  EXPECT_NE(writePng("missing/frame.png", pixel, 1, 1), "");
  EXPECT_NE(writeWav("missing/sound.wav", {0, 0}), "");
  EXPECT_FALSE(std::filesystem::exists("missing"));
  // A name the finished file cannot take (a folder is there) leaves the folder and no partial file.
  std::filesystem::create_directory("taken.png");
  EXPECT_NE(writePng("taken.png", pixel, 1, 1), "");
  EXPECT_TRUE(std::filesystem::is_directory("taken.png"));
  EXPECT_FALSE(std::filesystem::exists("taken.png.partial"));
  // A successful write replaces an older file whole.
  { std::ofstream("old.wav") << "older"; }
  ASSERT_EQ(writeWav("old.wav", {1, -1, 2, -2}), "");
  const std::string wav = readAll("old.wav");
  EXPECT_EQ(wav.size(), 44u + 8u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
}

}  // namespace
