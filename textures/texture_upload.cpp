// Texture upload and deletion.
#include "textures/texture_upload.h"

#include <GL/gl.h>
#include <GL/glu.h>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

void uploadTexture(const Texture& texture, bool repeat) {
  glBindTexture(GL_TEXTURE_2D, texture.glName());
  // Chosen per upload, so the same texture can be uploaded again with the other wrap mode.
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // mipmaps are built, but the minification filter does not use them
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // The parameters are still set on the bound name when there are no pixels; only the upload is
  // skipped.
  if (texture.pixels().empty()) return;
  // gluBuild2DMipmaps rescales sides that are not powers of two before building the levels.
  gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, texture.width(), texture.height(), GL_RGBA,
                    GL_UNSIGNED_BYTE, texture.pixels().data());
}

void deleteTextures(const std::vector<unsigned>& glNames) {
  // An empty list returns before any OpenGL call.
  if (glNames.empty()) return;
  glDeleteTextures(GLsizei(glNames.size()), glNames.data());
}
