// Bitmap glyphs of a system font: fontconfig resolves the face, FreeType renders each
// character as a one-bit bitmap, as the old bitmap-font call of the window system did.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct GlyphBitmap {
  int width = 0, rows = 0;
  int originX = 0, originY = 0;  // from the bitmap's lower-left corner to the pen position
  int advance = 0;               // pixels the pen moves right after the glyph
  std::vector<unsigned char> bits;  // rows bottom-up, most significant bit first, byte-aligned rows
};

// Renders characters first..first+count-1 of `family` (bold when asked) at a character height
// of `pixelHeight`. Returns "" on success, else what went wrong.
std::string renderBitmapFont(const char* family, int pixelHeight, bool bold, int first, int count,
                             std::vector<GlyphBitmap>& glyphs);

}  // namespace platform
