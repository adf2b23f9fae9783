// Geometry of the mesh file's parametric primitives: boxes from six grids, and cylinders,
// cones and spheres as lathes (rings of vertices around the y axis, closed by two caps).
// Each builder replaces the mesh's vertex and face lists and sets the mesh's position as the
// mesh file defines it. Subdivision, segment and ring counts must be at least 1.
#pragma once

#include <cstdint>

#include "model/mesh.h"

// One side of a box: (n + 1)^2 vertices origin + stepU i + stepV j and 2 n^2 faces, stored from
// vertexBase and faceBase, which then grow by what was added.
void buildGrid(Mesh& mesh, int n, const Vector& origin, const Vector& stepU, const Vector& stepV,
               std::uint32_t& vertexBase, std::uint32_t& faceBase);
// radii and heights hold rings + 2 entries: [0] the bottom centre, [1 .. rings + 1] the rings.
void buildLathe(Mesh& mesh, int segments, int rings, const float* radii, const float* heights);

// x from -w/2 to w/2, y from 0 to h, z from -d/2 to d/2; 6 (n+1)^2 vertices, 12 n^2 faces.
void buildBox(Mesh& mesh, float w, float h, float d, int n);
void buildCylinder(Mesh& mesh, float radius, float height, int segments, int rings);
void buildCone(Mesh& mesh, float radius, float height, int segments, int rings);
// `segments` is also the number of rings; the caps sit at +-(diameter / 2) in integer division.
void buildSphere(Mesh& mesh, std::int16_t diameter, int segments);
