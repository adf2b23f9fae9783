// The window's OpenGL state: quit flag, viewport, initial state and the extension check.
#include "render/gl_window.h"

#include "core/report.h"
#include "render/gl_capabilities.h"

namespace GLWindow {
namespace {

struct State {
  bool quit = false;
  // Until the first resize the viewport size reads as 0 by 0.
  bool active = true;
  int width = 0, height = 0;
};

State state;

}  // namespace

bool quit() { return state.quit; }
void setQuit(bool q) { state.quit = q; }
bool isActive() { return state.active; }
void setActive(bool a) { state.active = a; }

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
  glDepthFunc(GL_LEQUAL);
  glPointSize(3.0f);
  glDisable(GL_COLOR_MATERIAL);
}

void checkExtensions(ProcAddressFunction procAddress) {
  GLCapabilities::detect(procAddress);
  // This one check also covers a missing multitexture extension, since detect then reports a
  // single unit.
  if (GLCapabilities::textureUnits() < 2) reportError("Multitexture support needed!");
}

}  // namespace GLWindow
