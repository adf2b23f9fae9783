// A mesh of a 3D scene: an Object3D with generated geometry (vertex and face lists), the
// packed arrays the drawing code hands to OpenGL, its material (set by scene scripts), the
// texture names it was given, and the fur fields of fur meshes. No drawing happens here;
// render/ draws a Mesh and keeps what it computes for a draw in buffers of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/object3d.h"

struct MeshVertex {
  Vector position;
  Vector normal;
  float u = 0, v = 0;
};

struct MeshFace {
  std::uint32_t v[3] = {0, 0, 0};  // vertex indices, counter-clockwise seen from outside
};

enum DrawMode : std::uint8_t { kDrawNormal = 0, kDrawAdd = 1, kDrawSub = 2, kDrawMask = 3, kDrawWire = 4 };

// Texture environments ("textureenv"); kTextureEnvNone leaves unit 0 as it is and skips unit 1.
enum TextureEnv : std::int32_t {
  kTextureEnvDecal = 0,
  kTextureEnvModulate = 1,
  kTextureEnvAdd = 2,
  kTextureEnvPuddle = 3,
  kTextureEnvDot3 = 4,
  kTextureEnvEmboss = 5,
  kTextureEnvRefraction = 6,
  kTextureEnvNone = 100,
};

// Texture coordinates of a unit ("mapping", "mapping2").
enum Mapping : std::int32_t { kMappingNormal = 0, kMappingSphere = 1, kMappingScreen = 2 };

constexpr int kNoTexture = -1;

class Mesh : public Object3D {
 public:
  Mesh() : Object3D(kObjectMesh) {}

  // Geometry, in the mesh's own coordinates.
  std::vector<MeshVertex> vertices;
  std::vector<MeshFace> faces;
  std::string textureName;  // the texture the mesh file names ("" for none)

  // Material.
  bool lighted = false;
  float shininess = 0;      // specular exponent / 128
  float shinestrength = 0;  // specular only above 0.5
  float diffuse[4] = {1, 1, 1, 1};  // the fourth value is stored ("diffuse") but not read
  float ambient[4] = {0, 0, 0, 1};
  float specular[4] = {1, 1, 1, 1};
  std::uint8_t drawMode = kDrawNormal;
  std::int32_t texture = kNoTexture;   // OpenGL texture name of unit 0
  std::int32_t texture2 = kNoTexture;  // OpenGL texture name of unit 1
  std::int32_t textureEnv = kTextureEnvNone;
  float opacity = 1;
  std::int32_t mapping = kMappingNormal;
  std::int32_t mapping2 = kMappingNormal;
  bool twoSided = false;
  float uvScale[3] = {1, 1, 1};   // texture-matrix scale of unit 0
  float uvScale2[3] = {1, 1, 1};  // texture-matrix scale of unit 1

  // Fur (meshes of type kObjectFurMesh).
  std::int32_t furTexture = kNoTexture;
  std::int32_t minLayers = 3;      // shells far away
  std::int32_t maxLayers = 30;     // shells close up
  float furLayerScale = 0.01f;     // fur thickness / maxLayers
  float furRepeat[2] = {3, 3};     // texture repeat of the shells in u and v
  bool furScale = true;            // scale mode (true) or displacement mode
  Vector wind{0, 0, 0};
  float lodNear = 10;              // up to this distance: maxLayers shells (no keyword sets it)
  float lodFar = 500;              // from this distance: minLayers shells (no keyword sets it)

  // Packed arrays, built once by prepareArrays.
  std::uint32_t vertexCount = 0;
  std::uint32_t faceCount = 0;
  float radius = 0;                     // largest distance of a vertex from position
  std::vector<float> vertexArray;       // x, y, z per vertex
  std::vector<float> normalArray;       // x, y, z per vertex
  std::vector<float> texCoordArray;     // u, v per vertex, shared by both texture units
  std::vector<std::uint32_t> indexArray;  // three vertex indices per face
  bool deformed = false;                // set by deformMesh, cleared by the reader; nothing reads it
  bool arraysBuilt = false;

  bool isDummy() const { return (flags & kObjectDummy) != 0; }

  // Vertex normals from the faces: every face adds its corner normals with equal weight;
  // with `invert` the sums are negated, which turns them outwards for counter-clockwise faces.
  void computeNormals(bool invert);
  // Builds the packed arrays and the radius from the vertex and face lists; does nothing when
  // they exist already.
  void prepareArrays();
  // Replaces every vertex position and normal by M applied to it, in the vertex list and, when
  // built, in the packed arrays (so geometry deformed by modifiers keeps its deformation).
  void transformGeometry(const Matrix& m);
};
