// Frame-buffer copies into textures.
#include "textures/screen_grab.h"

#include <GL/gl.h>

void copyFrameBufferToTexture(unsigned glName, int x, int y, int width, int height, bool reuse) {
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_ALPHA_TEST);
  glBindTexture(GL_TEXTURE_2D, glName);
  if (reuse)
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
  else
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, x, y, width, height, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
