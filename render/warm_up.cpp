// The driver warm-up of the 3D drawing.
#include "render/warm_up.h"

#include <GL/gl.h>

#include <algorithm>
#include <limits>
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

// What drawing a mesh writes into it (the clamped ambient, the screen mapping's coordinates, the
// fur's viewer distance and its copy of the resting vertices), put back when this goes.
class KeptMeshState {
 public:
  explicit KeptMeshState(Mesh& mesh)
      : mesh_(mesh),
        viewerDistance_(mesh.viewerDistance),
        screenCoords_(mesh.screenCoordArray),
        furRest_(mesh.furRestArray) {
    std::copy(mesh.ambient, mesh.ambient + 4, ambient_);
  }
  ~KeptMeshState() {
    mesh_.viewerDistance = viewerDistance_;
    mesh_.screenCoordArray = screenCoords_;
    mesh_.furRestArray = furRest_;
    std::copy(ambient_, ambient_ + 4, mesh_.ambient);
  }
  KeptMeshState(const KeptMeshState&) = delete;
  KeptMeshState& operator=(const KeptMeshState&) = delete;

 private:
  Mesh& mesh_;
  float viewerDistance_;
  float ambient_[4];
  std::vector<float> screenCoords_, furRest_;
};

// A viewer distance at which a fur mesh draws the fewest shells above shell 0 that it ever
// draws but at least one, so that the shells' own texture state is met too (none when it never
// draws shells).
float shellDistance(const Mesh& mesh) {
  return mesh.minLayers > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
}

void drawOnce(Mesh& mesh, bool hasLights) {
  const KeptMeshState kept(mesh);
  if (mesh.type == kObjectFurMesh) mesh.viewerDistance = shellDistance(mesh);
  drawMesh(mesh, hasLights, 1.0f);
}

// One live particle on each mesh shape, where the shape stands, unturned and fully opaque; the
// system's own records are set aside meanwhile. Light shapes get none: their flare step would
// move the light. Every shape's state is kept before any is touched, since a shape may be added
// more than once.
void drawShapesOnce(ParticleSystem& system, MeshBatch& batch, bool hasLights) {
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
    if (mesh->type == kObjectFurMesh) mesh->viewerDistance = shellDistance(*mesh);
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
  drawParticles(system, batch, hasLights, 0.0f, 1.0f);
  standIns.swap(system.particles);
  for (int i = 0; i < system.shapeCount; ++i) system.shapes[std::size_t(i)]->flags = flags[std::size_t(i)];
}

}  // namespace

void warmUpMeshes(SceneContent& scene, bool hasLights) {
  glMatrixMode(GL_MODELVIEW);
  glDepthFunc(GL_LEQUAL);
  takeGLLights(scene);
  setUpFog(scene);
  for (std::uint8_t type : {kObjectMesh, kObjectFurMesh})
    forEachMeshInDrawOrder(scene, type, [&](Mesh& mesh) { drawOnce(mesh, hasLights); });
  leavePassState();
}

void warmUpParticles(SceneContent& scene, ParticleSystem& system, bool hasLights, MeshBatch& batch) {
  glMatrixMode(GL_MODELVIEW);
  glDepthFunc(GL_LEQUAL);
  takeGLLights(scene);
  glDisable(GL_FOG);
  drawShapesOnce(system, batch, hasLights);
  leavePassState();
}
