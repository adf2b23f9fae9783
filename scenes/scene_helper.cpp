// The 2D scene.
#include "scenes/scene_helper.h"

#include <GL/gl.h>

#include <cstring>

#include "core/crt_random.h"
#include "core/float_convert.h"
#include "core/report.h"
#include "render/gl_window.h"
#include "scenes/function_signatures.h"
#include "textures/texture_manager.h"

namespace {

// Arguments converted as the C cast does, but defined for any value a project file holds.
int argInt(const void* const* args, int index) { return truncToInt(argFloat(args, index)); }

void begin2D() {
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_ALWAYS);
}

void end2D() {
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
}

// Normal transparency below 1, additive below 2, darkening (multiply by 1 - colour) above.
void setBlendMode(float mode) {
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
  const float k = -1 + 2 * karaoke;
  glColor4f(1, 0.4f, 0.4f, 1);
  glStencilFunc(GL_EQUAL, 1, 1);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  drawQuad(-1, -0.5f, -1, 0, k, 0, k, -0.5f);
  glDisable(GL_STENCIL_TEST);
}

}  // namespace

SceneHelper::SceneHelper() : Scene("SceneHelper") {
  registerFunctions(*this, kSceneHelperFunctions,
                    {drawBitmap, fadeScreen, setViewport, setViewportPixels, grabBuffer, clearBuffers, drawWindowsFont});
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
  const int roll = random.next() % 100;
  if (!(randomPercentage > roll * 0.01f)) return texture;
  const int frame = random.next() % range;
  return texture < 0 ? texture : texture + frame;
}

void drawBitmap(Scene&, float, const void* const* args) {
  const int texture = pickBitmap(argText(args, 0), argFloat(args, 5), argFloat(args, 6));
  drawBitmapTexture(texture, argFloat(args, 1), argFloat(args, 2), argFloat(args, 3), argFloat(args, 4),
                    argFloat(args, 7), argFloat(args, 8));
}

void drawBitmapTexture(int texture, float x, float y, float w, float h, float opacity, float mode) {
  begin2D();
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture < 0 ? 0 : GLuint(texture));
  glColor4f(1, 1, 1, opacity);
  setBlendMode(mode);
  if (mode >= 2) glColor4f(opacity, opacity, opacity, 1);
  glBegin(GL_POLYGON);
  glTexCoord2f(0, 1);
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

void grabBuffer(Scene&, float, const void* const* args) {
  TextureManager::instance().grab(argText(args, 0), argInt(args, 1), argInt(args, 2), argInt(args, 3),
                                  argInt(args, 4), argInt(args, 5) >= 1);
}

void fadeScreen(Scene&, float, const void* const* args) {
  const float opacity = argFloat(args, 3);
  if (opacity <= 0) return;
  setBlendMode(float(argInt(args, 4)));
  begin2D();
  glDisable(GL_TEXTURE_2D);
  glColor4f(argFloat(args, 0), argFloat(args, 1), argFloat(args, 2), opacity);
  drawQuad(-1, -1, -1, 1, 1, 1, 1, -1);
  end2D();
}

void setViewport(Scene&, float, const void* const* args) {
  const float w = GLWindow::viewportWidth(), h = GLWindow::viewportHeight();
  glViewport(truncToInt(w * (argFloat(args, 0) + 1) * 0.5f), truncToInt(h * (argFloat(args, 1) + 1) * 0.5f),
             truncToInt(w * argFloat(args, 2) * 0.5f), truncToInt(h * argFloat(args, 3) * 0.5f));
}

void setViewportPixels(Scene&, float, const void* const* args) {
  glViewport(argInt(args, 0), argInt(args, 1), argInt(args, 2), argInt(args, 3));
}

void clearBuffers(Scene&, float, const void* const* args) {
  const int mask = argInt(args, 0);
  glClearColor(0, 0, 0, 0);
  glClearStencil(0);
  GLbitfield bits = 0;
  if (mask & 1) bits |= GL_COLOR_BUFFER_BIT;
  if (mask & 2) bits |= GL_DEPTH_BUFFER_BIT;
  if (mask & 4) bits |= GL_STENCIL_BUFFER_BIT;
  glClear(bits);
}

void drawWindowsFont(Scene& scene, float, const void* const* args) {
  const auto& helper = static_cast<const SceneHelper&>(scene);
  if (helper.fontBase() == -1) reportError("Load font with loadWindowsFont");
  const char* text = argText(args, 0);
  const float karaoke = argFloat(args, 7);
  if (karaoke >= 0) {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  begin2D();
  glDisable(GL_TEXTURE_2D);
  glColor4f(argFloat(args, 3), argFloat(args, 4), argFloat(args, 5), argFloat(args, 6));
  glRasterPos2f(argFloat(args, 1), argFloat(args, 2));
  glPushAttrib(GL_LIST_BIT);
  glListBase(GLuint(helper.fontBase() - 32));
  glCallLists(GLsizei(std::strlen(text)), GL_UNSIGNED_BYTE, text);
  glPopAttrib();
  end2D();
  if (karaoke >= 0) drawKaraokeBand(karaoke);
}
