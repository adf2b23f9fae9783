// The window's OpenGL state: quit flag, viewport, initial state and extensions.
#include "app/gl_window.h"

#include <cstring>

#include "core/report.h"

#ifndef GL_MAX_TEXTURE_UNITS_ARB
// The token from the ARB multitexture extension, defined here for headers that lack it, so the
// unit count can be queried.
#define GL_MAX_TEXTURE_UNITS_ARB 0x84E2
#endif

namespace GLWindow {
namespace {

// The one window's state, read through the accessors below. Before checkExtensions runs, it
// reports a single texture unit and null unit-switching entries.
struct State {
  bool quit = false;
  // Starts true, so frames run until a Deactivate message arrives.
  bool active = true;
  int width = 0, height = 0;
  bool multitexture = false;
  int textureUnits = 1;
  bool separateSpecular = false;
  // Stays null unless the driver lists GL_ARB_multitexture, so callers check multitexture() before
  // calling it.
  TextureUnitFunction activeTexture = nullptr;
  TextureUnitFunction clientActiveTexture = nullptr;
};

State state;

}  // namespace

bool quit() { return state.quit; }
void setQuit(bool q) { state.quit = q; }
bool isActive() { return state.active; }
void setActive(bool a) { state.active = a; }

// The stored size is what viewportWidth and viewportHeight give to each frame's context.
void resize(int width, int height) {
  state.width = width;
  state.height = height;
  glViewport(0, 0, width, height);
}

float viewportWidth() { return float(state.width); }
float viewportHeight() { return float(state.height); }

void setInitialState() {
  glDrawBuffer(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_BLEND);
  // LEQUAL lets a later pass over the same geometry, at equal depth, still draw.
  glDepthFunc(GL_LEQUAL);
  glPointSize(3.0f);
  glDisable(GL_COLOR_MATERIAL);
}

// Clears the flags first, so a second call reflects only the current context. A null extension
// string counts as empty, so strstr never gets null.
void checkExtensions(ProcAddressFunction procAddress) {
  state.multitexture = false;
  state.separateSpecular = false;
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!extensions) extensions = "";
  state.textureUnits = 1;
  if (std::strstr(extensions, "GL_ARB_multitexture")) {
    state.activeTexture = reinterpret_cast<TextureUnitFunction>(procAddress("glActiveTextureARB"));
    state.clientActiveTexture = reinterpret_cast<TextureUnitFunction>(procAddress("glClientActiveTextureARB"));
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    state.textureUnits = units;
    state.multitexture = true;
  }
  if (std::strstr(extensions, "GL_EXT_separate_specular_color")) state.separateSpecular = true;
  // The show needs at least two units, so a driver reporting one is an error.
  if (state.textureUnits < 2) reportError("Multitexture support needed!");
}

bool multitexture() { return state.multitexture; }
int textureUnits() { return state.textureUnits; }
bool separateSpecular() { return state.separateSpecular; }
TextureUnitFunction activeTexture() { return state.activeTexture; }
TextureUnitFunction clientActiveTexture() { return state.clientActiveTexture; }

}  // namespace GLWindow
