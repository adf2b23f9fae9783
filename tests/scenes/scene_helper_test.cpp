// Pixel tests of the 2D scene on a hidden 640 x 480 context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "app/gl_window.h"
#include "app/loading_screen.h"
#include "scenes/scene_helper.h"
#include "timeline/part_dispatcher.h"
#include "tests/support/pak_image.h"

namespace {

using Rgb = std::array<int, 3>;

// All tests share one hidden 640 x 480 context and one archive opened for the whole suite. SetUp
// resets the GL state that tests change, and each test gets a fresh helper and frame.
class SceneHelperTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The archive holds no textures, so every bitmap drawn here comes from grabBuffer.
    openTestPak({{"readme.txt", "no textures here"}});
    GLWindow::createHidden(640, 480);
    // The font base from the loading screen is kept in a static member, so each test's new helper
    // can be given it.
    fontBase = showLoadingScreen();
  }
  void SetUp() override {
    GLWindow::resize(640, 480);
    // The karaoke test expects stencil testing off, and another test changes the blend function.
    // Both are reset before every test.
    glDisable(GL_STENCIL_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDepthMask(GL_TRUE);  // the loading screen leaves depth writes off
    helper.setFont("Arial", std::int32_t(fontBase));
  }

  static void clearTo(float r, float g, float b) {
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  static Rgb pixel(int x, int y) {  // y counted from the top
    unsigned char p[4] = {};
    glReadBuffer(GL_BACK);
    // glReadPixels counts rows from the bottom, so y 0 reads row 479, the top row.
    glReadPixels(x, 479 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
  }
  static void expectNear(const Rgb& got, const Rgb& want) {
    // A difference of up to 2 per channel allows for rounding in blending.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 2) << "channel " << i;
  }
  // Calls the function through its table row on a 640 x 480 frame, the text (when given) first.
  template <std::size_t N>
  void call(const char* function, const std::array<float, N>& values, const char* text = nullptr,
            SceneHelper* scene = nullptr) {
    // Nine slots fit the largest call: the text plus drawBitmap's eight values. The text, when
    // given, takes slot 0 and shifts the values up by one.
    const void* args[9] = {};
    std::size_t first = 0;
    if (text) args[first++] = text;
    for (std::size_t i = 0; i < N; ++i) args[first + i] = &values[i];
    SceneHelper& s = scene ? *scene : helper;
    // The function is found by name in the helper's table and called with the fixture's frame and
    // the argument pointers.
    getFunctionByName(&s, function)->call(s, frame, 0, args);
  }

  // Fills the window with a solid colour and grabs it into a new texture of that name.
  void grabSolid(const char* name, float r, float g, float b) {
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    call("grabBuffer", std::array<float, 5>{0, 0, 640, 480, 0}, name);
  }

  static inline std::uint32_t fontBase = 0;
  SceneHelper helper;
  FrameContext frame;
};

TEST_F(SceneHelperTest, FadeModesDarkenBrightenAndMultiply) {
  struct Case {
    std::array<float, 5> fade;
    Rgb expected;
  } cases[] = {
      {{0, 0, 0, 0.5f, 0}, {102, 77, 51}},         // normal: half of (204, 153, 102)
      {{1, 1, 1, 0.5f, 1}, {255, 255, 230}},       // additive, clamped
      {{0.5f, 0.5f, 0.5f, 0.3f, 2}, {102, 77, 51}},  // darkening multiplies by 1 - 0.5
      {{0.5f, 0.5f, 0.5f, 0.3f, 2.9f}, {102, 77, 51}},
  };
  // Fading black at 0.5 halves (204, 153, 102) to (102, 77, 51). Additive white at 0.5 adds about
  // 128, clamping red and green to 255 and taking blue to 230. Modes 2 and 2.9 give the same
  // darkening, so the mode's fraction is dropped, and the 0.3 opacity does not change the result.
  for (const Case& c : cases) {
    clearTo(0.8f, 0.6f, 0.4f);
    call("fadeScreen", c.fade);
    expectNear(pixel(320, 240), c.expected);
    // The corner pixel shows that the fade covers the whole window, not just its middle.
    expectNear(pixel(0, 0), c.expected);
  }
}

// With opacity 0 the fade draws nothing and leaves the blend and depth functions as set here. A
// clear of 0.2 reads back as 51.
TEST_F(SceneHelperTest, FadeWithoutOpacityTouchesNothing) {
  glBlendFunc(GL_ONE, GL_ZERO);
  glDepthFunc(GL_NOTEQUAL);
  clearTo(0.2f, 0.2f, 0.2f);
  call("fadeScreen", std::array<float, 5>{1, 1, 1, 0, 1});
  GLint src = 0, depth = 0;
  glGetIntegerv(GL_BLEND_SRC, &src);
  glGetIntegerv(GL_DEPTH_FUNC, &depth);
  EXPECT_EQ(src, GL_ONE);
  EXPECT_EQ(depth, GL_NOTEQUAL);
  expectNear(pixel(10, 10), {51, 51, 51});
  // SetUp does not reset the depth function, so it is restored here for later tests on the shared
  // context.
  glDepthFunc(GL_LEQUAL);
}

TEST_F(SceneHelperTest, ViewportsMapNormalizedAndPixelUnits) {
  struct Case {
    const char* f;
    std::array<float, 4> args;
    std::array<GLint, 4> viewport;
  } cases[] = {
      {"setViewport", {-1, -1, 2, 2}, {0, 0, 640, 480}},
      {"setViewport", {0, 0, 1, 1}, {320, 240, 320, 240}},
      {"setViewport", {-0.5f, -1, 0.999f, 2}, {160, 0, 319, 480}},
      {"setViewportPixels", {20.7f, 10, 100.9f, 50}, {20, 10, 100, 50}},
  };
  // setViewport maps -1..1 onto the window. For example, x -0.5 gives (-0.5 + 1) / 2 * 640 = 160,
  // and width 0.999 gives 0.999 * 320 = 319.68, truncated to 319. setViewportPixels truncates 20.7
  // to 20 and 100.9 to 100.
  for (const Case& c : cases) {
    call(c.f, c.args);
    std::array<GLint, 4> vp{};
    glGetIntegerv(GL_VIEWPORT, vp.data());
    EXPECT_EQ(vp, c.viewport);
  }
  frame.viewportWidth = 320;  // the frame's viewport, whatever the window's
  frame.viewportHeight = 200;
  call("setViewport", std::array<float, 4>{-1, -1, 2, 2});
  std::array<GLint, 4> vp{};
  glGetIntegerv(GL_VIEWPORT, vp.data());
  EXPECT_EQ(vp, (std::array<GLint, 4>{0, 0, 320, 200}));
}

TEST_F(SceneHelperTest, ClearMaskSelectsBuffers) {
  clearTo(0.5f, 0.5f, 0.5f);
  // Depth is cleared to 0.25 first, so the test can tell whether clearBuffers touched depth. The
  // clear depth is then set back to 1.0.
  glClearDepth(0.25);
  glClear(GL_DEPTH_BUFFER_BIT);
  glClearDepth(1.0);
  call("clearBuffers", std::array<float, 1>{5});  // colour and stencil, not depth
  expectNear(pixel(5, 5), {0, 0, 0});
  float depth = 0;
  glReadPixels(5, 5, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_NEAR(depth, 0.25f, 0.01f);
  // Mask 2 clears depth, which then reads back as 1.0, the clear depth set above.
  call("clearBuffers", std::array<float, 1>{2});
  glReadPixels(5, 5, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_NEAR(depth, 1.0f, 0.01f);
}

// Counts white and highlighted text pixels in the row band the text covers, per screen half.
struct TextCount {
  int whiteLeft = 0, whiteRight = 0, redLeft = 0, redRight = 0;
};
// Reads the whole frame in one call. Pack alignment 1 keeps rows tightly packed, so pixel (x, y)
// sits at (y * 640 + x) * 3, with y counted from the bottom.
TextCount countText() {
  std::vector<unsigned char> rgb(640 * 480 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  TextCount c;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const unsigned char* p = &rgb[(y * 640 + x) * 3];
      const bool white = p[0] > 250 && p[1] > 250 && p[2] > 250;
      // A pixel that is neither white nor red adds 0. Otherwise the counter for its colour and
      // screen half grows by one. Red means full red with green and blue between 96 and 109.
      const bool red = p[0] > 250 && p[1] > 95 && p[1] < 110 && p[2] > 95 && p[2] < 110;
      (x < 320 ? (white ? c.whiteLeft : c.redLeft) : (white ? c.whiteRight : c.redRight)) += white || red;
    }
  return c;
}

// The line of twenty capitals starts at the left edge and reaches into the right half. At 0.5 the
// left half is all highlighted red and the right stays white; at 0 and -1 nothing is highlighted.
// Stencil testing must be off after each draw.
TEST_F(SceneHelperTest, KaraokeHighlightsTheSungPartOfTheLine) {
  const char* line = "MMMMMMMMMMMMMMMMMMMM";
  for (float karaoke : {0.5f, 0.0f, -1.0f}) {
    clearTo(0, 0, 0);
    call("drawWindowsFont", std::array<float, 7>{-1, -0.3f, 1, 1, 1, 1, karaoke}, line);
    const TextCount c = countText();
    EXPECT_GT(c.whiteRight, 100);
    if (karaoke == 0.5f) {
      EXPECT_EQ(c.whiteLeft, 0);
      EXPECT_GT(c.redLeft, 100);
    } else {
      EXPECT_GT(c.whiteLeft, 100);
      EXPECT_EQ(c.redLeft, 0);
    }
    EXPECT_EQ(c.redRight, 0);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
  }
}

// Drawn at height 0.5 with karaoke 1, the text shows no highlight at all.
TEST_F(SceneHelperTest, TextOutsideTheBandIsNeverHighlighted) {
  clearTo(0, 0, 0);
  call("drawWindowsFont", std::array<float, 7>{-1, 0.5f, 1, 1, 1, 1, 1}, "MMMMMMMMMM");
  const TextCount c = countText();
  EXPECT_GT(c.whiteLeft, 100);
  EXPECT_EQ(c.redLeft + c.redRight, 0);
}


// The top half is filled red and the bottom half blue through pixel viewports, then grabbed and
// drawn back over the whole window. The name is looked up without regard to case, and red must
// again be at the top and blue at the bottom.
TEST_F(SceneHelperTest, GrabbedPictureComesBackUprightThroughDrawBitmap) {
  clearTo(0, 0, 0);
  call("setViewportPixels", std::array<float, 4>{0, 240, 640, 240});
  call("fadeScreen", std::array<float, 5>{1, 0, 0, 1, 0});
  call("setViewportPixels", std::array<float, 4>{0, 0, 640, 240});
  call("fadeScreen", std::array<float, 5>{0, 0, 1, 1, 0});
  call("setViewportPixels", std::array<float, 4>{0, 0, 640, 480});
  call("grabBuffer", std::array<float, 5>{0, 0, 640, 480, 0}, "Test\\UpDown");

  clearTo(0, 0, 0);
  call("drawBitmap", std::array<float, 8>{-1, -1, 2, 2, 0, 0, 1, 0}, "TEST\\updown");
  expectNear(pixel(320, 20), {255, 0, 0});
  expectNear(pixel(320, 460), {0, 0, 255});
  // Texturing is expected to stay enabled after drawBitmap.
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(SceneHelperTest, BitmapBlendModes) {
  grabSolid("test\\red", 1, 0, 0);
  struct Case {
    float opacity, mode;
    Rgb expected;
  } cases[] = {
      {0.5f, 0, {153, 26, 26}},   // half over (51, 51, 51)
      {0.5f, 1, {179, 51, 51}},   // additive
      {0.5f, 2.5f, {26, 51, 51}}, // darkening by the drawn colour
  };
  // Over grey 51, full red at opacity 0.5 gives 0.5 * 255 + 0.5 * 51 = 153 for red and 25.5, about
  // 26, for green and blue. Additive mode gives 51 + 127.5, about 179, for red.
  for (const Case& c : cases) {
    clearTo(0.2f, 0.2f, 0.2f);
    call("drawBitmap", std::array<float, 8>{-1, -1, 2, 2, 0, 0, c.opacity, c.mode}, "test\\red");
    expectNear(pixel(100, 100), c.expected);
  }
}

// Three textures are grabbed under consecutive names, and drawBitmap is asked for 3 frames
// starting at anim\a.
TEST_F(SceneHelperTest, RandomFramesPickAmongConsecutiveTextures) {
  grabSolid("anim\\a", 1, 0, 0);
  grabSolid("anim\\b", 0, 1, 0);
  grabSolid("anim\\c", 0, 0, 1);
  auto coloursSeen = [&](float percentage) {
    std::array<int, 3> seen{};
    for (int i = 0; i < 60; ++i) {
      clearTo(0, 0, 0);
      call("drawBitmap", std::array<float, 8>{-1, -1, 2, 2, 3, percentage, 1, 0}, "anim\\a");
      const Rgb p = pixel(10, 10);
      for (int c = 0; c < 3; ++c) seen[c] += p[c] > 200;
    }
    return seen;
  };
  // With the sixth value at 1, each of 60 draws shows exactly one of the three colours, and each
  // colour appears more than five times. The loose bound keeps chance from failing the test. At 0,
  // every draw shows the named texture.
  const auto always = coloursSeen(1);
  for (int c = 0; c < 3; ++c) EXPECT_GT(always[c], 5) << "colour " << c;
  EXPECT_EQ(always[0] + always[1] + always[2], 60);
  EXPECT_EQ(coloursSeen(0), (std::array<int, 3>{60, 0, 0}));
}

TEST_F(SceneHelperTest, MissingBitmapWithRandomFramesShowsNoOtherTexture) {
  grabSolid("anim\\a", 1, 0, 0);  // OpenGL name 1, which -1 + 2 would reach
  for (int i = 0; i < 30; ++i) {
    clearTo(0, 0, 0);
    // Every draw of the missing bitmap must show plain white, never the red texture that a frame
    // offset could reach.
    call("drawBitmap", std::array<float, 8>{-1, -1, 2, 2, 3, 1, 1, 0}, "data\\nothere");
    expectNear(pixel(10, 10), {255, 255, 255});
  }
}

// A helper that was never given a font makes text drawing fatal.
TEST_F(SceneHelperTest, TextWithoutAFontIsFatal) {
  SceneHelper noFont;
  EXPECT_EXIT(call("drawWindowsFont", std::array<float, 0>{}, "x", &noFont), ::testing::ExitedWithCode(255),
              "Error: Load font with loadWindowsFont");
}

}  // namespace
