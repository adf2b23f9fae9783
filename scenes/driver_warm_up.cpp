// The start-up's driver warm-up.
#include "scenes/driver_warm_up.h"

#include <GL/gl.h>

#include "render/font_lists.h"
#include "render/warm_up.h"
#include "scenes/scene3d_studio.h"
#include "scenes/scene_helper.h"
#include "textures/screen_grab.h"
#include "textures/texture_manager.h"
#include "textures/texture_upload.h"
#include "timeline/part_dispatcher.h"

namespace {

constexpr float kBlendModes[] = {0, 1, 2};  // normal, additive, darkening
// The grab's copies meet the same state whatever their size; small ones are quick.
constexpr int kGrabSize = 16;

void drawInEachMode(int texture) {
  for (float mode : kBlendModes) drawBitmapTexture(texture, -1, -1, 2, 2, 1, mode);
}

// drawBitmap looks its textures up with the repeat flag set.
void warmUpBitmaps() {
  const TextureManager& manager = TextureManager::instance();
  for (int i = 0; i < manager.count(); ++i) {
    const Texture& texture = *manager.texture(i);
    if (texture.repeat()) drawInEachMode(int(texture.glName()));
  }
}

void warmUpFades(SceneHelper& helper) {
  for (float mode : kBlendModes) {
    const float values[5] = {1, 1, 1, 1, mode};
    const void* args[5] = {&values[0], &values[1], &values[2], &values[3], &values[4]};
    getFunctionByName(&helper, "fadeScreen")->call(helper, FrameContext{}, 0, args);
  }
}

// Every character of the font, since the driver draws a glyph by a texture of its own size and
// a power of two in either side is another state. Without a highlight the text draws plainly;
// with one it marks the stencil and the band reads it. The driver may hold glyphs back until it
// flushes, which the frame's swap does, in the state the text leaves.
void warmUpFont(SceneHelper& helper) {
  if (helper.fontBase() == -1) return;
  char text[kFontCharCount + 1] = {};
  for (int i = 0; i < kFontCharCount; ++i) text[i] = char(kFontFirstChar + i);
  for (float karaoke : {-1.0f, 0.5f}) {
    const float values[7] = {0, 0, 1, 1, 1, 1, karaoke};
    const void* args[8] = {text, &values[0], &values[1], &values[2], &values[3], &values[4], &values[5], &values[6]};
    getFunctionByName(&helper, "drawWindowsFont")->call(helper, FrameContext{}, 0, args);
    glFlush();
  }
}

// A scratch texture uploaded as the registered ones are, grabbed into in place, then anew (as
// RGB), and shown as a bitmap after each grab.
void warmUpGrabs() {
  GLuint name = 0;
  glGenTextures(1, &name);
  Texture scratch(name);
  scratch.setWidth(kGrabSize);
  scratch.setHeight(kGrabSize);
  scratch.allocatePixels(kGrabSize, kGrabSize);
  uploadTexture(scratch, false);
  for (bool reuse : {true, false}) {
    copyFrameBufferToTexture(name, 0, 0, kGrabSize, kGrabSize, reuse);
    drawInEachMode(int(name));
  }
  glDeleteTextures(1, &name);
}

}  // namespace

// Text is drawn with state that the draw before it leaves (which vertex arrays it read), so the
// font follows each kind of draw it can follow in the show: the meshes or any particle system at
// the end of a 3D pass, a bitmap, a fade.
void warmUpDriver(Scene3DStudio& studio, SceneHelper& helper) {
  const WarmUpScope scope;
  for (int i = 0; i < studio.hostedCount(); ++i) {
    Scene3D& scene = studio.hosted(i);
    warmUpMeshes(scene.content, scene.hasLights(), scene.drawBuffers);
    warmUpFont(helper);
    for (auto& system : scene.content.particleSystems) {
      warmUpParticles(scene.content, *system, scene.hasLights(), scene.drawBuffers);
      warmUpFont(helper);
    }
  }
  warmUpBitmaps();
  warmUpFont(helper);
  warmUpFades(helper);
  warmUpFont(helper);
  warmUpGrabs();
}
