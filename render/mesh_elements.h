// The one draw call of a mesh: its whole index array as triangles, or as one line strip through
// every index in the wire draw mode. Both the plain mesh draw and each fur shell end in it.
#pragma once

#include "model/mesh.h"

// Expects the vertex, normal and texture-coordinate arrays set up by applyMaterial
// (render/mesh_material.h), or the shell's vertices in their place.
void drawMeshElements(const Mesh& mesh);
