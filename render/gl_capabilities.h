// What the OpenGL driver offers the 3D drawing: the multitexture entry points with the number
// of texture units, and separate specular colour. Detected once after the context is made (the
// shell does it at start-up); drawing code reads it here, never from the window.
#pragma once

#include <GL/gl.h>

namespace GLCapabilities {

using TextureUnitFunction = void (*)(GLenum unit);
using ProcAddressFunction = void* (*)(const char* name);

// Reads GL_EXTENSIONS of the current context and looks the multitexture entry points up.
void detect(ProcAddressFunction procAddress);
bool multitexture();
int textureUnits();
bool separateSpecular();
TextureUnitFunction activeTexture();
TextureUnitFunction clientActiveTexture();

// Makes texture unit `unit` (0 or 1) both the active and the client-active unit.
void selectTextureUnit(int unit);

}  // namespace GLCapabilities
