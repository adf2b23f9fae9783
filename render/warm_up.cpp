// The driver warm-up of the 3D drawing.
#include "render/warm_up.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "render/mesh_draw.h"
#include "render/particle_render.h"
#include "render/scene_render.h"

WarmUpScope::WarmUpScope() {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview_.data());
  glGetFloatv(GL_PROJECTION_MATRIX, projection_.data());
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 0, 0);
}

// The matrices first: loading them changes the matrix mode, which the attributes then put back.
WarmUpScope::~WarmUpScope() {
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(projection_.data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(modelview_.data());
  glPopClientAttrib();
  glPopAttrib();
}

namespace {

// What drawing a mesh writes into it, the clamped ambient, put back when this goes.
class KeptMeshState {
 public:
  explicit KeptMeshState(Mesh& mesh) : mesh_(mesh) { std::copy(mesh.ambient, mesh.ambient + 4, ambient_); }
  ~KeptMeshState() { std::copy(ambient_, ambient_ + 4, mesh_.ambient); }
  KeptMeshState(const KeptMeshState&) = delete;
  KeptMeshState& operator=(const KeptMeshState&) = delete;

 private:
  Mesh& mesh_;
  float ambient_[4];
};

void drawOnce(Mesh& mesh, const MeshDrawContext& context) {
  const KeptMeshState kept(mesh);
  drawMesh(mesh, 1.0f, context);
}

// One live particle on each mesh shape, where the shape stands, unturned and fully opaque; the
// system's own records are set aside meanwhile. Light shapes get none: their flare step would
// move the light. Every shape's state is kept before any is touched, since a shape may be added
// more than once.
void drawShapesOnce(ParticleSystem& system, const MeshDrawContext& context) {
  std::vector<Particle> standIns;
  std::vector<std::unique_ptr<KeptMeshState>> kept;
  std::array<std::uint8_t, ParticleSystem::kMaxShapes> flags{};
  for (int i = 0; i < system.shapeCount; ++i) {
    Object3D& shape = *system.shapes[std::size_t(i)];
    flags[std::size_t(i)] = shape.flags;
    if (auto* mesh = dynamic_cast<Mesh*>(&shape)) kept.push_back(std::make_unique<KeptMeshState>(*mesh));
  }
  for (int i = 0; i < system.shapeCount; ++i) {
    auto* mesh = dynamic_cast<Mesh*>(system.shapes[std::size_t(i)]);
    if (!mesh) continue;
    Particle p;
    p.alive = true;
    p.shape = mesh;
    p.position = mesh->position;
    p.axis = {0, 0, 1};
    p.alpha = 1;
    standIns.push_back(p);
  }
  if (standIns.empty()) return;
  standIns.swap(system.particles);
  drawParticles(system, 0.0f, 1.0f, context);
  standIns.swap(system.particles);
  for (int i = 0; i < system.shapeCount; ++i) system.shapes[std::size_t(i)]->flags = flags[std::size_t(i)];
}

}  // namespace

void warmUpMeshes(SceneContent& scene, bool hasLights, DrawBuffers& buffers) {
  glMatrixMode(GL_MODELVIEW);
  glDepthFunc(GL_LEQUAL);
  takeGLLights(scene);
  setUpFog(scene);
  const MeshDrawContext context{buffers, hasLights, std::nullopt};
  for (std::uint8_t type : {kObjectMesh, kObjectFurMesh})
    forEachMeshInDrawOrder(scene, type, [&](Mesh& mesh) { drawOnce(mesh, context); });
  leavePassState();
}

void warmUpParticles(SceneContent& scene, ParticleSystem& system, bool hasLights, DrawBuffers& buffers) {
  glMatrixMode(GL_MODELVIEW);
  glDepthFunc(GL_LEQUAL);
  takeGLLights(scene);
  glDisable(GL_FOG);
  drawShapesOnce(system, MeshDrawContext{buffers, hasLights, std::nullopt});
  leavePassState();
}
