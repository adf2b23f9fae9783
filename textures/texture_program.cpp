// Reading and writing the texture description file image.
#include "textures/texture_program.h"

#include <cstring>

#include "core/byte_reader.h"

std::string readTextureProgram(const unsigned char* bytes, std::size_t size, TextureProgram& out) {
  if (size < kTextureProgramBytes)
    return "truncated (" + std::to_string(size) + " of " + std::to_string(kTextureProgramBytes) +
           " bytes)";
  // Both length checks come before any read, so `out` is left untouched on a wrong length, and the
  // reads below consume exactly the 22020 bytes.
  if (size > kTextureProgramBytes)
    return std::to_string(size - kTextureProgramBytes) + " unexpected bytes after its five pages";
  ByteReader reader(bytes, size, "texture description");
  // Each page is read as its count, then the 100 codes, then the 100 × 10 parameters, the order
  // writeTextureProgram emits.
  for (TexturePage& page : out) {
    page.count = reader.i32();
    for (std::int32_t& code : page.codes) code = reader.i32();
    for (auto& op : page.params)
      for (float& p : op) p = reader.f32();
  }
  return "";
}

namespace {
void putU32(std::vector<unsigned char>& out, std::uint32_t v) {
  // Least significant byte first, the little-endian layout of the file.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
}  // namespace

std::vector<unsigned char> writeTextureProgram(const TextureProgram& program) {
  std::vector<unsigned char> out;
  out.reserve(kTextureProgramBytes);
  for (const TexturePage& page : program) {
    putU32(out, std::uint32_t(page.count));
    for (std::int32_t code : page.codes) putU32(out, std::uint32_t(code));
    for (const auto& op : page.params)
      for (float p : op) {
        // The float goes out as its bit pattern, so its exact bits reach the file.
        std::uint32_t bits;
        std::memcpy(&bits, &p, 4);
        putU32(out, bits);
      }
  }
  return out;
}
