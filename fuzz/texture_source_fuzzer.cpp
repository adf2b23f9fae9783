// Fuzzes the texture source compiler: a source is refused with "FILE:LINE: message" errors, or
// it compiles to a description that the generator makes at the engine's texture size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "textures/texture_generator.h"
#include "textures/texture_manager.h"
#include "textures/texture_program.h"
#include "tools/texture_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  const CompileResult result = compileTextureSource(source, "fuzz.tex.txt");
  if (!result.errors.empty()) {
    for (const std::string& e : result.errors)
      if (e.rfind("fuzz.tex.txt:", 0) != 0) std::abort();
    return 0;
  }
  if (result.bytes.size() != std::size_t(kTextureProgramBytes)) std::abort();
  static TextureGenerator generator;
  constexpr int kSize = TextureManager::kTextureSize;
  std::vector<std::uint8_t> out(kSize * kSize * 4);
  if (!generator.generate(result.bytes.data(), result.bytes.size(), kSize, kSize, out.data()).empty()) std::abort();
  return 0;
}
