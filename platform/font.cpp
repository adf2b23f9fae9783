// Bitmap glyphs through fontconfig and FreeType.
#include "platform/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform {
namespace {

// The file of the best match for the family and weight (Arial resolves to Liberation Sans).
std::string findFontFile(const char* family, bool bold) {
  // Each call builds and destroys its own fontconfig configuration, so no state lasts between
  // calls; "" means no configuration or no file in the match.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return "";
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Applies the configuration's substitutions and fills in default values before matching.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string path;
  FcChar8* file = nullptr;
  // file points into match, so it is copied into path before match is destroyed.
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return path;
}

// FreeType rows run top-down, pitch bytes apart; they are copied in reverse into bottom-up order
// with rowBytes = ceil(width / 8), so width 10 gives 2 bytes. With 12 rows and bitmap_top 10,
// originY is 2. advance.x is 26.6 fixed point: 576 >> 6 = 9 pixels.
GlyphBitmap convert(const FT_GlyphSlot slot) {
  const FT_Bitmap& bm = slot->bitmap;
  GlyphBitmap g;
  g.width = int(bm.width);
  g.rows = int(bm.rows);
  g.originX = -slot->bitmap_left;
  g.originY = int(bm.rows) - slot->bitmap_top;
  g.advance = int(slot->advance.x >> 6);
  const int rowBytes = (g.width + 7) / 8;
  g.bits.resize(std::size_t(rowBytes) * g.rows);
  for (int r = 0; r < g.rows; ++r) {
    const unsigned char* src = bm.buffer + r * bm.pitch;
    unsigned char* dst = g.bits.data() + std::size_t(g.rows - 1 - r) * rowBytes;
    for (int b = 0; b < rowBytes; ++b) dst[b] = src[b];
  }
  return g;
}

}  // namespace

// On success glyphs holds count entries; a character FreeType cannot load stays an empty glyph of
// zero size. When no font file is found or FreeType fails to start, glyphs is left untouched.
std::string renderBitmapFont(const char* family, int pixelHeight, bool bold, int first, int count,
                             std::vector<GlyphBitmap>& glyphs) {
  const std::string file = findFontFile(family, bold);
  if (file.empty()) return std::string("no font found for ") + family;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library)) return "FreeType could not start";
  FT_Face face = nullptr;
  std::string error;
  if (FT_New_Face(library, file.c_str(), 0, &face)) {
    error = "cannot open font " + file;
  } else {
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelHeight));
    glyphs.assign(std::size_t(count), GlyphBitmap{});
    for (int i = 0; i < count; ++i) {
      // The mono target with the monochrome flag renders one bit per pixel, the layout convert
      // copies.
      if (FT_Load_Char(face, FT_ULong(first + i), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) continue;
      glyphs[std::size_t(i)] = convert(face->glyph);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return error;
}

}  // namespace platform
