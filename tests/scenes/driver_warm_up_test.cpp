// The start-up's driver warm-up around the 2D functions, the font and the screen grabs: the
// OpenGL state, the picture (colour, depth and stencil, which the highlighted text writes), the
// registered textures with the grab target's pixels, the OpenGL texture names and the shared
// random generator are all as they were afterwards.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "app/gl_window.h"
#include "app/loading_screen.h"
#include "core/crt_random.h"
#include "scenes/driver_warm_up.h"
#include "scenes/scene3d_studio.h"
#include "scenes/scene_helper.h"
#include "tests/support/gl_state.h"
#include "tests/textures/texture_test_support.h"
#include "textures/texture_manager.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;

// The OpenGL texture objects that exist, among the first names.
std::vector<GLuint> textureNames() {
  std::vector<GLuint> names;
  for (GLuint name = 1; name <= 1000; ++name)
    if (glIsTexture(name)) names.push_back(name);
  return names;
}

std::vector<unsigned char> texturePixels(int glName) {
  std::vector<unsigned char> pixels(4 * 256 * 256);
  glBindTexture(GL_TEXTURE_2D, GLuint(glName));
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

TEST(DriverWarmUp, LeavesStatePictureTexturesAndRandomNumbersAsTheyWere) {
  openTestPak({{"data\\white.tex", whiteDescription()}, {"data\\grabbed.tex", whiteDescription()}});
  GLWindow::createHidden(kWidth, kHeight);
  SceneHelper helper;  // registers the grab target
  helper.setFont("Arial", std::int32_t(showLoadingScreen()));
  Scene3DStudio studio("Scene3DStudio");
  TextureManager& textures = TextureManager::instance();
  const int white = textures.get("data\\white", true);
  ASSERT_GT(white, 0);
  const int grabTarget = textures.get("data\\grabbed", false);
  ASSERT_GT(grabTarget, 0);

  glClearColor(0.3f, 0.6f, 0.9f, 1);
  glClearDepth(0.5);
  glClearStencil(5);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glBindTexture(GL_TEXTURE_2D, GLuint(white));
  const std::vector<unsigned char> grabbed = texturePixels(grabTarget);
  const int count = textures.count();
  const std::vector<GLuint> names = textureNames();
  const GLStateSnapshot state = glStateSnapshot();
  const FrameBufferSnapshot pixels = frameBufferSnapshot(kWidth, kHeight);
  CrtRandom random = sharedRandom();

  warmUpDriver(studio, helper);

  const GLStateSnapshot after = glStateSnapshot();
  for (const auto& [name, values] : state) EXPECT_EQ(after.at(name), values) << name;
  EXPECT_TRUE(frameBufferSnapshot(kWidth, kHeight) == pixels);
  EXPECT_EQ(textures.count(), count);
  EXPECT_EQ(textureNames(), names);
  EXPECT_EQ(texturePixels(grabTarget), grabbed);
  EXPECT_EQ(sharedRandom().next(), random.next());
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
