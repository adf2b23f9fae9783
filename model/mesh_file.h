// The mesh-file reader (".vx4"): groups of mesh, light and viewer records. Meshes are parametric
// primitives turned into geometry here, deformed by their modifiers, baked with their
// orientation rows and placed by their position key; lights and viewers keep their tracks.
// Afterwards the scene graph is linked (meshes by parent id, lights under "DummySceneRoot").
//
// The file is checked against its size and every count against what it can hold, and bytes
// after the last group are refused; faults end the program with a message naming the file. So do primitives with 0 segments, rings or
// subdivisions, parent chains that loop or nest deeper than 256, more than 4194304 generated
// vertices in all, and modifiers that would work on more than 16777216 vertices in all.
//
// Format (little-endian; vec = three i16 in the order z, y, x; string = bytes up to a zero byte):
//   u8 groupCount, then per group: u16 count, u8 kind (0 meshes, 1 lights, 2 viewers), records
//   mesh:   u8 primitive (0 dummy, 1 box, 2 cylinder, 3 cone, 4 sphere), string name,
//           string texture, u16 id, u16 parentId (65535 none), primitive data
//           (box: i16 width, height, depth, u8 n; cylinder and cone: i16 radius, height,
//           u8 segments, rings; sphere: i16 diameter, u8 segments), u8 modifierCount,
//           modifiers, u8 trackCount, tracks
//   modifier: u8 kind; 0 twist: vec axis, i16 amount (1/18 radian per radius);
//           1 bend: vec axis, vec direction, i16 degrees; 2 skew: three i16 (ignored)
//   track:  u8 kind (0 or 3 position, 1 rotation, 2 scale, 4 orientation); kind 4: three vec
//           rows in 1/256; others: u16 keyCount, keys of u16 frame, vec, and for rotations
//           an i16 angle in radians
//   light:  u8 kind (0 omni, 1 spot), string name, u16 id, u16 parentId, u8 modifierCount (0),
//           u8 trackCount, tracks (kind 0 position, others target)
//   viewer: u8 kind, string name, u16 id, u16 parentId, u8 modifierCount (0), u8 trackCount,
//           tracks (kind 0 eye, others target)
#pragma once

#include <cstddef>
#include <string>

#include "model/scene_content.h"
#include "model/texture_lookup.h"

// Reads the bytes of a mesh file into `scene`, which the caller has cleared (each group replaces
// the meshes, lights or viewers; particle systems would still point at replaced meshes).
// `fileName` names the file and `sceneName` the scene in messages. Texture names are resolved
// with `textures` (repeat on; an unknown texture is fatal); with null, only the names are kept.
void readMeshFile(const unsigned char* data, std::size_t size, const std::string& fileName,
                  const char* sceneName, SceneContent& scene, TextureLookup* textures);
