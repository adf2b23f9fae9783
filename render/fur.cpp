// Fur shells.
#include "render/fur.h"

#include "render/mesh_draw.h"

void drawFurShells(Mesh& mesh) { drawMeshElements(mesh); }
