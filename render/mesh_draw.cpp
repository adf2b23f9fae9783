// Mesh draws: material, elements or fur shells, texture clean-up.
#include "render/mesh_draw.h"

#include <GL/gl.h>

#include "render/fur.h"
#include "render/gl_capabilities.h"
#include "render/mesh_batch.h"
#include "render/mesh_elements.h"

namespace {

// The arrays OpenGL reads must hold what the counts promise.
bool drawable(const Mesh& mesh) {
  if (mesh.flags & (kObjectDummy | kObjectParticleShape)) return false;
  const std::size_t n = mesh.vertexCount;
  return mesh.arraysBuilt && mesh.vertexArray.size() == 3 * n && mesh.normalArray.size() == 3 * n &&
         mesh.texCoordArray.size() == 2 * n && mesh.indexArray.size() == 3 * std::size_t(mesh.faceCount);
}

void popTextureMatrix(bool pushed) {
  if (!pushed) return;
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
}

// Unit 1 is switched off completely, its coordinate array included, so that no later draw
// reads this mesh's coordinates through it.
void cleanUpTextures(const TextureMatrices& pushed) {
  GLCapabilities::selectTextureUnit(1);
  popTextureMatrix(pushed.unit1);
  glDisable(GL_TEXTURE_2D);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  GLCapabilities::selectTextureUnit(0);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  popTextureMatrix(pushed.unit0);
  glMatrixMode(GL_MODELVIEW);
}

// Unit 1's mapping counts only with a texture environment.
bool mapsWith(const Mesh& mesh, std::int32_t mapping) {
  return mesh.mapping == mapping || (mesh.textureEnv != kTextureEnvNone && mesh.mapping2 == mapping);
}

// Shells by the distance from the viewer's eye to the mesh's position.
int furShells(const Mesh& mesh, const MeshDrawContext& context) {
  return context.eye ? furShellCount(mesh, (*context.eye - mesh.position).length()) : fewestFurShells(mesh);
}

}  // namespace

void drawMesh(Mesh& mesh, float viewerOpacity, const MeshDrawContext& context) {
  if (!drawable(mesh)) return;
  DrawBuffers& buffers = context.buffers;
  const TextureMatrices pushed =
      applyMaterial(mesh, mesh.lighted && context.hasLights, viewerOpacity, context.wireLineWidth,
                    buffers.screenCoords);
  if (mesh.type == kObjectFurMesh)
    drawFurShells(mesh, furShells(mesh, context), buffers.furVertices);
  else
    drawMeshElements(mesh);
  cleanUpTextures(pushed);
}

bool copiesShareMaterial(const Mesh& mesh) { return mesh.type == kObjectMesh && !mapsWith(mesh, kMappingScreen); }

MeshCopies::MeshCopies(Mesh& mesh, float viewerOpacity, const MeshDrawContext& context)
    : mesh_(mesh), drawable_(drawable(mesh)), lit_(mesh.lighted && context.hasLights) {
  if (drawable_) pushed_ = applyMaterial(mesh, lit_, viewerOpacity, context.wireLineWidth, context.buffers.screenCoords);
}

MeshCopies::~MeshCopies() {
  if (drawable_) cleanUpTextures(pushed_);
}

void MeshCopies::draw(float viewerOpacity) const {
  if (!drawable_) return;
  applyColor(mesh_, lit_, viewerOpacity);
  drawMeshElements(mesh_);
}

bool MeshCopies::batchable() const {
  return drawable_ && !lit_ && mesh_.drawMode != kDrawWire && !mapsWith(mesh_, kMappingSphere) &&
         MeshBatch::fits(mesh_);
}
