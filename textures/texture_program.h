// The texture description file: five pages of at most 100 operations, each an operation code
// and ten float parameters, stored little-endian without a header (22020 bytes).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kTexturePages = 5;
constexpr int kTexturePageOps = 100;
constexpr int kTextureOpParams = 10;
constexpr std::size_t kTexturePageBytes = 4 + 4 * kTexturePageOps + 4 * kTexturePageOps * kTextureOpParams;
constexpr std::size_t kTextureProgramBytes = kTexturePages * kTexturePageBytes;
static_assert(kTexturePageBytes == 4404 && kTextureProgramBytes == 22020, "file layout");

struct TexturePage {
  std::int32_t count = 0;
  std::int32_t codes[kTexturePageOps] = {};
  float params[kTexturePageOps][kTextureOpParams] = {};
};

using TextureProgram = std::array<TexturePage, kTexturePages>;

// Reads the description from `bytes`. Returns "" or the problem: a file of any other length
// than 22020 bytes is damaged.
std::string readTextureProgram(const unsigned char* bytes, std::size_t size, TextureProgram& out);
// The exact file image of `program`.
std::vector<unsigned char> writeTextureProgram(const TextureProgram& program);
