// Fuzzes the texture generator with arbitrary description bytes at a small size: every input
// is either refused with a reason or generated without leaving the buffers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "textures/texture_generator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TextureGenerator generator;
  std::vector<std::uint8_t> out(32 * 32 * 4);
  generator.generate(data, size, 32, 32, out.data());
  return 0;
}
