// Primitive geometry: vertex and face counts, extents, outward normals; the modifiers' angles.
#include "model/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "model/mesh_modifiers.h"
#include "tests/model/model_expect.h"

namespace {

// Reads vertex number vertex from a flat x, y, z float array such as vertexArray or normalArray.
Vector packed(const std::vector<float>& array, std::size_t vertex) {
  return {array[3 * vertex], array[3 * vertex + 1], array[3 * vertex + 2]};
}

// build fills an empty mesh; vertices and faces are the exact counts it must produce.
struct CountCase {
  const char* what;
  std::function<void(Mesh&)> build;
  std::size_t vertices, faces;
};

TEST(PrimitivesTest, VertexAndFaceCounts) {
  // Boxes: 6 sides of 4 vertices and 12 triangles at n = 1, and 6 × 16 vertices and 6 × 9 × 2
  // triangles at n = 3. The lathes and spheres follow the products written in each row, for
  // example 4 × 13 + 2 = 54 vertices for the 12 × 3 cylinder.
  const CountCase cases[] = {
      {"box n=1", [](Mesh& m) { buildBox(m, 10, 20, 30, 1); }, 24, 12},
      {"box n=3", [](Mesh& m) { buildBox(m, 10, 20, 30, 3); }, 6 * 16, 12 * 9},
      {"cylinder 12x3", [](Mesh& m) { buildCylinder(m, 5, 10, 12, 3); }, 4 * 13 + 2, 2 * 12 * 4},
      {"cone 10x2", [](Mesh& m) { buildCone(m, 5, 10, 10, 2); }, 3 * 11 + 2, 2 * 10 * 3},
      {"sphere 20", [](Mesh& m) { buildSphere(m, 40, 20); }, 21 * 21 + 2, 2 * 20 * 21},
      {"sphere 1", [](Mesh& m) { buildSphere(m, 40, 1); }, 2 * 2 + 2, 2 * 1 * 2},
  };
  for (const CountCase& c : cases) {
    Mesh m;
    c.build(m);
    EXPECT_EQ(m.vertices.size(), c.vertices) << c.what;
    EXPECT_EQ(m.faces.size(), c.faces) << c.what;
    // Every face index must refer to an existing vertex, so no face reads past the vertex list.
    for (const MeshFace& f : m.faces)
      for (std::uint32_t v : f.v) ASSERT_LT(v, m.vertices.size()) << c.what;
  }
}

TEST(PrimitivesTest, BoxSpansItsSizeAboveTheGroundWithOutwardNormals) {
  Mesh m;
  // With n = 2 each side has a vertex at uv (0.5, 0.5), the side's middle, which the loop uses to
  // test normals.
  buildBox(m, 10, 20, 30, 2);
  m.computeNormals(true);
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  for (const MeshVertex& v : m.vertices) {
    const float p[3] = {v.position.x, v.position.y, v.position.z};
    for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], p[i]), hi[i] = std::max(hi[i], p[i]);
    // The middle of each side: its normal points away from the box's centre.
    const Vector centre{0, 10, 0};
    if (std::fabs(v.u - 0.5f) < 1e-6f && std::fabs(v.v - 0.5f) < 1e-6f) {
      EXPECT_GT(dot(v.normal, v.position - centre), 0) << v.position.x << " " << v.position.y << " " << v.position.z;
    }
  }
  // A 10 × 20 × 30 box is centred in x and z and stands on y = 0, so x spans -5..5, y 0..20 and z
  // -15..15, and its position is the centre (0, 10, 0).
  EXPECT_FLOAT_EQ(lo[0], -5);
  EXPECT_FLOAT_EQ(hi[0], 5);
  EXPECT_FLOAT_EQ(lo[1], 0);
  EXPECT_FLOAT_EQ(hi[1], 20);
  EXPECT_FLOAT_EQ(lo[2], -15);
  EXPECT_FLOAT_EQ(hi[2], 15);
  expectNear(m.position, {0, 10, 0});
}

TEST(PrimitivesTest, LathesHaveCapsAndPositions) {
  Mesh cylinder;
  buildCylinder(cylinder, 5, 10, 8, 2);
  // The first vertex is the bottom cap's centre and the last the top cap's; the position sits at
  // half the height of 10.
  expectNear(cylinder.vertices.front().position, {0, 0, 0});
  expectNear(cylinder.vertices.back().position, {0, 10, 0});
  expectNear(cylinder.position, {0, 5, 0});
  expectNear(cylinder.vertices[1].position, {0, 0, 5});  // ring 0, step 0: angle 0 lies on +z

  Mesh sphere;
  buildSphere(sphere, 41, 5);  // caps at -41/2 and 41/2 in whole numbers
  EXPECT_FLOAT_EQ(sphere.vertices.front().position.y, -20);
  EXPECT_FLOAT_EQ(sphere.vertices.back().position.y, 20);
  expectNear(sphere.position, {0, 0, 0});
  sphere.computeNormals(true);
  const MeshVertex& equator = sphere.vertices[1 + 2 * 6];  // ring 2 (angle 3/6 pi) lies at height 0
  EXPECT_NEAR(equator.position.y, 0, 1e-4);
  // A positive dot product with the position, measured from the centre at the origin, means the
  // equator's normal points outward.
  EXPECT_GT(dot(equator.normal, equator.position), 0);
}

TEST(ModifiersTest, TwistTurnsByTheAmountAtTheRadiusAndLeavesTheLevelInPlace) {
  Mesh m;
  m.position = {0, 0, 0};
  m.vertices = {{{1, 0, 0}, {1, 0, 0}}, {{0, 2, 1}, {0, 0, 1}}, {{0, -2, 0}, {0, 0, 1}}};
  m.prepareArrays();
  // prepareArrays sets the radius to the farthest vertex: (0, 2, 1) has length sqrt(5), more than
  // the lengths 1 and 2 of the other two.
  ASSERT_FLOAT_EQ(m.radius, std::sqrt(5.0f));
  // The amount is 1. The vertex at y = 0 stays where it is, and the one at y = 2 turns by 1 × 2 /
  // sqrt(5).
  deformMesh(m, {0, 1, 0}, {0, 1, 0}, 18.0f / 18.0f);
  expectNear(packed(m.vertexArray, 0), {1, 0, 0});
  // y = 2 of radius sqrt(5): turned by 2 / sqrt(5) radians (clockwise looking down y).
  const float k = 2 / std::sqrt(5.0f);
  const Vector expected = Matrix::rotation({0, 1, 0}, k).transformPoint({0, 2, 1});
  expectNear(packed(m.vertexArray, 1), expected);
  // The normal turns by the same angle as its vertex.
  expectNear(packed(m.normalArray, 1), Matrix::rotation({0, 1, 0}, k).transformPoint({0, 0, 1}));
  expectNear(m.vertices[1].position, {0, 2, 1});  // the vertex list keeps the generated shape
}

TEST(ModifiersTest, BendTurnsAlongTheDirectionAndZeroAxesChangeNothing) {
  Mesh m;
  m.position = {0, 5, 0};
  m.vertices = {{{0, 10, 0}, {1, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}};
  deformMesh(m, {0, 0, 1}, {0, 2, 0}, float(M_PI / 2));  // radius 5: the top turns by 90 degrees
  // Both vertices end at (5, 5, 0), so the bend maps the top and the bottom of the 10-high column
  // to the same point.
  expectNear(packed(m.vertexArray, 0), {5, 5, 0});
  expectNear(packed(m.vertexArray, 1), {5, 5, 0});

  Mesh still;
  still.vertices = {{{3, 4, 5}, {0, 1, 0}}};
  // A zero first axis leaves the vertex unchanged, and deformMesh fills vertexArray even though
  // prepareArrays was never called.
  deformMesh(still, {0, 0, 0}, {0, 1, 0}, 1);
  expectNear(packed(still.vertexArray, 0), {3, 4, 5});
}

TEST(ModifiersTest, SeveralModifiersAddUp) {
  Mesh m;
  m.vertices = {{{0, 1, 1}, {0, 0, 1}}};
  // Two twists of 0.5 on a vertex at y = 1 with radius sqrt(2) must equal one turn of 1.0 /
  // sqrt(2), so the second call builds on the first result.
  deformMesh(m, {0, 1, 0}, {0, 1, 0}, 0.5f);
  deformMesh(m, {0, 1, 0}, {0, 1, 0}, 0.5f);
  expectNear(packed(m.vertexArray, 0),
             Matrix::rotation({0, 1, 0}, 1.0f * (1 / std::sqrt(2.0f))).transformPoint({0, 1, 1}));
}

}  // namespace
