// Moving texture pixels to OpenGL: mipmapped upload under the texture's own OpenGL name, and
// deletion of a set of names. Needs a current context.
#pragma once

#include <vector>

#include "textures/texture.h"

// Binds the texture's name, sets wrap (repeat or clamp to edge), linear filters and modulate,
// and builds all mipmap levels from its RGBA pixels.
void uploadTexture(const Texture& texture, bool repeat);
void deleteTextures(const std::vector<unsigned>& glNames);
