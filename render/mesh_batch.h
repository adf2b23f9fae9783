// Copies of one mesh drawn with one glDrawElements: each copy's vertices moved by its placement
// on the processor into one vertex array, its colour repeated for each of its vertices, the
// mesh's texture coordinates and indices repeated, the indices offset per copy. A rain of
// hundreds of drops then costs one draw instead of hundreds of matrix changes and draws, during
// which the driver's raster threads would wait for the main thread.
//
// Owner: the draw buffers of a hosted scene (render/draw_buffers.h), handed down to the particle
// drawing; it holds nothing between runs but the capacity of its arrays. Those only grow, up to
// the largest run (at most kMaxVertices vertices and kMaxIndices indices), so once they have
// reached it no frame allocates.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <vector>

#include "model/matrix.h"
#include "model/mesh.h"

class MeshBatch {
 public:
  // What one draw takes at most; a longer run is drawn in several, in order.
  static constexpr std::size_t kMaxVertices = 65536;
  static constexpr std::size_t kMaxIndices = 3 * 65536;

  // Whether one copy of `mesh` fits into a batch.
  static bool fits(const Mesh& mesh);

  // Starts gathering copies of `mesh` (one that fits), to be drawn with the material set up for
  // it (MeshCopies, render/mesh_draw.h). The mesh must outlive the batch's next flush.
  void begin(const Mesh& mesh);
  // One copy moved by `placement` (applied before the modelview matrix), in the mesh's colour at
  // its opacity times `viewerOpacity`. Draws what was gathered first when the copy would not fit.
  void add(const Matrix& placement, float viewerOpacity);
  // Draws the copies gathered, in the order they were added, at the current modelview matrix,
  // and starts over. Expects what MeshCopies set up for the mesh: unlit, triangles, the mesh's
  // own texture coordinates on each textured unit. Leaves what a draw of the last copy would:
  // the vertex, normal and texture-coordinate arrays pointing at the mesh, the colour array off
  // and the last copy's colour current.
  void flush();

 private:
  void draw() const;
  void pointArraysAtMesh() const;
  void pointTexCoordsAt(const float* coords) const;

  const Mesh* mesh_ = nullptr;
  bool unit0Textured_ = false;
  bool unit1Textured_ = false;
  std::size_t copies_ = 0;
  std::array<float, 4> lastColor_{};
  std::vector<float> vertices_;   // 3 per vertex
  std::vector<float> colors_;     // 4 per vertex
  std::vector<float> texCoords_;  // 2 per vertex, only for a textured mesh
  std::vector<GLuint> indices_;
};
