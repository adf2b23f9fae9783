// The scene-script interpreter (".vxs"): a script loads a mesh file and then adjusts the loaded
// objects block by block ("mesh PATTERN", "light PATTERN", "viewer PATTERN", "particle NAME",
// each closed by "}"): materials and textures, light brightness and flares, fields of view,
// depth range and fog, particle emitters and fur. "executeScript" runs single lines through the
// same interpreter, so every keyword can be animated from the timeline.
//
// Keywords are recognised by their first characters ignoring case, longer keywords first;
// values are read with the keyword in lower case (scripts are lower-cased as they are read).
// A keyword whose value is missing gets the default its table gives, or, for a single number,
// leaves the field as it was.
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
