// Links the objects of a freshly read mesh file into a scene graph: each mesh under the mesh
// whose id is its parentId (its placement made relative to that parent), every light under the
// mesh "DummySceneRoot".
#pragma once

#include <string>

#include "model/mesh_format.h"
#include "model/scene_content.h"

// Parents nest at most kMaxParentDepth deep; deeper chains (and loops) are refused when
// linking, so world matrices never recurse without end.

// `fileName` and `sceneName` name the file and the scene in fatal messages: a file with lights
// but no "DummySceneRoot", and parent chains that loop or nest deeper than kMaxParentDepth.
void linkSceneGraph(SceneContent& scene, const std::string& fileName, const char* sceneName);
