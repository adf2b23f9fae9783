// Warming the OpenGL driver up at load time. Mesa's llvmpipe builds a shader variant, and its
// machine code, the first time a draw meets a new combination of state (blending, depth writes,
// fog, lights, texture units and their environments, texture formats, the alpha test, vertex
// layouts); done in the middle of the show, that stalls a frame by tens of milliseconds. The
// start-up therefore draws everything the show will draw once, with the same state, before the
// first frame, so that the driver has built its variants by then.
//
// Nothing reaches the frame buffer: the draws happen inside a WarmUpScope, whose scissor box is
// empty (the scissor is no part of the variants). Nothing the show computes changes: no particle
// moves or is born, no random number is drawn, and the one field a draw writes into a mesh (its
// clamped ambient) is put back.
#pragma once

#include <array>

#include "model/scene_content.h"
#include "render/draw_buffers.h"

// Saves the OpenGL state (every attribute, the client arrays, the modelview and projection
// matrices; the drawing puts the texture matrices back itself) and sets an empty scissor box;
// puts it all back when it goes.
class WarmUpScope {
 public:
  WarmUpScope();
  ~WarmUpScope();
  WarmUpScope(const WarmUpScope&) = delete;
  WarmUpScope& operator=(const WarmUpScope&) = delete;

 private:
  std::array<float, 16> modelview_{}, projection_{};
};

// Draw, as the render pass would (render/scene_render.h), under the scene's lights: each mesh
// once with its own material in the scene's fog, fur meshes with their shells; or one copy of
// each mesh shape of a particle system through the particle drawing (batched where the pass
// batches). Each leaves the state the pass leaves, since what the show draws next may depend on
// which vertex arrays the last draw read (the driver's text drawing does). `hasLights`: the
// scene has an active-light list. `buffers`, the scene's draw buffers, grow to what the draws
// need (fur draws its fewest shells, render/fur.h). Expect a WarmUpScope.
void warmUpMeshes(SceneContent& scene, bool hasLights, DrawBuffers& buffers);
void warmUpParticles(SceneContent& scene, ParticleSystem& system, bool hasLights, DrawBuffers& buffers);
