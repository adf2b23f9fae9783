// The texture source compiler: errors by file and line, and round trips through the engine's
// own loader for the production's texture sources.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/textures/texture_test_support.h"
#include "tests/support/source_files.h"
#include "textures/texture.h"
#include "textures/texture_generator.h"
#include "tools/texture_source.h"

namespace {


TEST(TextureSource, ErrorsNameFileAndLine) {
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"fill buffer=1", "t.txt:1: operation 'fill' before the first page statement"},
      {"page 5", "t.txt:1: page needs a number from 0 to 4"},
      {"page 1e30", "t.txt:1: page needs a number from 0 to 4"},
      {"page nan", "t.txt:1: page needs a number from 0 to 4"},
      {"page 1.5", "t.txt:1: page needs a number from 0 to 4"},
      {"page 1\npage 1", "t.txt:2: page 1 is given twice"},
      {"page 0\n\n  spin x=1", "t.txt:3: unknown operation 'spin'"},
      {"page 0 # c\nfill colour=1", "t.txt:2: fill has no parameter 'colour' (it has buffer, r, g, b)"},
      {"page 0\nfill r=1 r=2", "t.txt:2: parameter 'r' is given twice"},
      {"page 0\nfill r=red", "t.txt:2: 'red' is not a number"},
      {"page 0\nfill 4", "t.txt:2: expected name=value, found '4'"},
      {"page 0\nnoise step=48", "t.txt:2: noise: step 48 does not divide 256 x 256"},
      {"page 0\ncells count=20", "t.txt:2: cells: count 20 is above 16"},
      {"page 0\nsum to=6", "t.txt:2: sum: to names buffer 6, only 0 to 5 exist"},
  };
  for (const auto& c : cases) {
    const CompileResult r = compileTextureSource(c.source, "t.txt");
    ASSERT_EQ(r.errors.size(), 1u) << c.source;
    EXPECT_EQ(r.errors[0], c.error);
    EXPECT_TRUE(r.bytes.empty());
  }
  std::string full = "page 0\n";
  for (int i = 0; i < 101; ++i) full += "fill // again\n";
  const CompileResult r = compileTextureSource(full, "t.txt");
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0], "t.txt:102: page 0 holds more than 100 operations");
}

// Parameters land in the operation's own slot order, from before to, whatever order the source
// gives, and the unwritten third one takes its default of 2.
TEST(TextureSource, DefaultsAndOrderOfParameters) {
  const CompileResult r = compileTextureSource("page 2\n blur_h to=3 from=1\n", "t.txt");
  ASSERT_TRUE(r.errors.empty());
  TextureProgram program;
  ASSERT_EQ(readTextureProgram(r.bytes.data(), r.bytes.size(), program), "");
  EXPECT_EQ(program[2].count, 1);
  EXPECT_EQ(program[2].codes[0], 37);
  EXPECT_EQ(program[2].params[0][0], 1);
  EXPECT_EQ(program[2].params[0][1], 3);
  EXPECT_EQ(program[2].params[0][2], 2) << "default radius";
}

TEST(TextureSource, WhiteCompilesToTheSharedLayout) {
  const std::string path = sourceDir() + "/data/data/white.tex.txt";
  // The full path is passed as the file name, so any error would name that path.
  const CompileResult r = compileTextureSource(readFile(path), path);
  ASSERT_TRUE(r.errors.empty());
  EXPECT_EQ(r.bytes.size(), 22020u);
  EXPECT_EQ(r.bytes, whiteDescription());
}

// Every texture source of the production compiles and generates through the archive.
TEST(TextureSource, ProductionTexturesRoundTripThroughTheLoader) {
  std::vector<std::pair<std::string, std::vector<unsigned char>>> files;
  for (const auto& entry : std::filesystem::directory_iterator(sourceDir() + "/data/data")) {
    const std::string file = entry.path().filename().string();
    // Only names ending in the eight characters .tex.txt are compiled.
    if (file.size() < 8 || file.compare(file.size() - 8, 8, ".tex.txt") != 0) continue;
    const CompileResult r = compileTextureSource(readFile(entry.path()), file);
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    // The archive name drops '.txt', so white.tex.txt is stored as data\white.tex.
    files.push_back({"data\\" + file.substr(0, file.size() - 4), r.bytes});
  }
  // At least ten files must be found, so a wrong or empty directory cannot pass with nothing
  // checked.
  ASSERT_GE(files.size(), 10u);
  openTestPak(files);
  for (const auto& f : files) {
    Texture texture;
    // Each description is read back through the archive and generated at 256 x 256 into newly
    // allocated pixels, which must hold 256 * 256 * 4 = 262144 bytes.
    TextureGenerator::instance().generate(texture, f.first.c_str(), 256, 256, true);
    EXPECT_EQ(texture.pixels().size(), 256u * 256 * 4) << f.first;
  }
}

}  // namespace
