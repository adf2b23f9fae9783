// A mesh's draw call.
#include "render/mesh_elements.h"

#include <GL/gl.h>

void drawMeshElements(const Mesh& mesh) {
  const GLenum primitive = mesh.drawMode == kDrawWire ? GL_LINE_STRIP : GL_TRIANGLES;
  // The index array goes in as 32-bit indices; an empty one passes a count of 0 and draws nothing.
  glDrawElements(primitive, GLsizei(mesh.indexArray.size()), GL_UNSIGNED_INT, mesh.indexArray.data());
}
