// The texture registry with a real (hidden) OpenGL context: sharing by name and wrap mode,
// OpenGL names in registration order, masks, source ranking, the start-up list and grabs.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/window.h"
#include "tests/support/temp_dir.h"
#include "tests/textures/texture_test_support.h"
#include "textures/texture_list.h"
#include "textures/texture_manager.h"

namespace {

// Turns text into the byte vector the test archive entries take.
std::vector<unsigned char> text(const std::string& s) { return {s.begin(), s.end()}; }

// One hidden 320x240 window serves as the OpenGL context for the whole suite; gtest builds a new
// fixture for each test, so every test starts with an empty manager and a freshly opened archive.
class TextureManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::WindowSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.fullScreen = false;
    settings.hidden = true;
    ASSERT_EQ(platform::createWindow(settings), platform::CreateFailure::None);
  }
  static void TearDownTestSuite() { platform::destroyWindow(); }

  void SetUp() override {
    // Each log line holds a name and a wrap flag, separated by CRLF; the list test below expects
    // flag 1 to repeat and flags 0 and 2 to clamp.
    openTestPak({{"data\\white.tex", whiteDescription()},
                 {"data\\stone.tex", describe({{4, {{0, {4, 16, 3, 256, 1}}}}})},
                 {"data\\grabbed.tex", describe({})},
                 {"data\\hair.tex", describe({{4, {{4, {4, 200, 100, 50}}}}})},
                 {"data\\hair_mask.tex", describe({{4, {{4, {4, 10, 20, 31}}}}})},
                 {"data\\both.bmp", text("BM")},
                 {"data\\both.tex", whiteDescription()},
                 {"data\\photo.jpg", text("jpeg")},
                 {"data\\shot.bmp", text("BM")},
                 {"data\\rankme.tex", whiteDescription()},
                 {"used_textures.log", text("data\\grabbed 0\r\ndata\\stone 1\r\ndata\\stone 2\r\n")}});
  }

  // Leaves glName bound to GL_TEXTURE_2D as a side effect.
  static GLint wrapOf(int glName) {
    GLint wrap = 0;
    glBindTexture(GL_TEXTURE_2D, GLuint(glName));
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    return wrap;
  }

  TextureManager manager;
};

TEST_F(TextureManagerTest, SharesByNameIgnoringCaseAndByRepeat) {
  // The OpenGL name is returned, starting at 1; texture(i) takes a zero-based index, so texture(1)
  // below is the second registration.
  EXPECT_EQ(manager.get("data\\white", true), 1);
  EXPECT_EQ(manager.get("DATA\\White", true), 1);
  // The same name with the other repeat flag becomes a separate texture.
  EXPECT_EQ(manager.get("data\\white", false), 2);
  EXPECT_EQ(manager.get("data\\missing", true), -1);
  // A name not found returns -1 and takes no number, so stone gets 3 rather than 4.
  EXPECT_EQ(manager.get("data\\stone", true), 3) << "a missing name keeps the numbering";
  EXPECT_EQ(manager.count(), 3);
  EXPECT_EQ(manager.texture(1)->name(), "data\\white");
  EXPECT_FALSE(manager.texture(1)->repeat());
  EXPECT_EQ(wrapOf(1), GL_REPEAT);
  EXPECT_EQ(wrapOf(2), GL_CLAMP_TO_EDGE);

  char name[] = "Data\\Stone";
  // load lower-cases the caller's buffer in place and registers again even though stone already
  // holds number 3.
  EXPECT_EQ(manager.load(name, true), 4) << "load always registers";
  EXPECT_STREQ(name, "data\\stone");
}

TEST_F(TextureManagerTest, UploadsMipmappedPixels) {
  const int gl = manager.get("data\\stone", true);
  const Texture& t = *manager.texture(gl - 1);
  ASSERT_EQ(t.width(), 256);
  ASSERT_EQ(t.pixels().size(), 256u * 256 * 4);
  std::vector<std::uint8_t> read(256 * 256 * 4);
  glBindTexture(GL_TEXTURE_2D, GLuint(gl));
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
  EXPECT_EQ(read, t.pixels());
  GLint smallest = 0;
  // 256 >> 8 = 1, so a 1-pixel level 8 shows the whole mipmap chain was uploaded.
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 8, GL_TEXTURE_WIDTH, &smallest);
  EXPECT_EQ(smallest, 1);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureManagerTest, MaskGivesAlphaFromMeanBrightness) {
  const Texture& hair = *manager.texture(manager.get("data\\hair", true) - 1);
  const Texture& white = *manager.texture(manager.get("data\\white", true) - 1);
  for (std::size_t i = 0; i < hair.pixels().size(); i += 4) {
    ASSERT_EQ(hair.pixels()[i], 200);
    ASSERT_EQ(hair.pixels()[i + 2], 50);
    ASSERT_EQ(hair.pixels()[i + 3], 20);
    ASSERT_EQ(white.pixels()[i + 3], 255);
  }
}

TEST_F(TextureManagerTest, DescriptionWinsInTheArchive) {
  // Getting number 1 rather than an exit shows both.tex is used and both.bmp in the same archive
  // is not.
  EXPECT_EQ(manager.get("data\\both", true), 1);
}

// The expected messages show that a BMP on disk is chosen over rankme.tex in the archive, and a
// JPG on disk over shot.bmp in the archive; each chosen file ends the process.
TEST_F(TextureManagerTest, BitmapsAndJpegsAreRefusedByRank) {
  TempWorkDir dir("texture_manager_test");
  dir.enter();
  std::filesystem::create_directories("data");
  std::ofstream("data/rankme.bmp") << "BM";
  std::ofstream("data/shot.jpg") << "jpeg";
  EXPECT_EXIT(manager.get("data\\rankme", true), ::testing::ExitedWithCode(255),
              "Error: data\\\\rankme: BMP not supported in 64k");
  EXPECT_EXIT(manager.get("data\\photo", true), ::testing::ExitedWithCode(255),
              "Error: data\\\\photo: JPG not supported in 64k");
  EXPECT_EXIT(manager.get("data\\shot", true), ::testing::ExitedWithCode(255),
              "Error: data\\\\shot: JPG not supported in 64k");
}

TEST_F(TextureManagerTest, StartUpListLoadsEachLineWithItsWrapMode) {
  // Stone appears twice with different flags, so the three lines give three textures.
  uploadTextureList(manager);
  ASSERT_EQ(manager.count(), 3);
  EXPECT_EQ(wrapOf(1), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(wrapOf(2), GL_REPEAT);
  EXPECT_EQ(wrapOf(3), GL_CLAMP_TO_EDGE) << "flag 2 means clamped";
  // A list file that does not exist adds nothing and does not exit.
  uploadTextureList(manager, "nothere.log");
  EXPECT_EQ(manager.count(), 3);
}

TEST_F(TextureManagerTest, GrabReusesItsTextureAndSetsRepeat) {
  // The 256x256 texture from the archive gives the size that later grabs must match.
  ASSERT_EQ(manager.load("data\\grabbed", false), 1);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(manager.grab("data\\grabbed", 0, 0, 256, 256, true), 0);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(manager.grab("Data\\Grabbed", 0, 0, 256, 256, false), 0);
  EXPECT_EQ(manager.count(), 1);
  EXPECT_TRUE(manager.texture(0)->repeat());
  std::vector<std::uint8_t> read(256 * 256 * 4);
  glBindTexture(GL_TEXTURE_2D, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
  // After both grabs the texture holds the second clear colour, blue, and repeat is on.
  EXPECT_EQ(read[0], 0);
  EXPECT_EQ(read[2], 255);
  EXPECT_EQ(wrapOf(1), GL_REPEAT);
  // The existing texture now repeats, so asking for the non-repeating variant registers a second
  // one.
  EXPECT_EQ(manager.get("data\\grabbed", false), 2) << "repeat 0 is now another texture";
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureManagerTest, GrabIntoANewNameRegistersItLowerCased) {
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  char name[] = "DATA\\FRESH";
  // Not registered yet: the grab creates the texture at the 64x32 size of the grab and lower-cases
  // the caller's buffer.
  EXPECT_EQ(manager.grab(name, 0, 0, 64, 32, true), 0);
  EXPECT_STREQ(name, "data\\fresh");
  const Texture& t = *manager.texture(0);
  EXPECT_EQ(t.name(), "data\\fresh");
  EXPECT_EQ(t.width(), 64);
  EXPECT_EQ(t.height(), 32);
  EXPECT_EQ(t.pixels().size(), 64u * 32 * 4);
  EXPECT_TRUE(t.repeat());
  std::vector<std::uint8_t> read(64 * 32 * 4);
  glBindTexture(GL_TEXTURE_2D, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
  EXPECT_EQ(read[1], 255) << "a new texture gets an image even when reuse is asked";
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The loaded texture is 256x256, so a 128x128 grab into it exits instead of resizing.
TEST_F(TextureManagerTest, GrabOfAnotherSizeIsFatal) {
  manager.load("data\\grabbed", false);
  EXPECT_EXIT(manager.grab("data\\grabbed", 0, 0, 128, 128, true), ::testing::ExitedWithCode(255),
              "Error: Attempted to grab 128x128 into 256x256 texture");
}

TEST_F(TextureManagerTest, TableHoldsTwoHundredFiftySixTextures) {
  // Grabs of 1x1 fill the table, returning indices 0 to kMaxTextures - 1.
  for (int i = 0; i < TextureManager::kMaxTextures; ++i)
    ASSERT_EQ(manager.grab(("data\\frame" + std::to_string(i)).c_str(), 0, 0, 1, 1, false), i);
  // A lookup that finds nothing returns before the full table is checked.
  EXPECT_EQ(manager.get("data\\missing", true), -1) << "a missing name is no registration";
  EXPECT_EXIT(manager.get("data\\white", true), ::testing::ExitedWithCode(255),
              "Error: Too many textures: data\\\\white would be number 257, only 256 fit");
}

// releaseAll deletes the OpenGL names and empties the table, so numbering restarts at 1.
TEST_F(TextureManagerTest, ReleaseDeletesEverything) {
  manager.get("data\\white", true);
  manager.get("data\\stone", true);
  ASSERT_TRUE(glIsTexture(2));
  manager.releaseAll();
  EXPECT_FALSE(glIsTexture(1));
  EXPECT_FALSE(glIsTexture(2));
  EXPECT_EQ(manager.count(), 0);
  EXPECT_EQ(manager.get("data\\stone", true), 1);
}

// Repeated calls return the same object; it is destroyed at the end, so other tests start without
// it.
TEST(TextureManagerInstance, IsOneManagerUntilDestroyed) {
  TextureManager& first = TextureManager::instance();
  EXPECT_EQ(&first, &TextureManager::instance());
  EXPECT_EQ(first.count(), 0);
  TextureManager::destroyInstance();
}

}  // namespace
