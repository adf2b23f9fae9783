// The material and texture-unit set-up of one mesh draw: lighting, culling, ambient, specular
// and colour, the alpha test, the vertex arrays, blending and depth writes by draw mode, the two
// texture units with their texture matrices, mappings and texture environments.
#pragma once

#include <array>
#include <vector>

#include "model/mesh.h"

// Which texture matrices applyMaterial pushed (restored by the draw's texture clean-up).
struct TextureMatrices {
  bool unit0 = false;
  bool unit1 = false;
};

// Expects: a current context with the capabilities detected, blending and the depth test
// (GL_LEQUAL) on, the mesh's arrays built, texture unit 0 selected, the mesh's world matrix on
// the modelview stack and the projection loaded (the screen mapping reads both).
// Leaves: lighting on when `lit`, culling per twosided, the material (or the current colour),
// alpha test GL_GREATER 0, vertex and normal arrays on the mesh, blending and depth writes of
// the draw mode, unit 0 textured (or not) with its environment and its texture matrix pushed
// when textured, unit 1 likewise when textureEnv is given, texture unit 0 selected, matrix mode
// GL_MODELVIEW, and for a wire mesh the line width `wireLineWidth`. Writes the clamped ambient
// back into the mesh. A screen mapping's coordinates
// go to `screenCoords` (grown to the mesh's vertices), where the coordinate array then points
// until the draw is done. Fatal "Unknown textureEnvMode %d" for an environment that cannot be
// drawn.
TextureMatrices applyMaterial(Mesh& mesh, bool lit, float viewerOpacity, float wireLineWidth,
                              std::vector<float>& screenCoords);

// The colour of the mesh at its opacity times `viewerOpacity`: the lit material's diffuse
// colour, or the current colour (the part of applyMaterial that differs between copies of a
// mesh drawn at several opacities).
void applyColor(const Mesh& mesh, bool lit, float viewerOpacity);
// The value applyColor sets: red, green, blue, alpha.
std::array<float, 4> meshColor(const Mesh& mesh, float viewerOpacity);
