// The karaoke layout's character advances and lead-in fit the face the 2D scene draws text with.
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

TEST(KaraokeFontTest, EveryGlyphsInkStartsWithinTheLeadIn) {
  std::vector<platform::GlyphBitmap> glyphs;
  ASSERT_EQ(platform::renderBitmapFont("Arial", 42, true, 32, 96, glyphs), "");
  for (int c = 33; c < 128; ++c) {
    const platform::GlyphBitmap& g = glyphs[std::size_t(c - 32)];
    const int stride = (g.width + 7) / 8;
    int first = g.width;
    for (int y = 0; y < g.rows; ++y)
      for (int x = 0; x < first; ++x)
        if (g.bits[std::size_t(y * stride + x / 8)] & (0x80 >> (x % 8))) first = x;
    // The pixel column's centre, from the pen position.
    EXPECT_LT(first - g.originX + 0.5, kKaraokeLeadInPixels) << "character " << c;
  }
}
