// The mesh file (".vx4"): groups of mesh, light and viewer records. Read by model/mesh_file.cpp,
// written by the mesh compiler (meshc).
//
// Format (little-endian; vec = three i16 in the order z, y, x; string = bytes up to a zero byte,
// at most kMeshStringMax with it):
//   u8 groupCount, then per group: u16 count, u8 kind (MeshGroup), records
//   mesh:   u8 primitive (MeshPrimitive), string name, string texture, u16 id,
//           u16 parentId (kMeshNoParent: none), primitive data
//           (box: i16 width, height, depth, u8 n; cylinder and cone: i16 radius, height,
//           u8 segments, rings; sphere: i16 diameter, u8 segments), u8 modifierCount,
//           modifiers, u8 trackCount, tracks
//   modifier: u8 kind (MeshModifier); twist: vec axis, i16 amount (kTwistUnitsPerRadian per
//           radian at the mesh's radius); bend: vec axis, vec direction, i16 degrees;
//           skew: three i16 (ignored)
//   track:  u8 kind (MeshTrack); orientation: three vec rows in 1/kMeshRowUnit; others:
//           u16 keyCount, keys of u16 frame, vec, and for rotations an i16 angle in radians.
//           A track runs through its keys once every kMeshTrackSeconds seconds and loops.
//   light:  u8 kind (MeshLight), string name, u16 id, u16 parentId, u8 modifierCount (0),
//           u8 trackCount, tracks (position kind: position, others: target)
//   viewer: u8 kind, string name, u16 id, u16 parentId, u8 modifierCount (0), u8 trackCount,
//           tracks (position kind: eye, others: target)
// A mesh's orientation rows are stored in one of two arrangements, chosen by its name
// (meshTakesPlainRows). Primitives need at least one segment, ring or subdivision; parent
// chains may not loop or nest deeper than kMaxParentDepth; a mesh's parentId names a mesh of the
// file, and no two meshes share an id; lights are omni or spot and hang under the mesh
// "DummySceneRoot", which the file must hold; the limits below bound what a file may ask the
// loading and every frame to do.
#pragma once

#include <strings.h>

#include <cstddef>
#include <cstdint>

enum MeshGroup : std::uint8_t { kMeshGroupMeshes = 0, kMeshGroupLights = 1, kMeshGroupViewers = 2 };

enum MeshPrimitive : std::uint8_t {
  kPrimitiveDummy = 0,
  kPrimitiveBox = 1,
  kPrimitiveCylinder = 2,
  kPrimitiveCone = 3,
  kPrimitiveSphere = 4,
};

enum MeshModifier : std::uint8_t { kModifierTwist = 0, kModifierBend = 1, kModifierSkew = 2 };

enum MeshTrack : std::uint8_t {
  kTrackPosition = 0,
  kTrackRotation = 1,
  kTrackScale = 2,
  kTrackPosition2 = 3,  // a second position kind: the target track of lights and viewers
  kTrackOrientation = 4,
};

enum MeshLight : std::uint8_t { kLightOmni = 0, kLightSpot = 1 };

constexpr int kMeshNoParent = 65535;
constexpr std::size_t kMeshStringMax = 512;  // bytes of a string, its zero byte included
constexpr std::size_t kMeshNameKept = 31;    // characters the engine keeps of an object's name
constexpr int kMeshRowUnit = 256;            // an orientation row entry of 1.0
constexpr int kTwistUnitsPerRadian = 18;
constexpr int kMeshTrackSeconds = 10;
constexpr int kMaxParentDepth = 256;
// What a file may ask of the loading and of every frame (the production's scene: 5095 vertices,
// modifiers on 634, twists of at most 30 units, bends of at most 90 degrees). Generated vertices
// in all: every frame draws them.
constexpr std::size_t kMeshMaxVertices = std::size_t(1) << 17;
// Vertices all modifiers of a file may work on (each works on every vertex of its mesh).
constexpr std::size_t kMeshMaxModifiedVertices = std::size_t(1) << 18;
// A twist turns at most one full turn at the mesh's radius (113 units, 2 pi x 18), a bend at most
// 360 degrees: more tears the surface into triangles across the screen, which stall the drawing.
constexpr int kMeshMaxTwist = 113;
constexpr int kMeshMaxBendDegrees = 360;

// Robot parts (names starting "MD", any case) store their orientation rows as they are; every
// other mesh stores them with the axes exchanged: the engine's row x is made of the stored rows'
// y entries, its row y of their negated z entries, its row z of their x entries.
inline bool meshTakesPlainRows(const char* name) { return strncasecmp(name, "MD", 2) == 0; }
