// Fur meshes: the stack of shells drawn after the mesh's material set-up. Shell 0 is the plain
// mesh; the others are pushed outwards, either by scaling the whole mesh about its position
// (scale mode) or by moving every vertex along its normal (displacement mode), drifted by the
// wind and textured with the fur texture. Fewer shells are drawn further from the viewer.
#pragma once

#include <vector>

#include "model/mesh.h"

// Most shells one fur mesh draws, so that a script's huge layer count cannot stall a frame.
constexpr int kMaxFurShells = 1000;

// Shells above shell 0 at `viewerDistance`: maxLayers up to lodNear, minLayers from lodFar, in
// between the fraction truncated towards zero; at most kMaxFurShells.
int furShellCount(const Mesh& mesh, float viewerDistance);
// The shells drawn with no viewer (the driver warm-up): the fewest above shell 0 that the mesh
// draws at any distance, but at least one when it draws any, so that their state is met too.
int fewestFurShells(const Mesh& mesh);

// Draws shell 0 and `shells` shells above it. With no shell above, or no fur texture, the
// shells keep the mesh's own texture state. Displaced shells are written into `displaced`,
// which grows to the mesh's vertex array; the mesh itself is not changed.
// Expects: the state applyMaterial left (render/mesh_material.h).
// Leaves: that state, with the fur texture bound on unit 0 when there are shells and a fur
// texture; unit 0's texture matrix as it was and the vertex array pointing at the mesh.
void drawFurShells(const Mesh& mesh, int shells, std::vector<float>& displaced);
