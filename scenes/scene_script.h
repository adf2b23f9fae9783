// The scene-script interpreter (".vxs"): a script loads a mesh file and then adjusts the loaded
// objects block by block ("mesh PATTERN", "light PATTERN", "viewer PATTERN", "particle NAME",
// each closed by "}"): materials and textures, light brightness and flares, fields of view,
// depth range and fog, particle emitters and fur. "executeScript" runs single lines through the
// same interpreter, so every keyword can be animated from the timeline.
//
// One table in scene_script.cpp holds every keyword: its block, the keyword and the setter that
// reads, checks and stores its values. A line takes the longest keyword of its block that it
// begins with, ignoring case; values are read with the keyword in lower case (scripts are
// lower-cased as they are read). A keyword whose value is missing gets the default its setter
// gives, or, for a single number, leaves the field as it was. Values the renderer cannot draw
// (a texture environment other than "add") are refused here.
//
// Adding a keyword: one row in the table, with a setter (most take one of the generic ones).
#pragma once

#include "model/texture_lookup.h"
#include "scenes/scene3d.h"

// Longest script line: 199 characters (a longer one is fatal, naming the file and line).
constexpr int kScriptLineMax = 199;

// Reads and interprets a whole script; does nothing when `file` is the script last loaded.
void loadScript(Scene3D& scene, const char* file, TextureLookup& textures);
// Executes one line in the scene's current block; `fileName` names the script in messages.
// Allocates nothing once the block's match lists have grown to their size.
void interpretLine(Scene3D& scene, const char* line, const char* fileName, TextureLookup& textures);
