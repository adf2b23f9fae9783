// Fuzzes the texture generator with arbitrary description bytes at the engine's texture size:
// every input is either refused with a reason or generated without leaving the buffers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "textures/texture_generator.h"
#include "textures/texture_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TextureGenerator generator;
  constexpr int kSize = TextureManager::kTextureSize;
  std::vector<std::uint8_t> out(kSize * kSize * 4);
  generator.generate(data, size, kSize, kSize, out.data());
  return 0;
}
