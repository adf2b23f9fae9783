// The loading screen and the bitmap font.
#include "app/loading_screen.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "app/gl_window.h"
#include "core/picture_fit.h"
#include "core/report.h"
#include "platform/font.h"

namespace {

// The text is 42 pixels high in a 480-line picture and keeps that share of any picture's height.
int fontPixelHeight() { return int(std::lround(42.0 * GLWindow::viewportHeight() / kDesignHeight)); }

// One display list per character that draws its bitmap at the raster position and advances it.
std::uint32_t buildFontLists() {
  // Reserves kFontCharCount consecutive list names before any glyph is rendered; base is the first
  // of them.
  const GLuint base = glGenLists(kFontCharCount);
  std::vector<platform::GlyphBitmap> glyphs;
  const std::string error =
      platform::renderBitmapFont("Arial", fontPixelHeight(), true, kFontFirstChar, kFontCharCount, glyphs);
  if (!error.empty()) reportError("Cannot load the font Arial: %s", error.c_str());
  // The current unpack alignment is saved here and restored after the loop.
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  // With alignment 1, GL takes each bitmap row as starting on the next byte, with no padding to
  // four bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int i = 0; i < kFontCharCount; ++i) {
    const platform::GlyphBitmap& g = glyphs[std::size_t(i)];
    glNewList(base + GLuint(i), GL_COMPILE);
    glBitmap(g.width, g.rows, float(g.originX), float(g.originY), float(g.advance), 0.0f,
             g.bits.empty() ? nullptr : g.bits.data());
    glEndList();
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  return base;
}

struct ScreenLine {
  float x, y;
  const char* text;
};

// Each line starts at a raster position taken through the current matrices; the x values stagger
// the lines.
constexpr ScreenLine kLines[] = {
    {-0.9f, 0.7f, "Yes, we're really *that* old"}, {-0.7f, 0.5f, "...but still not serious"},
    {-0.9f, 0.2f, "Excuse us for lame models"},    {-0.7f, 0.0f, "...still very unfinished"},
    {-0.7f, -0.5f, "...Wait...Doing stuff..."},    {-0.52f, -0.7f, "Expect nothing!"},
};

void drawScreen(std::uint32_t base) {
  glClearColor(0, 0, 0, 0);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glDisable(GL_STENCIL_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glDisable(GL_TEXTURE_2D);
  // With depth writes off and the test set to ALWAYS, the text shows whatever the depth buffer
  // holds.
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_ALWAYS);
  glColor3f(1, 1, 1);
  // Saving the list bit lets glPopAttrib restore the list base afterwards.
  glPushAttrib(GL_LIST_BIT);
  // Offsetting by the first code makes each character byte call its own list. With first code 32,
  // 'A' (65) calls base + 33.
  glListBase(base - kFontFirstChar);
  for (const ScreenLine& line : kLines) {
    glRasterPos2f(line.x, line.y);
    glCallLists(GLsizei(std::strlen(line.text)), GL_UNSIGNED_BYTE, line.text);
  }
  glPopAttrib();
}

}  // namespace

std::uint32_t showLoadingScreen() {
  const std::uint32_t base = buildFontLists();
  // Drawing and swapping twice puts the screen into both buffers, so either buffer shown during
  // loading holds it.
  for (int buffer = 0; buffer < 2; ++buffer) {
    drawScreen(base);
    GLWindow::swap();
  }
  return base;
}
