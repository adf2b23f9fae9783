// The window and OpenGL context over SDL2.
#include "platform/window.h"

#include <SDL.h>

#include <cstring>

namespace platform {
namespace {

// The one window and its OpenGL context, shared by every function in this file; both are null when
// no window exists, and destroyWindow puts them back to null.
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;

bool initVideo() {
  // Video may already be initialised, for example by hasDisplay before createWindow, and is then
  // not initialised a second time.
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

// SDL applies these attributes when the window and context are created, so createWindow calls this
// before SDL_CreateWindow.
void setContextAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Events not listed here, such as key releases or mouse events, come back as WindowEvent::None
// with a zero size.
WindowMessage translate(const SDL_Event& e) {
  WindowMessage m;
  switch (e.type) {
    case SDL_QUIT:
      m.event = WindowEvent::Quit;
      break;
    case SDL_KEYDOWN:
      m.event = e.key.keysym.sym == SDLK_ESCAPE ? WindowEvent::Escape : WindowEvent::OtherKey;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          m.event = WindowEvent::Close;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          m.event = WindowEvent::Resize;
          // The new size is read from the window's drawable in pixels, not from the event's own
          // size fields.
          drawableSize(m.width, m.height);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          m.event = WindowEvent::Activate;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          m.event = WindowEvent::Deactivate;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return m;
}

}  // namespace

bool hasDisplay() {
  if (!initVideo()) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  // The offscreen and dummy drivers have no screen to show anything on, so they count as no
  // display.
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

bool askYesNo(const char* caption, const char* text) {
  // With no display the question cannot be shown, so the answer is Yes.
  if (!hasDisplay()) return true;
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
  };
  const SDL_MessageBoxData box = {SDL_MESSAGEBOX_WARNING, nullptr, caption, text, 2, buttons, nullptr};
  int answer = 0;
  // A message box that fails to appear also answers Yes; only the Yes button, with id 1, gives a
  // Yes otherwise.
  if (SDL_ShowMessageBox(&box, &answer) != 0) return true;
  return answer == 1;
}

CreateFailure createWindow(WindowSettings& settings) {
  if (!initVideo()) return CreateFailure::Window;
  setContextAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (settings.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  int width = settings.width, height = settings.height;
  // Created at the desktop's size from the start: without a window manager to grow it, an X
  // window made small and then declared full screen stays small while SDL reports it large.
  SDL_DisplayMode desktop;
  // If the desktop mode cannot be read, the size from the settings is used even for full screen.
  if (settings.fullScreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    width = desktop.w;
    height = desktop.h;
  }
  window = SDL_CreateWindow(settings.caption.c_str(), 0, 0, width, height, flags);
  // Only a failed full-screen window reports FullScreen, so the caller can tell when it may retry
  // windowed.
  if (!window && settings.fullScreen) return CreateFailure::FullScreen;
  if (!window) return CreateFailure::Window;
  context = SDL_GL_CreateContext(window);
  if (!context) {
    // The window is destroyed so that a failed call leaves neither global set.
    destroyWindow();
    return CreateFailure::Context;
  }
  SDL_GL_MakeCurrent(window, context);
  // Hidden windows swap without waiting for the display's refresh; visible ones wait for one
  // refresh per swap.
  SDL_GL_SetSwapInterval(settings.hidden ? 0 : 1);
  if (!settings.hidden) SDL_RaiseWindow(window);
  return CreateFailure::None;
}

void destroyWindow() {
  if (context) SDL_GL_DeleteContext(context);
  context = nullptr;
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
}

WindowMessage pollMessage() {
  SDL_Event e;
  // A None message also comes from events that translate ignores, so None does not by itself mean
  // the queue is empty.
  if (!SDL_PollEvent(&e)) return {};
  return translate(e);
}

void swapBuffers() {
  if (window) SDL_GL_SwapWindow(window);
}

void drawableSize(int& width, int& height) {
  // Both are 0 while no window exists.
  width = height = 0;
  if (window) SDL_GL_GetDrawableSize(window, &width, &height);
}

void* glProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

void showCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace platform
