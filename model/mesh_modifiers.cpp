// Twist and bend: per-vertex rotations about an axis through the mesh's position.
#include "model/mesh_modifiers.h"

void deformMesh(Mesh& mesh, const Vector& axis, Vector direction, float amount) {
  mesh.prepareArrays();
  direction.normalize();
  if (axis.length() > 0) {
    for (std::size_t i = 0; i < mesh.vertexCount; ++i) {
      float* p = &mesh.vertexArray[3 * i];
      float* n = &mesh.normalArray[3 * i];
      const Vector pos{p[0], p[1], p[2]};
      // A mesh of radius 0 lies in its position, which no turn about it moves.
      const float k = mesh.radius > 0 ? dot(pos - mesh.position, direction) / mesh.radius * amount : 0;
      const Matrix r = Matrix::rotation(axis, k);
      const Vector moved = r.transformPoint(pos - mesh.position) + mesh.position;
      Vector normal = r.transformPoint({n[0], n[1], n[2]});
      normal.normalize();
      p[0] = moved.x, p[1] = moved.y, p[2] = moved.z;
      n[0] = normal.x, n[1] = normal.y, n[2] = normal.z;
    }
  }
  mesh.deformed = true;
}
