// The arrays the drawing of a hosted scene fills on the processor and hands to OpenGL: the
// screen mapping's texture coordinates, the vertices of displaced fur shells and the batch of
// particle copies. Each holds what one draw needs and nothing from one draw to the next; the
// meshes themselves stay as the scene model built them.
//
// Owner: the caller of the render pass keeps one DrawBuffers per hosted scene from frame to
// frame and hands it to every pass (and to the driver warm-up, which grows it before the first
// frame). The arrays only grow, to the largest mesh drawn, so a frame allocates nothing.
#pragma once

#include <vector>

#include "render/mesh_batch.h"

struct DrawBuffers {
  std::vector<float> screenCoords;  // u, v per vertex of the screen-mapped mesh being drawn
  std::vector<float> furVertices;   // x, y, z per vertex of the fur shell being drawn
  MeshBatch particleCopies;         // copies of one mesh that particles carry
};
