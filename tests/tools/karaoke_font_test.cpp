// The karaoke layout's character advances are those of the face the 2D scene draws text with.
#include <gtest/gtest.h>

#include "platform/font.h"
#include "tools/karaoke_lines.h"

TEST(KaraokeFontTest, AdvancesMatchTheLoadingScreenFace) {
  std::vector<platform::GlyphBitmap> glyphs;
  ASSERT_EQ(platform::renderBitmapFont("Arial", 42, true, 32, 96, glyphs), "");
  for (int c = 32; c < 128; ++c) {
    const std::string one(1, char(c));
    EXPECT_DOUBLE_EQ(karaokeTextWidth(one, 1) * 640 / 2, glyphs[std::size_t(c - 32)].advance) << "character " << c;
  }
}
