// Creating and destroying the window through the platform layer, and its messages.
#include "app/gl_window.h"
#include "core/report.h"
#include "platform/window.h"

namespace GLWindow {
namespace {

void startContext(int width, int height) {
  resize(width, height);
  setInitialState();
  checkExtensions(platform::glProcAddress);
}

bool fullScreen = false;

}  // namespace

void create(int width, int height, int /*bits: always 32-bit RGBA*/, int /*refresh*/, bool wantFullScreen) {
  platform::WindowSettings settings;
  settings.width = width;
  settings.height = height;
  settings.fullScreen = wantFullScreen;
  platform::CreateFailure failure = platform::createWindow(settings);
  if (failure == platform::CreateFailure::FullScreen) {
    if (!platform::askYesNo("TAVO by Morvale",
                            "The requested fullscreen mode is not supported by\nyour video card. Use windowed mode instead?"))
      reportError("Oh, shut up!");
    settings.fullScreen = false;
    failure = platform::createWindow(settings);
  }
  if (failure == platform::CreateFailure::Context) reportError("Can't create GL rendering context");
  if (failure != platform::CreateFailure::None) reportError("Window creation error");
  fullScreen = settings.fullScreen;
  if (fullScreen) platform::showCursor(false);
  startContext(width, height);
}

void createHidden(int width, int height) {
  platform::WindowSettings settings;
  settings.width = width;
  settings.height = height;
  settings.fullScreen = false;
  settings.hidden = true;
  if (platform::createWindow(settings) != platform::CreateFailure::None) reportError("Window creation error");
  startContext(width, height);
}

void handleOneMessage() {
  const platform::WindowMessage m = platform::pollMessage();
  switch (m.event) {
    case platform::WindowEvent::Quit:
    case platform::WindowEvent::Close:
    case platform::WindowEvent::Escape:
      setQuit(true);
      break;
    case platform::WindowEvent::Resize:
      resize(m.width, m.height);
      break;
    case platform::WindowEvent::Activate:
      setActive(true);
      break;
    case platform::WindowEvent::Deactivate:
      setActive(false);
      break;
    default:
      break;
  }
}

void swap() {
  glFinish();
  platform::swapBuffers();
}

void destroy() {
  if (fullScreen) platform::showCursor(true);
  platform::destroyWindow();
}

}  // namespace GLWindow
