// The window and OpenGL context over SDL2: a window of any size with an OpenGL compatibility
// context (depth 16, stencil 8, double buffer), full screen on request (on the desktop's own
// mode, never changing it) and resizable, and the window's messages mapped onto the events the
// engine knows.
#pragma once

#include <string>

namespace platform {

enum class WindowEvent { None, Close, Escape, OtherKey, Resize, Activate, Deactivate, Quit };

struct WindowMessage {
  WindowEvent event = WindowEvent::None;
  int width = 0, height = 0;  // for Resize: the new drawable size in pixels
};

struct WindowSettings {
  int width = 640;   // windowed or hidden: the size; full screen takes the desktop's size
  int height = 480;
  bool fullScreen = true;
  bool resizable = false;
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
// The window's drawable size in pixels.
void drawableSize(int& width, int& height);
void* glProcAddress(const char* name);
void showCursor(bool show);

}  // namespace platform
