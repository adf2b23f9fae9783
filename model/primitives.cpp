// Parametric primitives: grids for boxes, lathes for cylinders, cones and spheres.
#include "model/primitives.h"

#include <cmath>
#include <vector>

namespace {

// Writes the three vertex indices of face `at` in place. The face list must already be sized to
// hold it, which each builder does with its assign call before adding faces.
void addFace(Mesh& mesh, std::uint32_t at, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  mesh.faces[at].v[0] = a;
  mesh.faces[at].v[1] = b;
  mesh.faces[at].v[2] = c;
}

}  // namespace

void buildGrid(Mesh& mesh, int n, const Vector& origin, const Vector& stepU, const Vector& stepV,
               std::uint32_t& vertexBase, std::uint32_t& faceBase) {
  // Vertex (i, j) of the grid is stored at vertexBase + j * row + i. For example, n = 2 gives row
  // = 3, 9 vertices and 8 faces.
  const std::uint32_t row = std::uint32_t(n) + 1;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      MeshVertex& v = mesh.vertices[vertexBase + std::uint32_t(j) * row + std::uint32_t(i)];
      v.position = origin + stepU * float(i) + stepV * float(j);
      // u and v run from 0 to 1 across the side. With n = 2 they take the values 0, 0.5 and 1.
      v.u = float(i) / float(n);
      v.v = float(j) / float(n);
    }
  std::uint32_t f = faceBase;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const std::uint32_t a = vertexBase + std::uint32_t(j) * row + std::uint32_t(i);
      // Each cell is split into two triangles that share the edge from a + 1 to a + row. For a = 0
      // and row = 3 they are (0, 1, 3) and (1, 4, 3).
      addFace(mesh, f++, a, a + 1, a + row);
      addFace(mesh, f++, a + 1, a + row + 1, a + row);
    }
  // Both bases advance past what was written, so the next side continues from there.
  vertexBase += row * row;
  faceBase = f;
}

void buildLathe(Mesh& mesh, int segments, int rings, const float* radii, const float* heights) {
  const std::uint32_t s = std::uint32_t(segments), r = std::uint32_t(rings);
  // The layout is vertex 0 as the bottom centre, then r + 1 rings of s + 1 vertices, then the top
  // centre. Faces are s for the bottom cap, 2 s r for the sides and s for the top cap, which adds
  // up to 2 s (r + 1).
  mesh.vertices.assign((r + 1) * (s + 1) + 2, MeshVertex());
  mesh.faces.assign(2 * s * (r + 1), MeshFace());
  // The leading 1 skips the bottom centre. With s = 4, ring 1 starts at index 6.
  const auto at = [s](std::uint32_t q, std::uint32_t k) { return 1 + q * (s + 1) + k; };

  mesh.vertices[0].position = {0, heights[0], 0};
  for (std::uint32_t q = 0; q <= r; ++q)
    for (std::uint32_t k = 0; k <= s; ++k) {
      // k = s gives a = 2 pi, the same position as k = 0 but with u = 1. This lets the texture
      // wrap around the seam without a jump back to u = 0.
      const float a = float(k) / float(s) * 2.0f * float(M_PI);
      MeshVertex& v = mesh.vertices[at(q, k)];
      // Ring q reads entry q + 1 of radii and heights, because entry 0 belongs to the bottom
      // centre.
      v.position = {std::sin(a) * radii[q + 1], heights[q + 1], std::cos(a) * radii[q + 1]};
      v.u = float(k) / float(s);
      v.v = float(q) / float(r);
    }
  // This is the last index, (r + 1)(s + 1) + 1. It shares heights[r + 1] with the last ring.
  const std::uint32_t top = at(r, s) + 1;
  mesh.vertices[top].position = {0, heights[r + 1], 0};

  std::uint32_t f = 0;
  for (std::uint32_t k = 0; k < s; ++k) addFace(mesh, f++, 0, at(0, k + 1), at(0, k));
  for (std::uint32_t q = 0; q < r; ++q)
    for (std::uint32_t k = 0; k < s; ++k) {
      const std::uint32_t a = at(q, k), c = at(q + 1, k);
      addFace(mesh, f++, a, a + 1, c);
      addFace(mesh, f++, a + 1, c + 1, c);
    }
  for (std::uint32_t k = 0; k < s; ++k) addFace(mesh, f++, top, at(r, k), at(r, k + 1));
}

// Each of the six sides gets its own grid, so vertices along the edges are duplicated and every
// side carries its own u and v from 0 to 1. With n = 1 this gives 24 vertices and 12 faces.
void buildBox(Mesh& mesh, float w, float h, float d, int n) {
  const std::uint32_t side = std::uint32_t(n + 1) * std::uint32_t(n + 1);
  mesh.vertices.assign(6 * side, MeshVertex());
  mesh.faces.assign(12 * std::size_t(n) * std::size_t(n), MeshFace());
  const float fn = float(n);
  struct Side {
    Vector origin, stepU, stepV;
  };
  const Side sides[6] = {
      {{w / 2, 0, -d / 2}, {-w / fn, 0, 0}, {0, h / fn, 0}},
      {{w / 2, 0, d / 2}, {0, 0, -d / fn}, {0, h / fn, 0}},
      {{w / 2, h, -d / 2}, {-w / fn, 0, 0}, {0, 0, d / fn}},
      {{-w / 2, 0, -d / 2}, {0, 0, d / fn}, {0, h / fn, 0}},
      {{-w / 2, 0, d / 2}, {w / fn, 0, 0}, {0, h / fn, 0}},
      {{-w / 2, 0, -d / 2}, {w / fn, 0, 0}, {0, 0, d / fn}},
  };
  std::uint32_t vertexBase = 0, faceBase = 0;
  for (const Side& s : sides) buildGrid(mesh, n, s.origin, s.stepU, s.stepV, vertexBase, faceBase);
  // y runs from 0 to h, and the position is set to half of h.
  mesh.position = {0, h / 2, 0};
}

void buildCylinder(Mesh& mesh, float radius, float height, int segments, int rings) {
  std::vector<float> radii(std::size_t(rings) + 3, radius), heights(std::size_t(rings) + 3);
  for (int k = 1; k <= rings + 1; ++k) heights[std::size_t(k)] = float(k - 1) * height / float(rings);
  // Entry 0 repeats ring 0's height, so the bottom cap is flat. radii[0] is not read, because
  // vertex 0 is always on the axis.
  heights[0] = heights[1];
  heights[std::size_t(rings) + 2] = heights[std::size_t(rings) + 1];
  radii[0] = radii[std::size_t(rings) + 2] = 0;
  buildLathe(mesh, segments, rings, radii.data(), heights.data());
  mesh.position = {0, height / 2, 0};
}

void buildCone(Mesh& mesh, float radius, float height, int segments, int rings) {
  std::vector<float> radii(std::size_t(rings) + 2), heights(std::size_t(rings) + 2);
  // radii[k] shrinks linearly with k, and heights[k] rises by height / rings per step starting
  // from 0.
  for (int k = 1; k <= rings; ++k) {
    radii[std::size_t(k)] = float(rings - k) / float(rings) * radius;
    heights[std::size_t(k)] = float(k - 1) * height / float(rings);
  }
  radii[std::size_t(rings) + 1] = 0;
  // The entry after the last loop gets radius 0 and repeats the previous height.
  heights[std::size_t(rings) + 1] = heights[std::size_t(rings)];
  heights[0] = heights[1];
  buildLathe(mesh, segments, rings, radii.data(), heights.data());
  mesh.position = {0, height / 2, 0};
}

void buildSphere(Mesh& mesh, std::int16_t diameter, int segments) {
  std::vector<float> radii(std::size_t(segments) + 2), heights(std::size_t(segments) + 2);
  for (int k = 1; k <= segments; ++k) {
    // The angles stay strictly between 0 and pi, so no ring in the loop sits at a pole. With
    // segments = 3 they are pi/4, pi/2 and 3 pi/4.
    const float angle = float(k) / float(segments + 1) * float(M_PI);
    radii[std::size_t(k)] = std::sin(angle) * float(diameter) / 2;
    heights[std::size_t(k)] = -std::cos(angle) * float(diameter) / 2;
  }
  // The integer division rounds toward zero. A diameter of 5 puts the bottom centre at -2 and the
  // top at 2, while the rings reach about -1.77, 0 and 1.77.
  heights[0] = float(diameter / -2);
  heights[std::size_t(segments) + 1] = float(diameter / 2);
  // Unlike the other builders, this one leaves mesh.position unchanged.
  buildLathe(mesh, segments, segments, radii.data(), heights.data());
}
