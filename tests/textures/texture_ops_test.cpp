// The texture operations on small buffers, checked against their defining formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/textures/texture_test_support.h"
#include "textures/texture_generator.h"
#include "textures/texture_operations.h"
#include "textures/texture_pixel_math.h"

namespace {

// Each test sizes the generator (8 by 8 unless it calls size), fills buffers with flat colours or
// a busy pattern, runs an operation looked up by its numeric code, and compares chosen pixels with
// values worked out from that operation's formula. run pads the parameters to ten floats, so a
// test passes only the leading ones, and the first one or two name the buffers read and written.
// Buffers keep their contents between run calls within one test, so an operation can be chained
// onto the previous one's output. Tests that depend on random draws seed a second TextureGenerator
// with the same state and replay its random() calls in the order the operation is expected to make
// them.
class OpsTest : public ::testing::Test {
 protected:
  // Fills and px read the generator's current width and height, so a test that needs a larger
  // image calls this before writing any pixels.
  void size(int w, int h) { g.prepare(w, h); }
  // Several tests hard-code 8 in their loops, relying on this default size.
  void SetUp() override { size(8, 8); }

  void run(int code, std::vector<float> params) {
    // Missing trailing parameters become 0, and a list longer than ten would be cut to ten.
    params.resize(10, 0.0f);
    const TextureOperation* op = findTextureOperation(code);
    // ASSERT_NE returns only from this helper, not from the calling test; the failure is still
    // recorded and the test goes on.
    ASSERT_NE(op, nullptr) << code;
    op->run(g, params.data());
  }
  // Four bytes per pixel in R, G, B, A order, rows stored one after another.
  std::uint8_t* px(int b, int x, int y) { return pixelAt(g, b, x, y); }
  // A busy pattern with every channel (alpha too) different.
  void pattern(int b) {
    // Bytes wrap modulo 256; for example pixel (2, 3), channel 1 is 74 + 33 + 50 + 6 = 163.
    for (int y = 0; y < g.height(); ++y)
      for (int x = 0; x < g.width(); ++x)
        for (int c = 0; c < 4; ++c) px(b, x, y)[c] = std::uint8_t(x * 37 + y * 11 + c * 50 + x * y);
  }
  // Alpha defaults to 7, so a test can tell an operation that keeps alpha from one that writes it.
  void flat(int b, int r, int gr, int bl, int a = 7) {
    for (int y = 0; y < g.height(); ++y)
      for (int x = 0; x < g.width(); ++x) {
        std::uint8_t* p = px(b, x, y);
        p[0] = std::uint8_t(r), p[1] = std::uint8_t(gr), p[2] = std::uint8_t(bl), p[3] = std::uint8_t(a);
      }
  }
  // Snapshot of all width × height × 4 bytes, taken before an operation overwrites the buffer in
  // place.
  std::vector<std::uint8_t> copy(int b) {
    return std::vector<std::uint8_t>(g.buffer(b), g.buffer(b) + g.pixelCount() * 4);
  }

  TextureGenerator g;
};

TEST(TexturePixelMath, RandomFunctionSequence) {
  TextureGenerator g;
  // State 0 is a fixed point of random(), so a generator that is never seeded yields only zeros.
  EXPECT_EQ(g.random(), 0) << "state 0 stays 0";
  g.setRandomState(1);
  // The seeded sequence includes negative values, which the replaying tests below mask or shift
  // before use.
  for (int expected : {346, 32552, 10851, 22876, -22203, -4540}) EXPECT_EQ(g.random(), expected);
}

TEST(TexturePixelMath, Isqrt255) {
  const int cases[][2] = {{0, 0}, {1, 0}, {2, 1}, {4, 1}, {5, 2}, {9, 2}, {10, 3},
                          {65024, 254}, {65025, 255}, {1000000, 255}};
  // The cases fix where the result steps up: 4 and 9 still give 1 and 2, while 5 and 10 give 2 and
  // 3; 65024 gives 254, and 65025 or anything larger gives 255.
  for (const auto& c : cases) EXPECT_EQ(isqrt255(c[0]), c[1]) << c[0];
}

TEST(TexturePixelMath, HsvRoundTripsAndGrey) {
  const Hsv red = rgbToHsv(255, 0, 0);
  EXPECT_FLOAT_EQ(red.h, 0);
  EXPECT_FLOAT_EQ(red.s, 1);
  EXPECT_FLOAT_EQ(red.v, 255);
  EXPECT_FLOAT_EQ(rgbToHsv(0, 0, 255).h, 240);
  // Blue above red puts the hue on the magenta side, just below 360.
  EXPECT_FLOAT_EQ(rgbToHsv(255, 0, 128).h, 360 - 60 * 128 / 255.0f);
  // A grey has no hue and reports -1.
  EXPECT_FLOAT_EQ(rgbToHsv(90, 90, 90).h, -1);
  std::uint8_t out[3];
  hsvToRgb(Hsv{120, 1, 200}, out);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 200);
  EXPECT_EQ(out[2], 0);
  hsvToRgb(Hsv{-240, 1, 200}, out);  // brought into 0..360: 120 again
  EXPECT_EQ(out[1], 200);
  // Hue 360 behaves as 0, so the colour is pure red at value 100.
  hsvToRgb(Hsv{360, 1, 100}, out);
  EXPECT_EQ(out[0], 100);
}

TEST_F(OpsTest, FillWritesAlphaZero) {
  // Alpha starts at 99 so the check below shows that the fill writes alpha 0 instead of keeping
  // it.
  flat(2, 1, 1, 1, 99);
  run(4, {2, 10, 300, -1});  // colours wrap in 8 bits
  const std::uint8_t* p = px(2, 5, 6);
  EXPECT_EQ(p[0], 10);
  // 300 & 255 is 44, and -1 below becomes 255.
  EXPECT_EQ(p[1], 300 & 255);
  EXPECT_EQ(p[2], 255);
  EXPECT_EQ(p[3], 0);
}

TEST_F(OpsTest, CheckerboardCellAtOriginHasColourTwo) {
  size(256, 256);
  // Buffer 0, cells 64 wide and 32 high, then colour one white and colour two black.
  run(5, {0, 64, 32, 255, 255, 255, 0, 0, 0});
  // (63, 31) is still the origin cell; (64, 0) and (0, 32) are its neighbours; (64, 32) is
  // diagonal; (255, 255) is in cell column 3, row 7, an even sum like the origin, so it is black.
  const int cases[][3] = {{0, 0, 0}, {63, 31, 0}, {64, 0, 255}, {64, 32, 0}, {0, 32, 255}, {255, 255, 0}};
  for (const auto& c : cases) EXPECT_EQ(px(0, c[0], c[1])[0], c[2]) << c[0] << "," << c[1];
}

TEST_F(OpsTest, InvertTwiceRestoresEveryByte) {
  pattern(1);
  const auto before = copy(1);
  run(30, {1, 2});
  // Alpha is inverted as well as the colour channels.
  EXPECT_EQ(px(2, 3, 4)[3], std::uint8_t(~px(1, 3, 4)[3]));
  // In place on buffer 2; inverting again must give back buffer 1's original bytes exactly.
  run(30, {2, 2});
  EXPECT_EQ(copy(2), before);
}

TEST_F(OpsTest, SoftCellsWithoutCellsAreBlack) {
  pattern(0);
  // A cell count of 0 leaves every colour channel black; alpha is not checked.
  run(6, {0, 1234, 0, 1});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(px(0, x, y)[c], 0);
}

TEST_F(OpsTest, SoftCellPeakSitsAtItsCentre) {
  size(64, 64);
  run(6, {0, 99, 1, 0});
  TextureGenerator ref;
  ref.setRandomState(99);
  // The reference draws x, then y, then strength, each from random(); masking with 63 keeps
  // negative draws inside 0..63.
  const int cx = int(std::uint32_t((ref.random() * 64) >> 8) & 63u);
  const int cy = int(std::uint32_t((ref.random() * 64) >> 8) & 63u);
  // Strength lies between 15 and 165, and the centre pixel is expected to hold it clamped to a
  // byte.
  const float strength = (0.1f + float(ref.random() & 255) / 255.0f) * 150.0f;
  EXPECT_EQ(px(0, cx, cy)[0], clampByte(double(strength)));
  EXPECT_EQ(px(0, cx, cy)[1], px(0, cx, cy)[0]);
}

TEST_F(OpsTest, ValueNoiseGridPointsAndCellInterpolation) {
  // Buffer 1, grid spacing 4, seed 12345, amplitude 256, colour on; an 8 by 8 image has grid
  // points only at 0 and 4 on each axis.
  run(0, {1, 4, 12345, 256, 1});
  // grid points in row order, R then G then B per point
  TextureGenerator ref;
  ref.setRandomState(12345);
  const int grid[][2] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
  std::uint8_t values[4][3];
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) values[i][c] = std::uint8_t(ref.random() & 255);
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(px(1, grid[i][0], grid[i][1])[c], values[i][c]);
  // pixel (1, 2): corners (0,0) (4,0) (0,4) (4,4), fractions 1/4 and 2/4
  const float wx = (1 - std::cos(0.25f * 3.1415927f)) * 0.5f;
  // At the fraction 2/4 the cosine weight is exactly 0.5; at 1/4 it is about 0.146.
  const float wy = (1 - std::cos(0.5f * 3.1415927f)) * 0.5f;
  for (int c = 0; c < 3; ++c) {
    const float v = values[0][c] * (1 - wx) * (1 - wy) + values[1][c] * wx * (1 - wy) +
                    values[2][c] * (1 - wx) * wy + values[3][c] * wx * wy;
    // The interpolated value is truncated, not rounded.
    EXPECT_EQ(px(1, 1, 2)[c], int(v)) << c;
  }
  // the cell at (4, 4) wraps to the grid points of row and column 0: pixel (6, 4) lies halfway
  // between (4, 4) and (0, 4)
  const float half = (1 - std::cos(0.5f * 3.1415927f)) * 0.5f;
  EXPECT_EQ(px(1, 6, 4)[0], int(values[3][0] * (1 - half) + values[2][0] * half));
}

TEST_F(OpsTest, ValueNoiseAmplitudeMasksAndGreyWithoutColour) {
  // Spacing 2, amplitude 128, colour off.
  run(0, {0, 2, 77, 128, 0});
  // Only grid points (even coordinates at spacing 2) are checked, so the bound below 128 needs no
  // interpolation.
  for (int y = 0; y < 8; y += 2)
    for (int x = 0; x < 8; x += 2) {
      EXPECT_LT(px(0, x, y)[0], 128);
      EXPECT_EQ(px(0, x, y)[1], px(0, x, y)[0]);
    }
}

TEST_F(OpsTest, FractalAddsLayersAtHalfStepsFromTheRunningState) {
  run(2, {0, 4, 555, 256, 256, 3, 0});
  // octave one is all zero but draws the 4 grid values; one layer follows at step 2
  TextureGenerator ref;
  ref.prepare(8, 8);
  const float first[10] = {3, 4, 555, 1};
  // Amplitude 1 makes every value 0, but the call still consumes the random draws for its grid
  // points.
  findTextureOperation(0)->run(ref, first);
  const float layer[10] = {3, 2, 0, 256};
  // Seed 0 here, so this layer's values depend on the random state the first call left behind,
  // matching the running state the fractal uses.
  findTextureOperation(0)->run(ref, layer);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(px(0, x, y)[0], pixelAt(ref, 3, x, y)[0]) << x << "," << y;

  run(2, {1, 4, 555, 256, 119, 2, 0});  // two octaves: nothing is added
  // With these parameters no layer is added over the zero first octave, so column 3 stays 0.
  for (int y = 0; y < 8; ++y) ASSERT_EQ(px(1, 3, y)[0], 0);
}

TEST_F(OpsTest, RadialGradient) {
  // Buffer 0 with parameter 0.5; on this image brightness falls by 90 over the 4 pixels from the
  // centre (4, 4).
  run(3, {0, 0.5f});
  EXPECT_EQ(px(0, 4, 4)[0], 255);
  // The corner is 4√2 from the centre and loses √2 × 90 ≈ 127.3, so it reads 127.
  EXPECT_EQ(px(0, 0, 0)[0], int(255 - std::sqrt(2.0f) * 90.0f));
  EXPECT_EQ(px(0, 0, 4)[2], int(255 - 90.0f));
}

TEST_F(OpsTest, WeightedSumTruncatesWeightsAndClamps) {
  flat(0, 200, 10, 0);
  flat(1, 100, 20, 30);
  flat(2, 0, 0, 0, 7);
  // 200 + 100 = 300 clamps to 255; 10 + 20 gives 30.
  run(10, {0, 1, 2, 1, 1});
  EXPECT_EQ(px(2, 1, 1)[0], 255);
  EXPECT_EQ(px(2, 1, 1)[1], 30);
  // Weights 0 and -3 give -300 for red, clamped to 0.
  run(10, {0, 1, 2, 0.9f, -3});  // 0.9 counts as 0
  EXPECT_EQ(px(2, 1, 1)[0], 0);
  run(10, {0, 1, 2, 2, 0});
  // Weight 2 on 10 and weight 0 on 20 give 20.
  EXPECT_EQ(px(2, 1, 1)[1], 20);
  EXPECT_EQ(px(2, 1, 1)[3], 7) << "alpha left alone";
}

TEST_F(OpsTest, ProductOfBytesOver255) {
  flat(0, 128, 255, 10);
  flat(1, 255, 255, 100);
  // Each channel is the product of the two bytes divided by 255, truncated: 128 × 255 / 255 is
  // 128.
  run(11, {0, 1, 2, 1, 1});
  EXPECT_EQ(px(2, 0, 0)[0], 128);
  EXPECT_EQ(px(2, 0, 0)[1], 255);
  EXPECT_EQ(px(2, 0, 0)[2], 3);  // 1000 / 255
  // Weights 2 and 3 scale the product: 2 × 3 × 1000 / 255 is 23.5, truncated to 23.
  run(11, {0, 1, 2, 2, 3});
  EXPECT_EQ(px(2, 0, 0)[2], 23);  // 6000 / 255
}

TEST_F(OpsTest, RandomPickFollowsTheRunningState) {
  flat(0, 1, 1, 1, 1);
  flat(1, 2, 2, 2, 2);
  g.setRandomState(4321);
  TextureGenerator ref;
  ref.setRandomState(4321);
  run(12, {0, 1, 2});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // One draw per pixel in row order: an odd draw takes buffer 0, whose alpha is 1; an even one
      // takes buffer 1, alpha 2.
      const int from = (ref.random() & 1) ? 1 : 2;
      ASSERT_EQ(px(2, x, y)[3], from);
    }
}

TEST_F(OpsTest, RgbScaleAndOffsetClamp) {
  flat(0, 100, 200, 50);
  // Scales 2, 1.7 and 0 for red, green and blue; green stays at 200 instead of clamping 340 to
  // 255, so 1.7 acts as 1 here.
  run(20, {0, 1, 2, 1.7f, 0});
  EXPECT_EQ(px(1, 0, 0)[0], 200);
  EXPECT_EQ(px(1, 0, 0)[1], 200);
  EXPECT_EQ(px(1, 0, 0)[2], 0);
  // Offsets: 100 − 150 clamps to 0, 200 + 60 clamps to 255, and 50 + 5 is 55.
  run(22, {0, 1, -150, 60, 5});
  EXPECT_EQ(px(1, 0, 0)[0], 0);
  EXPECT_EQ(px(1, 0, 0)[1], 255);
  EXPECT_EQ(px(1, 0, 0)[2], 55);
}

TEST_F(OpsTest, HsvScaleAndOffset) {
  flat(0, 255, 0, 0);
  // Hue, saturation and value offsets: hue 0 + 120 is green, and value 255 − 55 is 200.
  run(23, {0, 1, 120, 0, -55});
  EXPECT_EQ(px(1, 0, 0)[0], 0);
  EXPECT_EQ(px(1, 0, 0)[1], 200);
  EXPECT_EQ(px(1, 0, 0)[2], 0);
  run(21, {0, 1, 1, 0, 1});  // saturation times 0: grey at the value
  EXPECT_EQ(px(1, 0, 0)[0], 255);
  EXPECT_EQ(px(1, 0, 0)[2], 255);
  flat(0, 80, 80, 80);
  run(23, {0, 1, 90, 0, 300});  // grey keeps its hue -1, value limited to 255
  EXPECT_EQ(px(1, 0, 0)[0], 255);
  EXPECT_EQ(px(1, 0, 0)[1], 255);
}

TEST_F(OpsTest, EdgeMagnitudeOfAFlatImage) {
  flat(0, 50, 50, 50);
  // In place on buffer 0.
  run(31, {0, 0});
  // A zero gradient counts as 128 on each axis, so a flat image gives 181, not 0.
  EXPECT_EQ(px(0, 3, 3)[0], 181);  // isqrt255(128^2 + 128^2)
}

TEST_F(OpsTest, KernelsOnAnImpulse) {
  struct Case {
    int code;
    int centre, side, below, corner;
  } cases[] = {
      {33, 40, 20, 20, 10},    // blur: 160 x 1/4, 1/8, 1/16
      {34, 255, 0, 0, 0},      // sharpen: 2.5 x 160 is clamped, negatives are 0
      {35, 0, 0, 255, 255},    // horizontal edges: |-4 x 160|, |-2 x 160| clamped
      {36, 0, 255, 0, 255},
  };
  for (const Case& c : cases) {
    // Buffer 0 is rebuilt for each case because each kernel reads it and writes buffer 1.
    flat(0, 0, 0, 0);
    // A single red impulse; the other channels stay 0.
    px(0, 4, 4)[0] = 160;
    run(c.code, {0, 1});
    EXPECT_EQ(px(1, 4, 4)[0], c.centre) << c.code;
    EXPECT_EQ(px(1, 3, 4)[0], c.side) << c.code;
    EXPECT_EQ(px(1, 4, 3)[0], c.below) << c.code;
    EXPECT_EQ(px(1, 3, 3)[0], c.corner) << c.code;
  }
  flat(0, 100, 100, 100);
  // Applied in place on buffer 0.
  run(34, {0, 0});
  EXPECT_EQ(px(0, 0, 0)[0], 100) << "sharpen keeps flat areas";
}

TEST_F(OpsTest, TriangleBlurMatchesItsWeights) {
  size(8, 2);
  // Radii 9 and 20 exceed the 8-pixel width, so the sum wraps over the same pixels several times.
  for (int radius : {0, 1, 3, 9, 20}) {
    pattern(0);
    const auto src = copy(0);
    run(37, {0, 1, float(radius)});
    for (int x = 0; x < 8; ++x)
      for (int c = 0; c < 3; ++c) {
        long sum = 0;
        for (int d = -radius; d <= radius; ++d)
          sum += long(radius - std::abs(d) + 1) * src[(8 + ((x + d) % 8 + 8) % 8) % 8 * 4 + 32 + c];
        // The weights add up to (radius + 1)², and the division truncates.
        ASSERT_EQ(px(1, x, 1)[c], sum / ((radius + 1) * (radius + 1))) << radius << " " << x;
      }
  }
}

TEST_F(OpsTest, MinimumAndMaximumErodeAndDilateAndKeepAlpha) {
  flat(0, 0, 0, 0, 33);
  px(0, 0, 0)[1] = 200;
  flat(1, 9, 9, 9, 33);
  // Buffer 0 into buffer 1: the single 200 spreads to its 3 by 3 neighbourhood, wrapping across
  // the image edges.
  run(51, {0, 1});
  for (int y : {7, 0, 1})
    for (int x : {7, 0, 1}) EXPECT_EQ(px(1, x, y)[1], 200) << x << "," << y;
  // Two columns away, pixel (2, 0) lies outside the neighbourhood.
  EXPECT_EQ(px(1, 2, 0)[1], 0);
  EXPECT_EQ(px(1, 0, 0)[3], 33);
  // The minimum of the dilated buffer 1 keeps 200 only where every neighbour is 200; (1, 0) has
  // (2, 0) beside it, so it drops to 0.
  run(50, {1, 2});
  EXPECT_EQ(px(2, 0, 0)[1], 200);
  EXPECT_EQ(px(2, 1, 0)[1], 0);
  // In place on buffer 0: the lone 200 has black neighbours and vanishes.
  run(50, {0, 0});
  EXPECT_EQ(px(0, 0, 0)[1], 0);
}

TEST_F(OpsTest, MirrorBlendMakesTheCornersSymmetric) {
  size(16, 16);
  pattern(0);
  const auto src = copy(0);
  // In place on buffer 0.
  run(38, {0, 0, 2});
  EXPECT_EQ(0, std::memcmp(px(0, 8, 8), &src[(8 * 16 + 8) * 4], 4)) << "inside r0 untouched";
  auto at = [&](int x, int y, int c) { return src[(y * 16 + x) * 4 + c]; };
  for (int c = 0; c < 3; ++c) {
    // The expected corner is the mean of the four corner pixels, truncated.
    const int mean4 = int((at(15, 0, c) + at(0, 15, c) + at(15, 15, c)) * 0.25f + at(0, 0, c) * 0.25f);
    EXPECT_EQ(px(0, 0, 0)[c], mean4);
    // The opposite corner is expected to end up with the same value.
    EXPECT_EQ(px(0, 15, 15)[c], px(0, 0, 0)[c]);
  }
}

TEST_F(OpsTest, DisplacementShiftsByTheMapsBrightestChannel) {
  pattern(0);
  flat(1, 0, 0, 0);
  run(42, {0, 1, 2, 5, 5});
  // Byte 20 is the red channel of pixel (5, 0).
  EXPECT_EQ(copy(2)[5 * 4], copy(0)[5 * 4]) << "no displacement where the map is black";
  flat(1, 0, 128, 17);
  // The map's brightest channel, 128, times 1/64 is a shift of 2 pixels, which from x = 7 wraps to
  // x = 1.
  run(42, {0, 1, 2, 1 / 64.0f, 0});
  for (int c = 0; c < 3; ++c) EXPECT_EQ(px(2, 7, 3)[c], px(0, 1, 3)[c]);
}

TEST_F(OpsTest, JitterStrengthFiveReachesUpToThirtyTwoPixels) {
  size(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) px(0, x, y)[0] = std::uint8_t(x), px(0, x, y)[1] = std::uint8_t(y);
  run(44, {0, 1, 31337, 5});
  int largest = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // These wrapped differences accept only sources 0 to 32 pixels to the left and above,
      // including wrap-around.
      const int dx = (x - px(1, x, y)[0] + 64) % 64, dy = (y - px(1, x, y)[1] + 64) % 64;
      ASSERT_LE(dx, 32);
      ASSERT_LE(dy, 32);
      largest = std::max(largest, std::max(dx, dy));
    }
  // Strength 5 must actually use nearly the full reach, not merely stay within it.
  EXPECT_GE(largest, 30);
}

TEST_F(OpsTest, ShiftWraps) {
  pattern(0);
  const auto src = copy(0);
  // In place: pixel (x, y) takes the source at (x + 3, y − 1), wrapped; for (6, 0) that is (1, 7),
  // alpha included.
  run(45, {0, 0, 3, -1});
  for (int c = 0; c < 4; ++c) EXPECT_EQ(px(0, 6, 0)[c], src[((7 * 8) + 1) * 4 + c]);
}

TEST_F(OpsTest, PolarMappingSamplesAngleAndInverseDistance) {
  size(16, 16);
  pattern(0);
  run(47, {0, 1, 20});
  // Pixel (13, 5) relative to the centre (8, 8).
  const float cx = 13 - 8.0f, cy = 5 - 8.0f;
  const float a = std::atan(cy / cx);
  // 0.15915494 is 1 / (2π), so u maps the angle onto the 16 columns around column 8, and v is 20
  // divided by the distance from the centre.
  const float u = a * 16 * 0.15915494f + 8, v = std::fabs(std::cos(a) * 20 / cx);
  std::uint8_t expected[3];
  cosineSample(pixelAt(g, 0, 0, 0), 16, 15, 15, int(u), int(v), u - int(u), v - int(v), expected);
  EXPECT_EQ(0, std::memcmp(px(1, 13, 5), expected, 3));
  // At x = 8, cx is 0 and the formula above would divide by zero; that column is expected to copy
  // column 7.
  EXPECT_EQ(0, std::memcmp(px(1, 8, 5), px(1, 7, 5), 3)) << "centre column repeats its left neighbour";
}

TEST_F(OpsTest, CodesWithoutAnOperationAreAbsent) {
  // Negative codes, gaps between codes and a code far above the range all yield nullptr.
  for (int code : {-1, 1, 7, 9, 13, 19, 24, 29, 32, 39, 41, 43, 46, 48, 49, 52, 1000})
    EXPECT_EQ(findTextureOperation(code), nullptr) << code;
}

}  // namespace
