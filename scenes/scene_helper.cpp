// The 2D scene.
#include "scenes/scene_helper.h"

#include <GL/gl.h>

#include <cstring>

#include "core/crt_random.h"
#include "core/float_convert.h"
#include "core/picture_fit.h"
#include "core/report.h"
#include "scenes/function_table.h"
#include "textures/texture_manager.h"

namespace {

// Depth writes are switched off and every fragment passes the depth test, so 2D drawing lies over
// the 3D picture without changing the depth buffer.
void begin2D() {
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_ALWAYS);
}

void end2D() {
  // Only the depth state is put back; culling, lighting and texture generation stay off until
  // other code enables them.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
}

// Normal transparency below 1, additive below 2, darkening (multiply by 1 - colour) above.
void setBlendMode(float mode) {
  // Worked cases: mode 0.5 is normal, 1.5 is additive and 2 or more is darkening.
  if (mode < 1) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  else if (mode < 2) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  else glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
}

void drawQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
  glBegin(GL_POLYGON);
  glVertex2f(x0, y0);
  glVertex2f(x1, y1);
  glVertex2f(x2, y2);
  glVertex2f(x3, y3);
  glEnd();
}

// Karaoke highlight: the text pixels marked in the stencil left of k inside the fixed band
// y -0.5..0 turn light red.
void drawKaraokeBand(float karaoke) {
  // Maps karaoke 0..1 to x -1..1: 0.25 gives k = -0.5, so the left quarter of the band is lit.
  const float k = -1 + 2 * karaoke;
  glColor4f(1, 0.4f, 0.4f, 1);
  // Only pixels that the text marked with 1 pass; the stencil itself is left unchanged.
  glStencilFunc(GL_EQUAL, 1, 1);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  drawQuad(-1, -0.5f, -1, 0, k, 0, k, -0.5f);
  // The stencil test is switched off afterwards, so later drawing is not masked by the text.
  glDisable(GL_STENCIL_TEST);
}

// Pixel arguments are pixels of the 640 x 480 picture the production is made for; a larger
// picture scales them with itself.
float designPixelScale(const SceneCall& call) { return pictureScale(call.frame.viewportHeight); }

}  // namespace

SceneHelper::SceneHelper() : Scene("SceneHelper") {
  registerFunctions(*this, sceneHelperFunctions());
  // The grab target exists before the first grab.
  TextureManager::instance().load("data\\grabbed", false);
}

void SceneHelper::setFont(const char* name, std::int32_t displayListBase) {
  fontName_ = name ? name : "";
  fontBase_ = displayListBase;
}

// The texture to show: the named one, or with randomRange >= 1 and a chance of
// randomPercentage one of the randomRange textures registered one after another from it.
// A missing texture stays missing: its -1 plus a frame number would name an unrelated texture.
int pickBitmap(const char* name, float randomRange, float randomPercentage) {
  const int texture = TextureManager::instance().get(name, true);
  const int range = truncToInt(randomRange);
  if (range < 1) return texture;
  CrtRandom& random = sharedRandom();
  // roll lies in 0..99, and randomPercentage is a fraction: 0.3 picks a frame for rolls 0..29,
  // that is 30 times in 100.
  const int roll = random.next() % 100;
  if (!(randomPercentage > roll * 0.01f)) return texture;
  // The second draw happens only when the first one passes. With texture 10 and range 4, the
  // result is 10, 11, 12 or 13.
  const int frame = random.next() % range;
  return texture < 0 ? texture : texture + frame;
}

void drawBitmap(Scene&, const SceneCall& call) {
  const Arguments& a = call.args;
  // The pick runs before the draw check, so the shared generator advances the same way whether or
  // not the frame is drawn.
  const int texture = pickBitmap(a.text("bitmapName"), a.number("randomRange"), a.number("randomPercentage"));
  if (!call.frame.draw) return;
  drawBitmapTexture(texture, a.number("x"), a.number("y"), a.number("width"), a.number("height"), a.number("opacity"),
                    a.number("mode"));
}

void drawBitmapTexture(int texture, float x, float y, float w, float h, float opacity, float mode) {
  begin2D();
  glEnable(GL_TEXTURE_2D);
  // A missing texture binds 0, the default texture, in place of -1.
  glBindTexture(GL_TEXTURE_2D, texture < 0 ? 0 : GLuint(texture));
  glColor4f(1, 1, 1, opacity);
  setBlendMode(mode);
  // Darkening ignores alpha, so opacity goes into the grey colour: the destination keeps 1 - texel
  // times opacity.
  if (mode >= 2) glColor4f(opacity, opacity, opacity, 1);
  glBegin(GL_POLYGON);
  glTexCoord2f(0, 1);
  // The y argument points downwards, so it is negated; texture row 1 goes at the top edge.
  glVertex2f(x, -y);
  glTexCoord2f(1, 1);
  glVertex2f(x + w, -y);
  glTexCoord2f(1, 0);
  glVertex2f(x + w, -y - h);
  glTexCoord2f(0, 0);
  glVertex2f(x, -y - h);
  glEnd();
  end2D();
}

void grabBuffer(Scene&, const SceneCall& call) {
  const Arguments& a = call.args;
  TextureManager::instance().grab(a.text("name"), a.integer("left"), a.integer("top"), a.integer("width"),
                                  a.integer("height"), a.integer("useAlpha") >= 1, designPixelScale(call));
}

void fadeScreen(Scene&, const SceneCall& call) {
  const Arguments& a = call.args;
  const float opacity = a.number("opacity");
  if (opacity <= 0 || !call.frame.draw) return;
  // The mode is an integer here, so only whole modes reach setBlendMode.
  setBlendMode(float(a.integer("mode")));
  begin2D();
  glDisable(GL_TEXTURE_2D);
  glColor4f(a.number("red"), a.number("green"), a.number("blue"), opacity);
  drawQuad(-1, -1, -1, 1, 1, 1, 1, -1);
  end2D();
}

void setViewport(Scene&, const SceneCall& call) {
  const Arguments& a = call.args;
  const float w = float(call.frame.viewportWidth), h = float(call.frame.viewportHeight);
  // Device coordinates become pixels: with width 640, left 0 gives x 320 and width 2 gives all 640
  // pixels.
  glViewport(truncToInt(w * (a.number("left") + 1) * 0.5f), truncToInt(h * (a.number("bottom") + 1) * 0.5f),
             truncToInt(w * a.number("width") * 0.5f), truncToInt(h * a.number("height") * 0.5f));
}

void setViewportPixels(Scene&, const SceneCall& call) {
  const Arguments& a = call.args;
  const float scale = designPixelScale(call);
  const auto scaled = [&](const char* name) { return truncToInt(float(a.integer(name)) * scale); };
  // The values are scaled from 640 x 480 design pixels and then truncated; "top" is passed as
  // glViewport's y.
  glViewport(scaled("left"), scaled("top"), scaled("width"), scaled("height"));
}

void clearBuffers(Scene&, const SceneCall& call) {
  if (!call.frame.draw) return;
  const int mask = call.args.integer("mask");
  glClearColor(0, 0, 0, 0);
  glClearStencil(0);
  GLbitfield bits = 0;
  // Bits 1, 2 and 4 select colour, depth and stencil: mask 3 clears colour and depth, and mask 0
  // clears nothing.
  if (mask & 1) bits |= GL_COLOR_BUFFER_BIT;
  if (mask & 2) bits |= GL_DEPTH_BUFFER_BIT;
  if (mask & 4) bits |= GL_STENCIL_BUFFER_BIT;
  glClear(bits);
}

void drawWindowsFont(Scene& scene, const SceneCall& call) {
  const auto& helper = static_cast<const SceneHelper&>(scene);
  // This check comes before the draw check, so a missing font is fatal even in frames that are not
  // drawn.
  if (helper.fontBase() == -1) reportError("Load font with loadWindowsFont");
  if (!call.frame.draw) return;
  const Arguments& a = call.args;
  const char* text = a.text("text");
  const float karaoke = a.number("karaoke");
  if (karaoke >= 0) {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    // Every text pixel that is drawn writes 1 into the stencil, and drawKaraokeBand later lights
    // only those pixels.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  begin2D();
  glDisable(GL_TEXTURE_2D);
  glColor4f(a.number("red"), a.number("green"), a.number("blue"), a.number("opacity"));
  glRasterPos2f(a.number("x"), a.number("y"));
  glPushAttrib(GL_LIST_BIT);
  // Each byte c calls list fontBase - 32 + c, so the font's first list is the space character;
  // pushing the list bits restores the caller's list base afterwards.
  glListBase(GLuint(helper.fontBase() - 32));
  glCallLists(GLsizei(std::strlen(text)), GL_UNSIGNED_BYTE, text);
  glPopAttrib();
  end2D();
  if (karaoke >= 0) drawKaraokeBand(karaoke);
}
