// The mesh-file reader (".vx4"): groups of mesh, light and viewer records. Meshes are parametric
// primitives turned into geometry here, deformed by their modifiers, baked with their
// orientation rows and placed by their position key; lights and viewers keep their tracks.
// Afterwards the scene graph is linked (meshes by parent id, lights under "DummySceneRoot").
//
// The file is checked against its size and every count against what it can hold, and bytes
// after the last group are refused; faults end the program with a message naming the file. So do primitives with 0 segments, rings or
// subdivisions, parent chains that loop or nest deeper than 256, more than 4194304 generated
// vertices in all, and modifiers that would work on more than 16777216 vertices in all.
// The layout is described in model/mesh_format.h.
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
