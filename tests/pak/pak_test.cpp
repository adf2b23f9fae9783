// The archive functions over small in-memory images, and the disk files that override them.
#include "pak/pak.h"
#include "tests/support/pak_image.h"
#include "tests/support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

using Entry = std::pair<std::string, std::string>;  // name, contents

// Stores v little-endian, lowest byte first, over the four bytes starting at index at, which must
// already exist in out; 4000 (0x0FA0) becomes A0 0F 00 00.
void putU32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// Sizes the string by the whole entry and reads that many bytes with one element-size-1 Pak_fread,
// so it is used only right after opening, while the position is 0; an empty entry skips the read.
std::string readRest(int h) {
  std::string s(Pak_filesize(h), '\0');
  if (!s.empty()) Pak_fread(&s[0], 1, s.size(), h);
  return s;
}

// Runs each test in a fresh directory "work" with a sibling "commonData", as the program
// sees its working directory and "../commonData/".
class PakTest : public ::testing::Test {
 protected:
  // The sibling folder is made under the temporary root before entering "work", so
  // "../commonData/" from the working directory finds it.
  void SetUp() override {
    fs::create_directories(dir_.root() / "commonData");
    dir_.enter("work");
  }
  // Closing here also runs when an ASSERT ends a test early, so the next test's openTestPak starts
  // with no archive open.
  void TearDown() override { Pak_close(); }
  // Paths are relative to the root, not to the working directory, so "work/..." lands on disk
  // beside the program and "commonData/..." in the sibling; parent folders are created as needed.
  void writeFile(const fs::path& relative, const std::string& contents) {
    const fs::path p = dir_.root() / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << contents;
  }

  // Built with the fixture, before SetUp enters it.
  TempWorkDir dir_{"pak_test"};
};

// The first open takes slot 0; 12 is the length of "scene script", and reading all of it sets the
// end flag.
TEST_F(PakTest, ArchiveEntryIsFoundIgnoringCaseAndReadWhole) {
  openTestPak({{"data\\kuppel.vxs", "scene script"}, {"other", "x"}});
  const int h = Pak_fopen("DATA\\KUPPEL.VXS", "rb");
  ASSERT_EQ(h, 0);
  EXPECT_TRUE(Pak_isArchived(h));
  EXPECT_EQ(Pak_filesize(h), 12u);
  EXPECT_EQ(readRest(h), "scene script");
  EXPECT_EQ(Pak_feof(h), 1);
  Pak_fclose(h);
  EXPECT_EQ(Pak_fopen("data\\missing", "rb"), -1);
  EXPECT_EQ(Pak_fopen("data", "rb"), -1);  // names match whole, not as prefixes
}

// a.txt exists in all three places and the working directory wins; b.txt only in commonData and
// the archive, and commonData wins; c.txt only in the archive.
TEST_F(PakTest, LookupOrderIsWorkingDirectoryThenCommonDataThenArchive) {
  openTestPak(
      {{"data\\a.txt", "archive a"}, {"data\\b.txt", "archive b"}, {"data\\c.txt", "archive c"}});
  writeFile("work/data/a.txt", "disk a");
  writeFile("commonData/data/a.txt", "common a");
  writeFile("commonData/data/b.txt", "common b");

  struct Case {
    const char* name;
    int where;
    const char* contents;
  } cases[] = {{"data\\a.txt", kPakDisk, "disk a"},
               {"data\\b.txt", kPakCommonData, "common b"},
               {"data\\c.txt", kPakArchive, "archive c"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Pak_locate(c.name), c.where);
    const int h = Pak_fopen(c.name, "rb");
    ASSERT_GE(h, 0);
    EXPECT_EQ(Pak_isArchived(h), c.where == kPakArchive);
    EXPECT_EQ(readRest(h), c.contents);
    Pak_fclose(h);
  }
  EXPECT_EQ(Pak_locate("data\\d.txt"), -1);
}

// An absolute path in backslash form is not found even though that file exists, while a leading
// backslash is read relative to the working directory, in either case.
TEST_F(PakTest, LeadingSeparatorStaysBelowTheWorkingDirectory) {
  openTestPak({{"other", "x"}});
  writeFile("outside.txt", "outside");
  writeFile("work/data/a.txt", "disk a");
  std::string absolute = (dir_.root() / "outside.txt").string();
  for (char& c : absolute)
    if (c == '/') c = '\\';
  EXPECT_EQ(Pak_locate(absolute.c_str()), -1);
  EXPECT_EQ(Pak_fopen(absolute.c_str(), "rb"), -1);
  EXPECT_EQ(Pak_locate("\\data\\a.txt"), kPakDisk);
  EXPECT_EQ(Pak_locate("\\DATA\\A.TXT"), kPakDisk);
}

// Disk names differ in case on every part here, yet the disk file still wins over the archive
// entry of the same name.
TEST_F(PakTest, DiskNamesMatchIgnoringCase) {
  openTestPak({{"data\\kuppel.vxs", "archive"}});
  writeFile("work/Data/Kuppel.VXS", "disk");
  EXPECT_EQ(Pak_locate("data\\kuppel.vxs"), kPakDisk);
  const int h = Pak_fopen("DATA\\kuppel.vxs", "rb");
  ASSERT_GE(h, 0);
  EXPECT_FALSE(Pak_isArchived(h));
  EXPECT_EQ(Pak_filesize(h), 4u);
  EXPECT_EQ(readRest(h), "disk");
  Pak_fclose(h);
}

// In an archive entry a CR LF pair and an empty line are swallowed together, so "a\r\n\r\nb" gives
// "a" and then "b".
TEST_F(PakTest, FgetsSwallowsLineEndsAndContinuesLongLines) {
  openTestPak({{"t", "a\r\n\r\nb"}});
  char line[128];
  int h = Pak_fopen("t", "r");
  EXPECT_STREQ(Pak_fgets(line, 128, h), "a");
  EXPECT_EQ(Pak_feof(h), 0);
  EXPECT_STREQ(Pak_fgets(line, 128, h), "b");
  EXPECT_EQ(Pak_feof(h), 1);
  EXPECT_STREQ(Pak_fgets(line, 128, h), "");  // at the end the buffer is still returned
  Pak_fclose(h);

  // A NUL byte ends a line like CR and LF do.
  const std::string withNul("abcdefgh\n\0\nxy", 14);
  // The entry is 14 bytes, the last one the literal's terminating NUL; with a 4-byte buffer each
  // call takes at most 3 characters, so "abcdefgh" comes back as abc, def, gh, and the run
  // "\n\0\n" is skipped before "xy".
  openTestPak({{"long", withNul}});
  h = Pak_fopen("long", "r");
  char small[4];
  EXPECT_STREQ(Pak_fgets(small, 4, h), "abc");
  EXPECT_STREQ(Pak_fgets(small, 4, h), "def");
  EXPECT_STREQ(Pak_fgets(small, 4, h), "gh");
  EXPECT_STREQ(Pak_fgets(small, 4, h), "xy");
  EXPECT_EQ(Pak_feof(h), 1);
  Pak_fclose(h);
}

// Disk files behave like the C library's fgets: line ends are kept and a read at the end gives
// nullptr, unlike archive entries.
TEST_F(PakTest, FgetsOnDiskKeepsLineEndsAndReturnsNullAtEnd) {
  openTestPak({{"x", "x"}});
  writeFile("work/t.txt", "a\r\n\r\nb");
  const int h = Pak_fopen("t.txt", "r");
  char line[128];
  EXPECT_STREQ(Pak_fgets(line, 128, h), "a\r\n");
  EXPECT_STREQ(Pak_fgets(line, 128, h), "\r\n");
  EXPECT_STREQ(Pak_fgets(line, 128, h), "b");
  EXPECT_EQ(Pak_feof(h), 1);
  EXPECT_EQ(Pak_fgets(line, 128, h), nullptr);
  Pak_fclose(h);
}

// The position belongs to the entry, not the handle: a reads "01", b then gets '2', a continues
// with "34", and opening c puts the entry back to 0, so a reads '0'.
TEST_F(PakTest, HandlesOnOneEntryShareItsReadPositionAndReopeningResetsIt) {
  openTestPak({{"e", "0123456789"}});
  const int a = Pak_fopen("e", "rb");
  const int b = Pak_fopen("e", "rb");
  ASSERT_NE(a, b);
  char buf[3] = {};
  Pak_fread(buf, 1, 2, a);
  EXPECT_EQ(Pak_fgetc(b), '2');
  Pak_fread(buf, 2, 1, a);
  EXPECT_EQ(std::string(buf, 2), "34");
  const int c = Pak_fopen("e", "rb");
  EXPECT_EQ(Pak_fgetc(a), '0');
  Pak_fclose(a);
  Pak_fclose(b);
  Pak_fclose(c);
}

// SET 4 reads '4' (now 5), CUR +2 reads '7' (now 8), END -1 reads '9' and reaches 10, the length.
TEST_F(PakTest, FseekMovesTheEntryPosition) {
  openTestPak({{"e", "0123456789"}});
  const int h = Pak_fopen("e", "rb");
  EXPECT_EQ(Pak_fseek(h, 4, SEEK_SET), 0);
  EXPECT_EQ(Pak_fgetc(h), '4');
  Pak_fseek(h, 2, SEEK_CUR);
  EXPECT_EQ(Pak_fgetc(h), '7');
  Pak_fseek(h, -1, SEEK_END);
  EXPECT_EQ(Pak_fgetc(h), '9');
  EXPECT_EQ(Pak_feof(h), 1);
  Pak_fseek(h, 3, 7);  // unknown origins change nothing
  EXPECT_EQ(Pak_feof(h), 1);
  Pak_fclose(h);
}

// Slots 0 to 15 are handed out in order; after closing 5 the next open gets 5 again, and a
// seventeenth open exits with 255.
TEST_F(PakTest, SixteenHandlesAreAvailableAndFreedSlotsAreReused) {
  openTestPak({{"e", "x"}});
  for (int i = 0; i < kPakMaxHandles; ++i) EXPECT_EQ(Pak_fopen("e", "rb"), i);
  Pak_fclose(5);
  EXPECT_EQ(Pak_fopen("e", "rb"), 5);
  EXPECT_EXIT(Pak_fopen("e", "rb"), ExitedWithCode(255),
              HasSubstr("Error: No more file slots in Pak available. Only 16 allowed\n"));
}

// Four-byte elements twice reach position 8 of 12; the death tests run in a child process, so here
// the position stays 8 and the next four single bytes still read.
TEST_F(PakTest, ReadsPastTheEndAreFatal) {
  openTestPak({{"data\\e.bin", "0123456789ab"}});
  const int h = Pak_fopen("data\\E.bin", "rb");
  char buf[8];
  EXPECT_EQ(Pak_fread(buf, 4, 2, h), 2u);
  EXPECT_EXIT(
      Pak_fread(buf, 8, 1, h), ExitedWithCode(255),
      HasSubstr("Error: Pak_fread couldn't read the correct number of bytes from memory (file "
                "data\\e.bin). Assuming EOF (pos 8 length 12 block 8)\n"));
  // Now at 12, so the next fgetc is fatal; the fread message names the entry as stored, the fgetc
  // message as passed to Pak_fopen.
  EXPECT_EQ(Pak_fread(buf, 1, 4, h), 4u);
  EXPECT_EXIT(
      Pak_fgetc(h), ExitedWithCode(255),
      HasSubstr("Error: Pak_fgetc (data\\E.bin) returned -1. Assuming EOF\nThis is most likely "
                "to happen, if an invalid VX3 was written (e.g. when some textures couldn't be "
                "found while converting ASE to VX3)\n"));
}

TEST_F(PakTest, FgetcAtTheEndOfADiskFileIsFatal) {
  openTestPak({{"x", "x"}});
  writeFile("work/one.bin", "z");
  const int h = Pak_fopen("one.bin", "rb");
  EXPECT_EQ(Pak_fgetc(h), 'z');
  EXPECT_EXIT(Pak_fgetc(h), ExitedWithCode(255),
              HasSubstr("Error: Pak_fgetc (one.bin) returned -1."));
}

// An empty entry still succeeds with no bytes, a missing name fails, and sixteen opens afterwards
// prove Pak_readAll gave back every handle it took.
TEST_F(PakTest, ReadAllReadsDiskAndArchive) {
  openTestPak({{"data\\e", "abc"}, {"empty", ""}});
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(Pak_readAll("data\\e", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
  ASSERT_TRUE(Pak_readAll("empty", bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(Pak_readAll("nothing", bytes));
  for (int i = 0; i < kPakMaxHandles; ++i)
    EXPECT_EQ(Pak_fopen("data\\e", "rb"), i);  // no handle leaked
}

// Something at a disk name that cannot be read as a file is skipped with a warning naming it and
// why, and the lookup goes on: here to the archive.
TEST_F(PakTest, UnreadableDiskFilesAreSkippedWithAWarning) {
  const fs::path data = dir_.root() / "work" / "data";
  const struct {
    const char* what;
    void (*make)(const fs::path& data);
    const char* warning;
  } cases[] = {
      {"folder", [](const fs::path& d) { fs::create_directories(d / "a.txt"); }, "data/a.txt is a folder"},
      {"FIFO", [](const fs::path& d) { fs::create_directories(d), mkfifo((d / "a.txt").c_str(), 0600); },
       "data/a.txt is not a regular file"},
      {"dangling link", [](const fs::path& d) { fs::create_directories(d), fs::create_symlink("gone", d / "a.txt"); },
       "data/a.txt is a link to nothing"},
      {"link loop",
       [](const fs::path& d) {
         // Two links pointing at each other, so resolving a.txt loops.
         fs::create_directories(d);
         fs::create_symlink("b.txt", d / "a.txt");
         fs::create_symlink("a.txt", d / "b.txt");
       },
       "data/a.txt: Too many levels of symbolic links"},
      {"data is a file", [](const fs::path& d) { std::ofstream(d.string()) << "x"; }, "data/a.txt: Not a directory"},
  };
  // Each case opens the archive afresh, builds its obstacle, and compares the whole stderr text;
  // closing and removing data afterwards lets the next case start clean.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    openTestPak({{"data\\a.txt", "archive a"}});
    c.make(data);
    ::testing::internal::CaptureStderr();
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(Pak_readAll("data\\a.txt", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "archive a");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("Warning: Disk file skipped: ") + c.warning + " (looking further for data\\a.txt)\n");
    Pak_close();
    fs::remove_all(data);
  }
}

// Images that must be refused, with the message each produces.
TEST(PakImageTest, MalformedImagesAreFatal) {
  // Overwrites the two-byte count at the image start, low byte first; it is read as signed, so -1
  // (FF FF) is reported as -1.
  auto withCount = [](int count) {
    auto image = makePakImage({{"a", "1"}});
    image[0] = static_cast<unsigned char>(count & 0xff);
    image[1] = static_cast<unsigned char>((count >> 8) & 0xff);
    return image;
  };
  // The one-entry image holds the count, one directory record and the data; the offset field
  // follows the record's name and the size field follows the offset.
  auto outside = makePakImage({{"data\\a", "1234"}});
  putU32(outside, 2 + kPakNameSize, 4000);
  auto tooLong = makePakImage({{"data\\a", "1234"}});
  putU32(tooLong, 2 + kPakNameSize + 4, 5);
  // 0xfffffff0 plus 0x20 wraps to 0x10 in 32 bits, which would look inside the image if the sum
  // were taken in 32 bits.
  auto wrapping = makePakImage({{"data\\a", "1234"}});
  putU32(wrapping, 2 + kPakNameSize, 0xfffffff0u);
  putU32(wrapping, 2 + kPakNameSize + 4, 0x20);

  struct Case {
    const char* what;
    std::vector<unsigned char> image;
    std::string message;
  } cases[] = {
      {"count 0", withCount(0), "Invalid file count (0) in Pak"},
      {"count -1", withCount(-1), "Invalid file count (-1) in Pak"},
      {"count 257", withCount(257), "Too many files (257) in Pak, 256 allowed"},
      {"directory past the image", withCount(2),
       "Pak directory of 2 files does not fit the image (139 bytes)"},
      {"data past the image", outside,
       "Pak entry data\\a lies outside the image (offset 4000 size 4)"},
      {"size past the image", tooLong,
       "Pak entry data\\a lies outside the image (offset 138 size 5)"},
      {"offset wrapping", wrapping,
       "Pak entry data\\a lies outside the image (offset 4294967280 size 32)"},
      {"one byte", {1}, "Invalid file count (0) in Pak"},
  };
  // Each image is opened in a child process that must exit with 255 and print "Error: " with the
  // message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(Pak_openImage(c.image.data(), c.image.size()), ExitedWithCode(255),
                HasSubstr("Error: " + c.message + "\n"));
  }
}

// 256 entries is the largest directory allowed; "F255" finds the last one, "f255", ignoring case,
// and Pak_close is called here because this test has no fixture.
TEST(PakImageTest, AFullDirectoryOf256EntriesOpens) {
  std::vector<Entry> entries;
  for (int i = 0; i < kPakMaxEntries; ++i)
    entries.push_back({"f" + std::to_string(i), std::to_string(i)});
  openTestPak(entries);
  const int h = Pak_fopen("F255", "rb");
  EXPECT_EQ(readRest(h), "255");
  Pak_close();
}

}  // namespace
