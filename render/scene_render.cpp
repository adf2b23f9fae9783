// The render pass of a hosted 3D scene.
#include "render/scene_render.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "core/crt_random.h"
#include "core/report.h"
#include "render/light_setup.h"
#include "render/mesh_draw.h"
#include "render/particle_render.h"

namespace {

constexpr float kMinViewerOpacity = 0.01f;

// The viewer's field of view is horizontal; it becomes the vertical angle by the plain ratio
// of the window's sides.
void loadProjection(const Viewer& viewer, const RenderFrame& frame) {
  const double w = frame.width, h = frame.height;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(viewer.fov * h / w, w / h, 1.0, viewer.zmax);
}

void loadCamera(Viewer& viewer, float t) {
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(viewer.computeView(t).transposed().data());
}

// After the set-up every light goes back to its base placing, which the flare step moves again
// for t.
int setUpLights(SceneContent& scene) {
  const int lightCount = takeGLLights(scene);
  for (auto& light : scene.lights) light->resetToBase();
  return lightCount;
}

// Particles are born at the dummies' world positions, so those are brought up to date first.
void updateDummyWorldMatrices(SceneContent& scene, float t) {
  for (auto& mesh : scene.meshes)
    if (mesh->isDummy()) mesh->getWorldMatrix(t);
}

bool drawsNothing(const Viewer& viewer, const RenderFrame& frame) {
  return viewer.opacity < kMinViewerOpacity || frame.width <= 0 || frame.height <= 0;
}

void updateParticleSystems(SceneContent& scene, float t, const RenderFrame& frame, int& lightCount) {
  if (scene.particleSystems.empty()) return;
  updateDummyWorldMatrices(scene, t);
  for (auto& system : scene.particleSystems) {
    system->update(frame.demoTime, frame.frameDelta, sharedRandom());
    setupParticleLights(*system, lightCount);
  }
}

void drawMeshes(SceneContent& scene, std::uint8_t type, float viewerOpacity, const MeshDrawContext& context, float t) {
  forEachMeshInDrawOrder(scene, type, [&](Mesh& mesh) {
    glPushMatrix();
    glMultMatrixf(mesh.getWorldMatrix(t).transposed().data());
    drawMesh(mesh, viewerOpacity, context);
    glPopMatrix();
  });
}

void drawParticleSystems(SceneContent& scene, float viewerOpacity, const MeshDrawContext& context, float t,
                         const RenderFrame& frame) {
  if (scene.particleSystems.empty()) return;
  updateDummyWorldMatrices(scene, t);
  for (auto& system : scene.particleSystems) drawParticles(*system, frame.demoTime, viewerOpacity, context);
}

// The flare step that drawing a particle runs places the light it carries, once per particle.
void placeParticleLights(const ParticleSystem& system, float now) {
  for (const Particle& p : system.particles)
    if (p.alive && p.shape->type == kObjectLight) static_cast<Light&>(*p.shape).placeForTime(now);
}

}  // namespace

int takeGLLights(SceneContent& scene) {
  int lightCount = 0;
  for (auto& light : scene.lights) setupLight(*light, lightCount);
  for (int i = lightCount; i < kMaxGLLights; ++i) glDisable(GLenum(GL_LIGHT0 + i));
  return lightCount;
}

void setUpFog(const SceneContent& scene) {
  if (!scene.fog) {
    glDisable(GL_FOG);
    return;
  }
  const Fog& fog = *scene.fog;
  if (fog.volumetric) reportError("Volumetric fog is not supported in the moment!");
  const float color[4] = {fog.color[0], fog.color[1], fog.color[2], 0};
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogfv(GL_FOG_COLOR, color);
  glFogf(GL_FOG_START, fog.start);
  glFogf(GL_FOG_END, fog.end);
}

// What the 2D scene functions expect. The client arrays are switched off as well, so that
// nothing after the pass can read a mesh's arrays.
void leavePassState() {
  glDepthMask(GL_TRUE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_ALPHA_TEST);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void renderScene(SceneContent& scene, Viewer& viewer, bool hasLights, float t, const RenderFrame& frame,
                 DrawBuffers& buffers) {
  if (drawsNothing(viewer, frame)) return;
  loadProjection(viewer, frame);
  loadCamera(viewer, t);
  const MeshDrawContext context{buffers, hasLights, viewer.position, 2 * frame.pixelScale};
  glDepthFunc(GL_LEQUAL);
  int lightCount = setUpLights(scene);
  updateParticleSystems(scene, t, frame, lightCount);
  setUpFog(scene);
  drawMeshes(scene, kObjectMesh, viewer.opacity, context, t);
  drawMeshes(scene, kObjectFurMesh, viewer.opacity, context, t);
  glDisable(GL_FOG);
  drawParticleSystems(scene, viewer.opacity, context, t, frame);
  for (auto& light : scene.lights) drawFlare(*light, t);
  leavePassState();
}

void advanceScene(SceneContent& scene, Viewer& viewer, float t, const RenderFrame& frame) {
  if (drawsNothing(viewer, frame)) return;
  viewer.computeView(t);
  for (auto& light : scene.lights) light->resetToBase();
  if (!scene.particleSystems.empty()) {
    updateDummyWorldMatrices(scene, t);
    for (auto& system : scene.particleSystems) system->update(frame.demoTime, frame.frameDelta, sharedRandom());
  }
  for (std::uint8_t type : {kObjectMesh, kObjectFurMesh})
    forEachMeshInDrawOrder(scene, type, [t](Mesh& mesh) { mesh.getWorldMatrix(t); });
  if (!scene.particleSystems.empty()) updateDummyWorldMatrices(scene, t);
  for (auto& system : scene.particleSystems) placeParticleLights(*system, frame.demoTime);
  for (auto& light : scene.lights)
    if (!light->isParticleShape()) light->placeForTime(t);
}
