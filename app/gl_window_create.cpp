// Creating and destroying the window through the platform layer, and its messages.
#include "app/gl_window.h"
#include "app/picture_frame.h"
#include "core/picture_fit.h"
#include "core/report.h"
#include "platform/window.h"

namespace GLWindow {
namespace {

void startContext(int width, int height) {
  resize(width, height);
  setInitialState();
  checkExtensions(platform::glProcAddress);
}

// The size the picture is drawn at in a window of this size: the largest 4:3 picture it holds.
// This is where a machine that cannot keep the frame rate at the screen's size would instead
// draw at 640 x 480 and let the picture frame scale it up (the frame-rate adaptation decides).
PictureRect pictureSizeFor(int windowWidth, int windowHeight) { return fitPicture(windowWidth, windowHeight); }

// On a display the picture is drawn off screen and shown scaled, centred between black bars;
// where the driver cannot, it fills the window.
void startPicture() {
  int windowWidth = 0, windowHeight = 0;
  platform::drawableSize(windowWidth, windowHeight);
  const PictureRect picture = pictureSizeFor(windowWidth, windowHeight);
  startContext(picture.width, picture.height);
  if (PictureFrame::open(picture.width, picture.height, platform::glProcAddress))
    PictureFrame::setWindowSize(windowWidth, windowHeight);
  else
    resize(windowWidth, windowHeight);
}

bool fullScreen = false;

}  // namespace

void create(int width, int height, int /*bits: always 32-bit RGBA*/, int /*refresh*/, bool wantFullScreen) {
  // Without a display nothing is shown: the picture is drawn at the requested size, so the
  // headless player's frame times are those of that size.
  const bool display = platform::hasDisplay();
  platform::WindowSettings settings;
  settings.width = width;
  settings.height = height;
  settings.fullScreen = wantFullScreen && display;
  settings.resizable = display;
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
  if (display) startPicture();
  else startContext(width, height);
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
      // The picture keeps its size; only its place in the window follows.
      if (PictureFrame::isOpen()) PictureFrame::setWindowSize(m.width, m.height);
      else resize(m.width, m.height);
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
  if (PictureFrame::isOpen()) PictureFrame::present();
  glFinish();
  platform::swapBuffers();
}

void destroy() {
  PictureFrame::close();
  if (fullScreen) platform::showCursor(true);
  platform::destroyWindow();
}

}  // namespace GLWindow
