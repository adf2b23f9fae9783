// The texture lookup the scene model and the script interpreter use in the running program:
// the process-wide texture manager.
#pragma once

#include "model/texture_lookup.h"
#include "textures/texture_manager.h"

class ManagedTextures : public TextureLookup {
 public:
  int get(const char* name, bool repeat) override { return TextureManager::instance().get(name, repeat); }
};
