// Fur shells.
#include "render/fur.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>

#include "core/float_convert.h"
#include "render/mesh_draw.h"

// Counted in 64 bits: layer counts from a script may lie anywhere in the 32-bit range.
int furShellCount(const Mesh& mesh) {
  const float d = mesh.viewerDistance;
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
// plus the wind.
void drawDisplacedShell(Mesh& mesh, float distance) {
  const float* rest = mesh.furRestArray.data();
  const float* normal = mesh.normalArray.data();
  float* out = mesh.vertexArray.data();
  const float wind[3] = {mesh.wind.x, mesh.wind.y, mesh.wind.z};
  for (std::size_t i = 0; i < mesh.vertexArray.size(); ++i) out[i] = rest[i] + distance * (normal[i] + wind[i % 3]);
  drawMeshElements(mesh);
}

}  // namespace

void drawFurShells(Mesh& mesh) {
  drawMeshElements(mesh);
  const int n = furShellCount(mesh);
  if (n <= 0) return;
  bindFurTexture(mesh);
  const float thickness = float(mesh.maxLayers) * mesh.furLayerScale;
  if (mesh.furScale) {
    for (int i = 1; i <= n; ++i) drawScaledShell(mesh, 1 + thickness * float(i) / float(n));
  } else {
    mesh.furRestArray.assign(mesh.vertexArray.begin(), mesh.vertexArray.end());
    const float h = thickness / float(n);
    for (int i = 1; i <= n; ++i) drawDisplacedShell(mesh, float(i) * h);
    std::copy(mesh.furRestArray.begin(), mesh.furRestArray.end(), mesh.vertexArray.begin());
  }
  restoreTextureMatrix();
}
