// Fur meshes: the stack of shells drawn after the mesh's material set-up.
#pragma once

#include "model/mesh.h"

// Draws the fur mesh's shells with the material applyMaterial set. Until the shell loop
// (scale and displacement modes, the shell count by viewer distance) is built, this draws
// shell 0 only: the plain mesh with its own material texture.
// Expects and leaves: the state applyMaterial left (render/mesh_material.h).
void drawFurShells(Mesh& mesh);
