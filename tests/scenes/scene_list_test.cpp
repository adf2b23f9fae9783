// Reading the scene list from the archive and from disk.
#include "scenes/scene_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pak/pak.h"
#include "tests/support/pak_image.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// An archive holding only the scene list with the given text.
void openArchiveWithList(const std::string& text) { openTestPak({{kSceneListFile, text}}); }

// Joins each entry as name|script; so a whole list can be compared as one string.
std::string describe(const std::vector<SceneListEntry>& entries) {
  std::string s;
  for (const auto& e : entries) s += e.name + "|" + e.script + ";";
  return s;
}

class SceneListTest : public ::testing::Test {
 protected:
  // Each test runs in its own temporary directory, where the disk list is written. TearDown closes
  // the archive that every test opens.
  void SetUp() override { dir_.enter(); }
  void TearDown() override { Pak_close(); }
  void writeDiskList(const std::string& text) {
    fs::create_directories("data");
    // Binary mode keeps CR and LF exactly as given.
    std::ofstream("data/standard_scenes.vxs", std::ios::binary) << text;
  }
  TempWorkDir dir_{"scene_list_test"};
};

// Holds leading spaces and tabs, a blank line, a whitespace-only line, a tab separator and a last
// line without a line end.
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

// A list on disk is read instead of the archive's, and there the unterminated last line is lost. A
// lone CR still ends a line.
TEST_F(SceneListTest, DiskListDropsALastLineWithoutLineEnd) {
  openArchiveWithList("ignored archive.vxs\r\n");
  writeDiskList(kList);
  EXPECT_EQ(describe(readSceneList()), "kuppel|data\\kuppel.vxs;rain|data\\rain.vxs;");
  writeDiskList("kuppel data\\kuppel.vxs\r");
  EXPECT_EQ(describe(readSceneList()), "kuppel|data\\kuppel.vxs;");
}

TEST_F(SceneListTest, ExtraWordsAndScenesNamedTwiceAreRefused) {
  const struct {
    const char* list;
    const char* message;
  } cases[] = {
      {"kuppel data\\kuppel.vxs\r\nrain data\\rain.vxs now\r\n",
       "data\\standard_scenes.vxs line 2: words after the script's name in 'rain data\\rain.vxs now'"},
      {"kuppel data\\kuppel.vxs\r\nKUPPEL data\\other.vxs\r\n",
       "data\\standard_scenes.vxs line 2: the scene KUPPEL is named twice"},
  };
  for (const auto& c : cases) {
    // Each case reopens the archive with its own list, and the fatal exit is checked in a child
    // process.
    openArchiveWithList(c.list);
    EXPECT_EXIT(readSceneList(), ::testing::ExitedWithCode(255), ::testing::HasSubstr(c.message));
  }
}

TEST_F(SceneListTest, CommentOnlyEmptyOrMissingListsGiveNoScenes) {
  openArchiveWithList("//kuppel data\\kuppel.vxs\r\n");
  EXPECT_TRUE(readSceneList().empty());
  openArchiveWithList("");
  EXPECT_TRUE(readSceneList().empty());
  // A list file that does not exist yields no scenes rather than an error.
  EXPECT_TRUE(readSceneList("data\\none.vxs").empty());
}

}  // namespace
