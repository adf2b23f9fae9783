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
// gives; a keyword of one number needs it. Values the renderer cannot draw (a texture environment
// other than "add", the values beyond the limits below) are refused here, for the timeline's
// lines too; a block still open at the script's end is refused at once.
//
// Adding a keyword: one row in the table, with a setter (most take one of the generic ones).
#pragma once

#include <cstddef>

#include "model/texture_lookup.h"
#include "render/fur.h"
#include "scenes/scene3d.h"

// Longest script line: 199 characters (a longer one is fatal, naming the file and line).
constexpr int kScriptLineMax = 199;

// Limits, each fatal naming the file, line and value. Every number is a whole word, finite and
// at most 1000000 in size (fov lies in 0 to 180 exclusive, zmax above 1, lifetime above 0,
// lifetimevar and fadeintime 0 or more, maximum and createparticles whole numbers 0 or more, fur
// layers 0 to 1000). A script line gives a keyword no more values than it takes, and a keyword
// of one number that value. What a scene may ask of every frame (the production asks for about
// a fiftieth): fur shells times the vertices of their meshes, at most kScriptMaxFurVertices;
// particles of all systems with shapes, at most 20000 (ParticleSystem::kMaxRecords), and those
// times the vertices of each system's largest shape at most kScriptMaxParticleVertices.
constexpr float kScriptValueMax = 1000000;
constexpr std::size_t kScriptMaxFurVertices = std::size_t(1) << 18;
constexpr std::size_t kScriptMaxParticleVertices = std::size_t(1) << 18;

// Reads and interprets a whole script; does nothing when `file` is the script last loaded.
void loadScript(Scene3D& scene, const char* file, TextureLookup& textures);
// Executes one line in the scene's current block; `fileName` names the script in messages.
// Allocates nothing once the block's match lists have grown to their size.
void interpretLine(Scene3D& scene, const char* line, const char* fileName, TextureLookup& textures);
