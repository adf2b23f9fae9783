// Fuzzes the start-up texture list: the bytes are "used_textures.log" on disk, which takes
// precedence over the archive's, and every texture it names is loaded from the production's
// archive into one manager (so each real texture is generated once, not on every input).
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz/fatal_as_exception.h"
#include "fuzz/offscreen_gl.h"
#include "fuzz/scratch_dir.h"
#include "pak/pak.h"
#include "textures/texture_list.h"
#include "textures/texture_manager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchDir("texture_list_fuzz");
  openOffscreenContext(64, 64);
  Pak_open();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(kTextureListFile, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  // Leave room so that a long list finds the table full only as an input of its own.
  if (TextureManager::instance().count() > TextureManager::kMaxTextures / 2) TextureManager::destroyInstance();
  runRejectingFatal([] { uploadTextureList(TextureManager::instance()); });
  return 0;
}
