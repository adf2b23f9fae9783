// The built-in 2D scene "SceneHelper": clears, fades, viewports, bitmaps, screen grabs and
// text lines with the karaoke highlight. Each function draws at once in normalized device
// coordinates (the matrices are identity), sets the state it needs and restores the depth
// state it changed. In a frame that is not drawn (FrameContext::draw) the clears, fades, bitmaps
// and texts draw nothing, but a bitmap still makes its random pick; viewports and grabs, which
// draw nothing, run as ever (a grab then copies pixels that nothing shows: app/show_seek.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "timeline/scene.h"

class SceneHelper : public Scene {
 public:
  SceneHelper();

  // Set at start-up from the loading screen's font.
  void setFont(const char* name, std::int32_t displayListBase);
  std::int32_t fontBase() const { return fontBase_; }
  const std::string& fontName() const { return fontName_; }

 private:
  std::int32_t fontBase_ = -1;
  std::string fontName_;
};

// The exported functions (their parameters: scenes/function_table.cpp). The pixel rectangles of
// setViewportPixels and grabBuffer are pixels of the 640 x 480 picture, scaled with the picture.
void drawBitmap(Scene& scene, const SceneCall& call);
void grabBuffer(Scene& scene, const SceneCall& call);
void fadeScreen(Scene& scene, const SceneCall& call);
void setViewport(Scene& scene, const SceneCall& call);
void setViewportPixels(Scene& scene, const SceneCall& call);
void clearBuffers(Scene& scene, const SceneCall& call);
void drawWindowsFont(Scene& scene, const SceneCall& call);

// drawBitmap once its texture is picked: the OpenGL texture `texture` (-1: none) over the
// rectangle from (x, y) (y downwards) of width w and height h, at `opacity`, in blend `mode`
// (below 1 normal, below 2 additive, else darkening).
void drawBitmapTexture(int texture, float x, float y, float w, float h, float opacity, float mode);
