// Reading the scene list from the archive and from disk.
#include "app/scene_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "pak/pak.h"

namespace fs = std::filesystem;

namespace {

// An archive holding only the scene list with the given text.
void openArchiveWithList(const std::string& text) {
  // The image holds one directory row after a two-byte header whose first byte is 1. The name
  // starts at byte 2, and the little-endian offset and size follow the name field.
  std::vector<unsigned char> image(2 + kPakDirectoryRowSize, 0);
  image[0] = 1;
  const std::string name = kSceneListFile;
  std::copy(name.begin(), name.end(), image.begin() + 2);
  // The offset is the image size before the text is appended, so it points at the first text byte.
  const std::uint32_t offset = std::uint32_t(image.size()), size = std::uint32_t(text.size());
  for (int i = 0; i < 4; ++i) {
    image[2 + kPakNameSize + i] = static_cast<unsigned char>(offset >> (8 * i));
    image[2 + kPakNameSize + 4 + i] = static_cast<unsigned char>(size >> (8 * i));
  }
  image.insert(image.end(), text.begin(), text.end());
  Pak_openImage(image.data(), image.size());
}

// Entries become name|script; pieces, so one string comparison checks both order and content.
std::string describe(const std::vector<SceneListEntry>& entries) {
  std::string s;
  for (const auto& e : entries) s += e.name + "|" + e.script + ";";
  return s;
}

class SceneListTest : public ::testing::Test {
 protected:
  // Each test works in a fresh temporary directory that holds the relative
  // data/standard_scenes.vxs. TearDown closes the archive, restores the old directory and then
  // removes the temporary one.
  void SetUp() override {
    previous_ = fs::current_path();
    char pattern[] = "/tmp/scene_list_test_XXXXXX";
    dir_ = mkdtemp(pattern);
    fs::current_path(dir_);
  }
  void TearDown() override {
    Pak_close();
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }
  void writeDiskList(const std::string& text) {
    fs::create_directories("data");
    std::ofstream("data/standard_scenes.vxs", std::ios::binary) << text;
  }
  fs::path previous_, dir_;
};

// The list covers a comment line, leading spaces and tabs, an empty line, a whitespace-only line,
// tab and space separators, and a last line without a line end.
const char* const kList =
    "// hosted scenes\r\n"
    "  \tkuppel data\\kuppel.vxs\r\n"
    "\r\n"
    " \t \r\n"
    "rain\tdata\\rain.vxs\r\n"
    "last data\\last.vxs";

TEST_F(SceneListTest, ArchiveListSkipsCommentsAndBlanksAndTakesTheLastLine) {
  openArchiveWithList(kList);
  EXPECT_EQ(describe(readSceneList()),
            "kuppel|data\\kuppel.vxs;rain|data\\rain.vxs;last|data\\last.vxs;");
}

TEST_F(SceneListTest, DiskListDropsALastLineWithoutLineEnd) {
  openArchiveWithList("ignored archive.vxs\r\n");
  // The disk list is read instead of the archive's, and in the next case a lone CR still ends a
  // line.
  writeDiskList(kList);
  EXPECT_EQ(describe(readSceneList()), "kuppel|data\\kuppel.vxs;rain|data\\rain.vxs;");
  writeDiskList("kuppel data\\kuppel.vxs\r");
  EXPECT_EQ(describe(readSceneList()), "kuppel|data\\kuppel.vxs;");
}

TEST_F(SceneListTest, CommentOnlyEmptyOrMissingListsGiveNoScenes) {
  openArchiveWithList("//kuppel data\\kuppel.vxs\r\n");
  EXPECT_TRUE(readSceneList().empty());
  openArchiveWithList("");
  EXPECT_TRUE(readSceneList().empty());
  // A named file that is neither on disk nor in the archive gives no scenes.
  EXPECT_TRUE(readSceneList("data\\none.vxs").empty());
}

}  // namespace
