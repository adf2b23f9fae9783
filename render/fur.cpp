// Fur shells.
#include "render/fur.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/float_convert.h"
#include "render/grown_array.h"
#include "render/mesh_elements.h"

// Counted in 64 bits: layer counts from a script may lie anywhere in the 32-bit range.
int furShellCount(const Mesh& mesh, float viewerDistance) {
  const float d = viewerDistance;
  std::int64_t n;
  if (d < mesh.lodNear)
    n = mesh.maxLayers;
  else if (d > mesh.lodFar)
    n = mesh.minLayers;
  else  // lodNear == lodFar gives 0 / 0 here, which counts as no step above minLayers
    n = std::int64_t(mesh.minLayers) +
        truncToInt(float(std::int64_t(mesh.maxLayers) - mesh.minLayers) * (mesh.lodFar - d) / (mesh.lodFar - mesh.lodNear));
  return int(std::min<std::int64_t>(n, kMaxFurShells));
}

// Beyond lodFar minLayers are drawn, the fewest; when those are none, close up maxLayers.
int fewestFurShells(const Mesh& mesh) {
  return furShellCount(mesh, mesh.minLayers > 0 ? std::numeric_limits<float>::max()
                                                : std::numeric_limits<float>::lowest());
}

namespace {

// The fur texture with its repeat on unit 0, on the mesh's own coordinates; the texture matrix
// is pushed and popped by the caller.
void bindFurTexture(const Mesh& mesh) {
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glScalef(mesh.furRepeat[0], mesh.furRepeat[1], 1);
  glMatrixMode(GL_MODELVIEW);
  if (mesh.furTexture == kNoTexture) return;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, GLuint(mesh.furTexture));
  glTexCoordPointer(2, GL_FLOAT, 0, mesh.texCoordArray.data());
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void restoreTextureMatrix() {
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

// Scale mode: the mesh scaled by s about its position P and drifted by s (s - 1) wind.
void drawScaledShell(const Mesh& mesh, float s) {
  const Vector& p = mesh.position;
  const Vector shift = mesh.wind * (s - 1) - p;
  glPushMatrix();
  glTranslatef(p.x, p.y, p.z);
  glScalef(s, s, s);
  glTranslatef(shift.x, shift.y, shift.z);
  drawMeshElements(mesh);
  glPopMatrix();
}

// Displacement mode: every vertex moved from where it rests by `distance` along its normal
// plus the wind, into `out`, from which the vertex array is read.
void drawDisplacedShell(const Mesh& mesh, float distance, float* out) {
  const float* rest = mesh.vertexArray.data();
  const float* normal = mesh.normalArray.data();
  const float wind[3] = {mesh.wind.x, mesh.wind.y, mesh.wind.z};
  for (std::size_t i = 0; i < mesh.vertexArray.size(); ++i) out[i] = rest[i] + distance * (normal[i] + wind[i % 3]);
  drawMeshElements(mesh);
}

// The n displaced shells, spread evenly over the fur's thickness; the vertex array points at
// `displaced` meanwhile and at the mesh again afterwards.
void drawDisplacedShells(const Mesh& mesh, int n, float thickness, std::vector<float>& displaced) {
  float* out = entriesAt(displaced, 0, mesh.vertexArray.size());
  glVertexPointer(3, GL_FLOAT, 0, out);
  const float h = thickness / float(n);
  for (int i = 1; i <= n; ++i) drawDisplacedShell(mesh, float(i) * h, out);
  glVertexPointer(3, GL_FLOAT, 0, mesh.vertexArray.data());
}

}  // namespace

void drawFurShells(const Mesh& mesh, int shells, std::vector<float>& displaced) {
  drawMeshElements(mesh);
  if (shells <= 0) return;
  bindFurTexture(mesh);
  const float thickness = float(mesh.maxLayers) * mesh.furLayerScale;
  if (mesh.furScale)
    for (int i = 1; i <= shells; ++i) drawScaledShell(mesh, 1 + thickness * float(i) / float(shells));
  else
    drawDisplacedShells(mesh, shells, thickness, displaced);
  restoreTextureMatrix();
}
