// The off-screen picture and its letterboxed copy into the window.
#include "app/picture_frame.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "core/picture_fit.h"

namespace PictureFrame {
namespace {

// Framebuffer-object functions fetched at run time. All ten are set only after fetchEntries
// succeeds.
struct Entries {
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
  PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
};

// A framebuffer name of 0 means closed, as isOpen tests. The window size comes from setWindowSize
// and is used only by present.
struct State {
  Entries gl;
  GLuint framebuffer = 0;
  GLuint colour = 0, depthStencil = 0;  // renderbuffers
  int pictureWidth = 0, pictureHeight = 0;
  int windowWidth = 0, windowHeight = 0;
};

State state;

// Casts the looked-up address to the entry's own pointer type; null means the driver lacks that
// function.
template <typename T>
bool fetch(T& entry, const char* name, GLWindow::ProcAddressFunction procAddress) {
  entry = reinterpret_cast<T>(procAddress(name));
  return entry != nullptr;
}

bool fetchEntries(Entries& e, GLWindow::ProcAddressFunction p) {
  // The && chain stops at the first missing function, leaving every later entry null, and returns
  // false.
  return fetch(e.genFramebuffers, "glGenFramebuffers", p) && fetch(e.deleteFramebuffers, "glDeleteFramebuffers", p) &&
         fetch(e.bindFramebuffer, "glBindFramebuffer", p) &&
         fetch(e.framebufferRenderbuffer, "glFramebufferRenderbuffer", p) &&
         fetch(e.checkFramebufferStatus, "glCheckFramebufferStatus", p) &&
         fetch(e.genRenderbuffers, "glGenRenderbuffers", p) &&
         fetch(e.deleteRenderbuffers, "glDeleteRenderbuffers", p) &&
         fetch(e.bindRenderbuffer, "glBindRenderbuffer", p) &&
         fetch(e.renderbufferStorage, "glRenderbufferStorage", p) && fetch(e.blitFramebuffer, "glBlitFramebuffer", p);
}

// Leaves the new renderbuffer bound, with storage of the given format and size.
GLuint renderbuffer(GLenum format, int width, int height) {
  GLuint name = 0;
  state.gl.genRenderbuffers(1, &name);
  state.gl.bindRenderbuffer(GL_RENDERBUFFER, name);
  state.gl.renderbufferStorage(GL_RENDERBUFFER, format, width, height);
  return name;
}

// Frame buffer objects are core from OpenGL 3.0 (an older context leaves the version query
// unanswered and flags an error, which is taken back here).
bool hasFramebufferObjects() {
  GLint major = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  // Drains every queued error, including the one an old context raises for the version query, so
  // later glGetError callers see none. In that case major stays 0 and the result is false.
  while (glGetError() != GL_NO_ERROR) {
  }
  return major >= 3;
}

}  // namespace

bool open(int pictureWidth, int pictureHeight, GLWindow::ProcAddressFunction procAddress) {
  if (!hasFramebufferObjects() || !fetchEntries(state.gl, procAddress)) return false;
  state.pictureWidth = pictureWidth;
  state.pictureHeight = pictureHeight;
  // As the window's own buffers: no alpha (a grab with alpha then reads 1, as in a capture),
  // depth 24 and stencil 8.
  state.colour = renderbuffer(GL_RGB8, pictureWidth, pictureHeight);
  state.depthStencil = renderbuffer(GL_DEPTH24_STENCIL8, pictureWidth, pictureHeight);
  state.gl.genFramebuffers(1, &state.framebuffer);
  // The framebuffer stays bound after open returns, so all drawing from here on goes into the
  // picture.
  state.gl.bindFramebuffer(GL_FRAMEBUFFER, state.framebuffer);
  state.gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, state.colour);
  state.gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, state.depthStencil);
  // An incomplete framebuffer is torn down by close, so isOpen is false and the caller draws into
  // the window instead.
  if (state.gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    close();
    return false;
  }
  return true;
}

bool isOpen() { return state.framebuffer != 0; }

void setWindowSize(int width, int height) {
  state.windowWidth = width;
  state.windowHeight = height;
}

void present() {
  // The target rectangle inside the window. For a 4:3 fit of a 1920 x 1080 window, that is 1440 x
  // 1080 starting at x 240.
  const PictureRect to = fitPicture(state.windowWidth, state.windowHeight);
  state.gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  state.gl.bindFramebuffer(GL_READ_FRAMEBUFFER, state.framebuffer);
  glClearColor(0, 0, 0, 0);
  // With framebuffer 0 bound for drawing, this clears the window's back buffer; the parts the blit
  // leaves uncovered become the black bars.
  glClear(GL_COLOR_BUFFER_BIT);
  // Scales the whole picture into the target rectangle with linear filtering; only colour is
  // copied.
  state.gl.blitFramebuffer(0, 0, state.pictureWidth, state.pictureHeight, to.x, to.y, to.x + to.width,
                           to.y + to.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  // Binds both read and draw back to the picture, so the next frame draws off screen again.
  state.gl.bindFramebuffer(GL_FRAMEBUFFER, state.framebuffer);
}

void close() {
  // Entries that were never fetched mean nothing was created, so there is nothing to release.
  if (!state.gl.bindFramebuffer) return;
  state.gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
  if (state.framebuffer) state.gl.deleteFramebuffers(1, &state.framebuffer);
  const GLuint buffers[] = {state.colour, state.depthStencil};
  // GL ignores zero names here, so a partly built frame buffer is released just the same.
  state.gl.deleteRenderbuffers(2, buffers);
  // Resets everything, entries included, so isOpen reports false and a second close returns at
  // once.
  state = State{};
}

}  // namespace PictureFrame
