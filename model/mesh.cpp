// Mesh geometry: vertex normals, the packed arrays for drawing, baked transforms.
#include "model/mesh.h"

#include <algorithm>

void Mesh::computeNormals(bool invert) {
  // Cleared first so that a second call does not add onto the sums of the first.
  for (MeshVertex& v : vertices) v.normal = {0, 0, 0};
  for (const MeshFace& f : faces) {
    MeshVertex &a = vertices[f.v[0]], &b = vertices[f.v[1]], &c = vertices[f.v[2]];
    const Vector e1 = b.position - a.position, e2 = c.position - b.position, e3 = a.position - c.position;
    // Each corner takes the cross product of its two edges, (b - a) x (a - c) at a, which points
    // against the counter-clockwise winding; normalizing before summing keeps large faces from
    // outweighing small ones.
    Vector na = cross(e1, e3), nb = cross(e2, e1), nc = cross(e3, e2);
    na.normalize(), nb.normalize(), nc.normalize();
    a.normal += na, b.normal += nb, c.normal += nc;
  }
  for (MeshVertex& v : vertices) {
    v.normal.normalize();
    if (invert) v.normal = -v.normal;
  }
}

void Mesh::prepareArrays() {
  // Once built the arrays are not rebuilt, so later changes to the vertex list do not reach them;
  // deformMesh relies on this to stack modifiers.
  if (arraysBuilt) return;
  vertexCount = std::uint32_t(vertices.size());
  faceCount = std::uint32_t(faces.size());
  vertexArray.resize(3 * std::size_t(vertexCount));
  normalArray.resize(3 * std::size_t(vertexCount));
  texCoordArray.resize(2 * std::size_t(vertexCount));
  radius = 0;
  for (std::size_t i = 0; i < vertexCount; ++i) {
    const MeshVertex& v = vertices[i];
    float* p = &vertexArray[3 * i];
    float* n = &normalArray[3 * i];
    p[0] = v.position.x, p[1] = v.position.y, p[2] = v.position.z;
    n[0] = v.normal.x, n[1] = v.normal.y, n[2] = v.normal.z;
    texCoordArray[2 * i] = v.u;
    texCoordArray[2 * i + 1] = v.v;
    // Measured from the object's position at the time of the build.
    radius = std::max(radius, (v.position - position).length());
  }
  indexArray.resize(3 * std::size_t(faceCount));
  for (std::size_t i = 0; i < faceCount; ++i)
    std::copy(faces[i].v, faces[i].v + 3, indexArray.begin() + std::ptrdiff_t(3 * i));
  arraysBuilt = true;
}

void Mesh::transformGeometry(const Matrix& m) {
  for (MeshVertex& v : vertices) {
    v.position = m.transformPoint(v.position);
    v.normal = m.transformPoint(v.normal);
  }
  if (!arraysBuilt) return;
  for (std::vector<float>* array : {&vertexArray, &normalArray})
    for (std::size_t i = 0; i + 2 < array->size(); i += 3) {
      float* e = &(*array)[i];
      const Vector p = m.transformPoint({e[0], e[1], e[2]});
      e[0] = p.x, e[1] = p.y, e[2] = p.z;
    }
}
