// The generator over whole description files: results, buffer reuse, and the limits that a
// description from outside must keep.
#include <gtest/gtest.h>

#include "tests/textures/texture_test_support.h"
#include "textures/texture.h"
#include "textures/texture_generator.h"

namespace {

// Prefills with 1 so bytes the generator leaves alone stay visible; an empty problem string means
// success. Defaults to 16x16.
std::vector<std::uint8_t> generated(TextureGenerator& g, const std::vector<unsigned char>& bytes,
                                    int w = 16, int h = 16) {
  std::vector<std::uint8_t> out(std::size_t(w) * h * 4, 1);
  const std::string problem = g.generate(bytes.data(), bytes.size(), w, h, out.data());
  EXPECT_EQ(problem, "");
  return out;
}

// Goes through the singleton and the test archive by file name; every byte of the 256x256 RGBA
// result, alpha included, must be 255.
TEST(TextureGenerator, WhiteIsOpaqueWhite) {
  openTestPak({{"data\\white.tex", whiteDescription()}});
  Texture texture;
  TextureGenerator::instance().generate(texture, "data\\white.tex", 256, 256, true);
  ASSERT_EQ(texture.pixels().size(), 256u * 256 * 4);
  for (std::uint8_t v : texture.pixels()) ASSERT_EQ(v, 255);
}

TEST(TextureGenerator, EmptyPagesGiveOpaqueBlack) {
  TextureGenerator g;
  const auto out = generated(g, describe({}));
  // Byte index modulo 4 equal to 3 is the alpha byte: RGB zero, alpha 255.
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], i % 4 == 3 ? 255 : 0);
}

// Calling g.random() between two runs must not change the result, so a seeded description restarts
// the random state itself. Generating at 32x8 in between shows the buffers are resized per call,
// and returning to 16x16 reproduces the first output.
TEST(TextureGenerator, SeededDescriptionRepeatsAndBuffersFollowTheSize) {
  const auto noisy = describe({{4, {{2, {4, 8, 42, 256, 128, 5, 1}}, {12, {4, 0, 4}}}}});
  TextureGenerator g;
  const auto first = generated(g, noisy);
  g.random();
  EXPECT_EQ(generated(g, noisy), first);
  generated(g, noisy, 32, 8);
  EXPECT_EQ(g.width(), 32);
  EXPECT_EQ(g.height(), 8);
  // 32 - 1 = 31, the mask for a power-of-two width.
  EXPECT_EQ(g.maskX(), 31u);
  EXPECT_EQ(generated(g, noisy), first);
}

// The first description seeds noise; the second fills and then runs an operation that draws from
// the random state without a seed of its own.
TEST(TextureGenerator, RandomStateRunsOnAcrossTextures) {
  // random pick without a seed continues from the previous texture's state
  const auto seeded = describe({{0, {{0, {0, 4, 5, 256}}}}});
  const auto pick = describe({{0, {{4, {1, 255, 255, 255}}}}, {4, {{12, {0, 1, 4}}}}});
  TextureGenerator g;
  generated(g, seeded);
  // The state left by the first texture, captured so a second generator can replay it.
  const std::uint32_t state = g.randomState();
  const auto out = generated(g, pick);
  TextureGenerator ref;
  ref.setRandomState(state);
  // The first byte is 0 or 255 depending on the low bit of the next draw from the captured state.
  EXPECT_EQ(out[0], (ref.random() & 1) ? 0 : 255);
}

// Problems come back as strings, naming the page, the operation index and the operation's name.
// 22020 bytes is a whole description, 22024 has 4 left over, and -1 as a buffer byte appears as
// 255.
TEST(TextureGenerator, ProblemsAreReportedNotRun) {
  struct Case {
    std::vector<unsigned char> bytes;
    int w, h;
    const char* problem;
  } cases[] = {
      {std::vector<unsigned char>(100), 16, 16, "truncated (100 of 22020 bytes)"},
      {std::vector<unsigned char>(22024), 16, 16, "4 unexpected bytes after its five pages"},
      {describe({}), 12, 16, "size 12x16 is not a power of two from 1 to 2048"},
      {describe({}), 4096, 16, "size 4096x16 is not a power of two from 1 to 2048"},
      {describe({{1, {{4, {6, 1, 1, 1}}}}}), 16, 16,
       "page 1, operation 0 (fill: buffer names buffer 6, only 0 to 5 exist)"},
      {describe({{0, {{10, {0, -1, 4, 1, 1}}}}}), 16, 16,
       "page 0, operation 0 (sum: b names buffer 255, only 0 to 5 exist)"},
      {describe({{0, {{0, {0, 0, 1, 256}}}}}), 16, 16,
       "page 0, operation 0 (noise: step 0 does not divide 16 x 16)"},
      {describe({{0, {{4, {0}}, {2, {0, 32, 1, 256, 128, 8}}}}}), 16, 16,
       "page 0, operation 1 (fractal: step 32 does not divide 16 x 16)"},
      {describe({{0, {{0, {0, 6, 1, 256}}}}}), 16, 16,
       "page 0, operation 0 (noise: step 6 does not divide 16 x 16)"},
      {describe({{0, {{6, {0, 1, 17}}}}}), 16, 16, "page 0, operation 0 (cells: count 17 is above 16)"},
      {describe({{0, {{5, {0, 0, 4}}}}}), 16, 16, "page 0, operation 0 (checker: width is 0)"},
      {describe({{3, {{37, {0, 0, -1}}}}}), 16, 16,
       "page 3, operation 0 (blur_h: radius -1 is outside 0 to 2047)"},
  };
  for (const Case& c : cases) {
    TextureGenerator g;
    std::vector<std::uint8_t> out(std::size_t(c.w) * c.h * 4);
    // A fresh generator and buffer per case, so no earlier case's state affects the message.
    EXPECT_EQ(g.generate(c.bytes.data(), c.bytes.size(), c.w, c.h, out.data()), c.problem);
  }
  // The operation count of page 1 (a 32-bit integer): above 100 or negative cannot be meant.
  for (const auto& [count, problem] : {std::pair<std::int32_t, const char*>{101, "page 1 has 101 operations, a page holds 0 to 100"},
                                       {-1, "page 1 has -1 operations, a page holds 0 to 100"}}) {
    auto bytes = describe({});
    // 22020 bytes over five pages is 4404 per page, so offset 4404 begins page 1. The count is
    // written low byte first, and -1 becomes four 0xFF bytes.
    for (int i = 0; i < 4; ++i) bytes[4404 + i] = std::uint8_t(std::uint32_t(count) >> (8 * i));
    TextureGenerator g;
    std::vector<std::uint8_t> out(16 * 16 * 4);
    EXPECT_EQ(g.generate(bytes.data(), bytes.size(), 16, 16, out.data()), problem);
  }
}

TEST(TextureGeneratorDeathTest, FileProblemsAreFatalWithTheFileName) {
  openTestPak({{"data\\short.tex", std::vector<unsigned char>(50)},
               {"data\\bad.tex", describe({{2, {{51, {0, 9}}}}})}});
  Texture texture;
  TextureGenerator& g = TextureGenerator::instance();
  // Each EXPECT_EXIT runs in a child process, so the exit leaves the singleton in this process
  // untouched. Backslashes and parentheses are escaped because the message is matched as a regular
  // expression.
  EXPECT_EXIT(g.generate(texture, "data\\gone.tex", 256, 256, true), ::testing::ExitedWithCode(255),
              "Error: Tex file data\\\\gone.tex not found");
  EXPECT_EXIT(g.generate(texture, "data\\short.tex", 256, 256, true), ::testing::ExitedWithCode(255),
              "Error: Tex file data\\\\short.tex: truncated \\(50 of 22020 bytes\\)");
  EXPECT_EXIT(g.generate(texture, "data\\bad.tex", 256, 256, true), ::testing::ExitedWithCode(255),
              "Error: Tex file data\\\\bad.tex: page 2, operation 0 \\(max: to names buffer 9, "
              "only 0 to 5 exist\\)");
  EXPECT_EXIT(g.generate(texture, "data\\bad.tex", 256, 256, false), ::testing::ExitedWithCode(255),
              "holds 0 bytes of pixels");
}

}  // namespace
