// Batched copies of one mesh: gathering on the processor, one draw.
#include "render/mesh_batch.h"

#include <algorithm>

#include "render/gl_capabilities.h"
#include "render/grown_array.h"
#include "render/mesh_material.h"

namespace {

void placeVertices(const Mesh& mesh, const Matrix& placement, float* out) {
  const float* p = mesh.vertexArray.data();
  for (std::size_t i = 0; i < mesh.vertexCount; ++i, p += 3, out += 3) {
    const Vector q = placement.transformPoint({p[0], p[1], p[2]});
    out[0] = q.x, out[1] = q.y, out[2] = q.z;
  }
}

}  // namespace

bool MeshBatch::fits(const Mesh& mesh) {
  return mesh.vertexCount <= kMaxVertices && mesh.indexArray.size() <= kMaxIndices;
}

// The units whose coordinate arrays the material pointed at the mesh's own coordinates: unit 1
// only takes texture2 with a texture environment.
void MeshBatch::begin(const Mesh& mesh) {
  mesh_ = &mesh;
  unit0Textured_ = mesh.texture != kNoTexture;
  unit1Textured_ = mesh.textureEnv != kTextureEnvNone && mesh.texture2 != kNoTexture;
  copies_ = 0;
}

void MeshBatch::add(const Matrix& placement, float viewerOpacity) {
  const Mesh& mesh = *mesh_;
  const std::size_t n = mesh.vertexCount, m = mesh.indexArray.size();
  if ((copies_ + 1) * n > kMaxVertices || (copies_ + 1) * m > kMaxIndices) flush();
  const std::size_t first = copies_ * n;
  placeVertices(mesh, placement, entriesAt(vertices_, 3 * first, 3 * n));
  lastColor_ = meshColor(mesh, viewerOpacity);
  float* color = entriesAt(colors_, 4 * first, 4 * n);
  for (std::size_t i = 0; i < n; ++i) std::copy(lastColor_.begin(), lastColor_.end(), color + 4 * i);
  if (unit0Textured_ || unit1Textured_)
    std::copy(mesh.texCoordArray.begin(), mesh.texCoordArray.end(), entriesAt(texCoords_, 2 * first, 2 * n));
  GLuint* index = entriesAt(indices_, copies_ * m, m);
  for (std::size_t j = 0; j < m; ++j) index[j] = mesh.indexArray[j] + GLuint(first);
  ++copies_;
}

void MeshBatch::flush() {
  if (copies_ == 0) return;
  draw();
  pointArraysAtMesh();
  copies_ = 0;
}

// Unlit and without sphere mapping, nothing reads the normals; the mesh's normal array would be
// read past its end. A copy has one colour at all its vertices: flat shading takes it as it is,
// as a draw with the current colour does, where smooth shading would interpolate it with the
// perspective correction and could round it to the next step.
void MeshBatch::draw() const {
  glVertexPointer(3, GL_FLOAT, 0, vertices_.data());
  glDisableClientState(GL_NORMAL_ARRAY);
  glColorPointer(4, GL_FLOAT, 0, colors_.data());
  glEnableClientState(GL_COLOR_ARRAY);
  pointTexCoordsAt(texCoords_.data());
  glShadeModel(GL_FLAT);
  glDrawElements(GL_TRIANGLES, GLsizei(copies_ * mesh_->indexArray.size()), GL_UNSIGNED_INT, indices_.data());
}

// The current colour is undefined after a draw from a colour array; the last copy's is what a
// draw of that copy would have left. Smooth shading is the context's lasting state.
void MeshBatch::pointArraysAtMesh() const {
  glShadeModel(GL_SMOOTH);
  glDisableClientState(GL_COLOR_ARRAY);
  glColor4fv(lastColor_.data());
  glVertexPointer(3, GL_FLOAT, 0, mesh_->vertexArray.data());
  glEnableClientState(GL_NORMAL_ARRAY);
  pointTexCoordsAt(mesh_->texCoordArray.data());
}

// Texture unit 0 is selected, as the material leaves it.
void MeshBatch::pointTexCoordsAt(const float* coords) const {
  if (unit1Textured_) {
    GLCapabilities::selectTextureUnit(1);
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    GLCapabilities::selectTextureUnit(0);
  }
  if (unit0Textured_) glTexCoordPointer(2, GL_FLOAT, 0, coords);
}
