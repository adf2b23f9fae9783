// The window and OpenGL context over SDL2: a 640 x 480 (or any size) window with an OpenGL
// compatibility context (depth 16, stencil 8, double buffer), full screen on request, and the
// window's messages mapped onto the events the engine knows.
#pragma once

#include <string>

namespace platform {

enum class WindowEvent { None, Close, Escape, OtherKey, Resize, Activate, Deactivate, Quit };

struct WindowMessage {
  WindowEvent event = WindowEvent::None;
  int width = 0, height = 0;  // for Resize
};

struct WindowSettings {
  int width = 640;
  int height = 480;
  bool fullScreen = true;
  bool hidden = false;  // no window on screen at all (capture, tests)
  std::string caption = "TAVO by Morvale";
};

// Creates the window and makes its context current (FullScreen: the full-screen mode was
// refused and nothing was created; the caller may retry windowed).
enum class CreateFailure { None, FullScreen, Window, Context };
CreateFailure createWindow(WindowSettings& settings);
// Asks the Yes/No question with a message box; without a display to ask on the answer is Yes.
bool askYesNo(const char* caption, const char* text);
bool hasDisplay();
void destroyWindow();
// Takes at most one pending message.
WindowMessage pollMessage();
void swapBuffers();
void* glProcAddress(const char* name);
void showCursor(bool show);

}  // namespace platform
