// The one window's OpenGL side: the process-wide quit flag, the viewport size that the 2D and
// 3D passes read, the initial OpenGL state and the start-up extension check (multitexture with
// at least two units; the capabilities themselves live in render/gl_capabilities.h). Creating
// the window itself is the shell's job (app/gl_window.h).
#pragma once

#include <GL/gl.h>

namespace GLWindow {

using ProcAddressFunction = void* (*)(const char* name);

bool quit();
void setQuit(bool quit);
bool isActive();
void setActive(bool active);

// Records the size and sets glViewport(0, 0, width, height).
void resize(int width, int height);
float viewportWidth();
float viewportHeight();

void setInitialState();
// Detects the render capabilities; fatal "Multitexture support needed!" with fewer than two
// texture units.
void checkExtensions(ProcAddressFunction procAddress);

}  // namespace GLWindow
