// The render pass of a hosted 3D scene: projection and camera, OpenGL lights, fog, the meshes by
// draw mode (ordinary meshes, then fur meshes), the particle systems and the lights' flare step,
// then the OpenGL state the 2D scene functions expect.
//
// Expects: a current OpenGL context with the capabilities detected (render/gl_capabilities.h),
// blending and the depth test on; any viewport (the pass sets none and clears nothing).
// Leaves: depth writes on, standard alpha blending, alpha test, culling, lighting, texture
// generation and fog off, both matrices identity, matrix mode GL_PROJECTION, the client arrays
// off, texture unit 0 selected with GL_MODULATE and unit 1 off. GL_TEXTURE_2D on unit 0, the
// line width and the OpenGL lights stay as the last mesh and the lights' flare step left them
// (the flare step turns GL_TEXTURE_2D on). A viewer opacity below 0.01 changes nothing.
#pragma once

#include "model/scene_content.h"
#include "model/viewer.h"
#include "render/draw_buffers.h"

// What the pass needs of the program around it; the scene function fills it from the window
// and the demo clock, so that nothing below reaches up into the shell.
struct RenderFrame {
  int width = 640, height = 480;  // window size in pixels
  float pixelScale = 1;           // pixels per pixel of the 640 x 480 picture (line widths)
  float demoTime = 0;             // the clock's demo time (particles run on it)
  float frameDelta = 0;           // the clock's frame delta
};

// Draws `scene` through `viewer` (the scene's current viewer, already checked) at time t.
// `hasLights` is whether the scene has an active-light list. `buffers` are the scene's draw
// buffers, which the caller keeps from frame to frame.
void renderScene(SceneContent& scene, Viewer& viewer, bool hasLights, float t, const RenderFrame& frame,
                 DrawBuffers& buffers);
// What renderScene changes in the scene, in the same order, without OpenGL: the viewer's
// placing, the lights' resets and flare placings, the particle systems' step and the meshes'
// world matrices. A frame that is not drawn (a seek) runs this instead, so that the frames
// after it find the scene exactly as after renderScene; keep the two in step.
void advanceScene(SceneContent& scene, Viewer& viewer, float t, const RenderFrame& frame);

// Steps of the pass that the driver warm-up (render/warm_up.h) takes as well, so that it meets
// the state the pass draws with.

// The sweep order of the meshes of one object type: once per draw mode (normal, add, sub, mask,
// wire), in list order within a sweep.
constexpr std::uint8_t kDrawModeOrder[] = {kDrawNormal, kDrawAdd, kDrawSub, kDrawMask, kDrawWire};
template <typename Fn>
void forEachMeshInDrawOrder(SceneContent& scene, std::uint8_t type, Fn&& fn) {
  for (std::uint8_t mode : kDrawModeOrder)
    for (auto& mesh : scene.meshes)
      if (mesh->type == type && mesh->drawMode == mode) fn(*mesh);
}
// The scene's lights take OpenGL lights in list order and the unused ones are switched off;
// returns how many were taken. The lights themselves do not change.
int takeGLLights(SceneContent& scene);
// Linear fog as the scene's fog record gives it, or fog off without one. Fatal for volumetric fog.
void setUpFog(const SceneContent& scene);
// The state the pass leaves for the 2D scene functions (see the top of this file).
void leavePassState();
