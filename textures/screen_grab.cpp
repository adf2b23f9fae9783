// Frame-buffer copies into textures.
#include "textures/screen_grab.h"

#include <GL/gl.h>

namespace {

// Reads the size of level 0 of whatever texture is bound to GL_TEXTURE_2D, so it must run after
// the bind.
bool levelZeroIs(int width, int height) {
  GLint w = 0, h = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  return w == width && h == height;
}

}  // namespace

void copyFrameBufferToTexture(unsigned glName, int x, int y, int width, int height, bool reuse) {
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_ALPHA_TEST);
  glBindTexture(GL_TEXTURE_2D, glName);
  // A sub-image copy writes into the existing level 0 and needs it at exactly this size; otherwise
  // level 0 is defined anew.
  if (reuse && levelZeroIs(width, height))
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
  else
    glCopyTexImage2D(GL_TEXTURE_2D, 0, reuse ? GL_RGBA : GL_RGB, x, y, width, height, 0);
  // The wrap, filter and environment settings are applied after every copy, whichever branch ran.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
