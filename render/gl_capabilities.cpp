// Extension detection for the 3D drawing.
#include "render/gl_capabilities.h"

#include <cstring>

#ifndef GL_MAX_TEXTURE_UNITS_ARB
#define GL_MAX_TEXTURE_UNITS_ARB 0x84E2
#endif
#ifndef GL_TEXTURE0_ARB
#define GL_TEXTURE0_ARB 0x84C0
#endif

namespace GLCapabilities {
namespace {

// Defaults: no multitexture, one texture unit, no separate specular and null entry points.
struct State {
  bool multitexture = false;
  int textureUnits = 1;
  bool separateSpecular = false;
  TextureUnitFunction activeTexture = nullptr;
  TextureUnitFunction clientActiveTexture = nullptr;
};

State state;

// Whole words only: one extension name can be the prefix of another.
bool hasExtension(const char* extensions, const char* name) {
  const std::size_t length = std::strlen(name);
  for (const char* p = std::strstr(extensions, name); p; p = std::strstr(p + length, name)) {
    // For example, with "GL_ARB_multitexture_x GL_ARB_multitexture" the first match is followed by
    // '_' and is skipped, and the search goes on from its end to find the second.
    const bool starts = p == extensions || p[-1] == ' ';
    const bool ends = p[length] == ' ' || p[length] == '\0';
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

void detect(ProcAddressFunction procAddress) {
  // Reset first, so that a second detect, such as on a new context, keeps nothing from the last
  // one.
  state = State();
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  // With no extension string nothing is found, and the defaults stay.
  if (!extensions) extensions = "";
  if (hasExtension(extensions, "GL_ARB_multitexture")) {
    state.activeTexture = reinterpret_cast<TextureUnitFunction>(procAddress("glActiveTextureARB"));
    state.clientActiveTexture = reinterpret_cast<TextureUnitFunction>(procAddress("glClientActiveTextureARB"));
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    // The driver's unit count is used only when both entry points were found; otherwise one unit
    // is reported.
    state.multitexture = state.activeTexture && state.clientActiveTexture;
    state.textureUnits = state.multitexture ? units : 1;
  }
  state.separateSpecular = hasExtension(extensions, "GL_EXT_separate_specular_color");
}

bool multitexture() { return state.multitexture; }
int textureUnits() { return state.textureUnits; }
bool separateSpecular() { return state.separateSpecular; }
TextureUnitFunction activeTexture() { return state.activeTexture; }
TextureUnitFunction clientActiveTexture() { return state.clientActiveTexture; }

void selectTextureUnit(int unit) {
  state.activeTexture(GLenum(GL_TEXTURE0_ARB + unit));
  state.clientActiveTexture(GLenum(GL_TEXTURE0_ARB + unit));
}

}  // namespace GLCapabilities
