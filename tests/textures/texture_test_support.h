// Small helpers for the texture tests: descriptions built in code, an archive image holding
// them, and access to generator pixels.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "pak/pak.h"
#include "textures/texture_generator.h"
#include "textures/texture_program.h"

struct TestOp {
  int code;
  std::vector<float> params;
};

// A description with the given operations per page.
inline std::vector<unsigned char> describe(
    std::initializer_list<std::pair<int, std::vector<TestOp>>> pages) {
  TextureProgram program{};
  for (const auto& [page, ops] : pages) {
    for (const TestOp& op : ops) {
      TexturePage& p = program[page];
      p.codes[p.count] = op.code;
      for (std::size_t i = 0; i < op.params.size(); ++i) p.params[p.count][i] = op.params[i];
      ++p.count;
    }
  }
  return writeTextureProgram(program);
}

// Opens an archive holding exactly `files` (archive names with backslashes).
inline void openTestPak(const std::vector<std::pair<std::string, std::vector<unsigned char>>>& files) {
  std::vector<unsigned char> image;
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  const std::size_t count = files.size();
  image.assign(2 + kPakDirectoryRowSize * count, 0);
  image[0] = static_cast<unsigned char>(count);
  image[1] = static_cast<unsigned char>(count >> 8);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t row = 2 + kPakDirectoryRowSize * i;
    std::memcpy(&image[row], files[i].first.c_str(), files[i].first.size());
    put32(row + kPakNameSize, std::uint32_t(image.size()));
    put32(row + kPakNameSize + 4, std::uint32_t(files[i].second.size()));
    image.insert(image.end(), files[i].second.begin(), files[i].second.end());
  }
  Pak_openImage(image.data(), image.size());
}

// Description "data\white": a white fill of buffer 0 and the shared page 4.
inline std::vector<unsigned char> whiteDescription() {
  return describe({{0, {{4, {0, 255, 255, 255}}}},
                   {4,
                    {{4, {4, 0, 0, 0}},
                     {10, {0, 1, 4, 1, 1}},
                     {10, {4, 2, 4, 1, 1}},
                     {10, {4, 3, 4, 1, 1}}}}});
}

inline std::uint8_t* pixelAt(TextureGenerator& g, int buffer, int x, int y) {
  return g.buffer(buffer) + (std::size_t(y) * g.width() + x) * 4;
}
