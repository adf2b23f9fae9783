// The start-up upload of the texture list: every texture the production uses is generated and
// uploaded before playback, so nothing is generated in the middle of the show.
#pragma once

class TextureManager;

constexpr const char* kTextureListFile = "used_textures.log";

// Loads every "name flag" line of `listFile` through TextureManager::get (repeat when the flag
// is exactly 1). A missing list is skipped silently.
void uploadTextureList(TextureManager& manager, const char* listFile = kTextureListFile);
