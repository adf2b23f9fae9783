// The scene list "data\standard_scenes.vxs": one hosted 3D scene per line, "name script".
// Leading blanks are ignored; blank lines and lines starting with "//" are skipped. A line with
// words after the script's name, or naming a scene a line before named (ignoring case), is fatal.
#pragma once

#include <string>
#include <vector>

struct SceneListEntry {
  std::string name;
  std::string script;
};

constexpr const char* kSceneListFile = "data\\standard_scenes.vxs";

// Reads the list; a missing file gives an empty list.
std::vector<SceneListEntry> readSceneList(const char* fileName = kSceneListFile);
