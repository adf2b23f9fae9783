// Builds archive images in memory for tests: a list of (name, bytes) becomes the image layout
// the archive reads.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pak/pak.h"

inline std::vector<unsigned char> makePakImage(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<unsigned char> image(2 + kPakDirectoryRowSize * files.size(), 0);
  image[0] = static_cast<unsigned char>(files.size() & 0xff);
  image[1] = static_cast<unsigned char>(files.size() >> 8);
  auto put32 = [&image](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::size_t row = 2 + kPakDirectoryRowSize * i;
    std::copy(files[i].first.begin(), files[i].first.end(), image.begin() + std::ptrdiff_t(row));
    put32(row + kPakNameSize, std::uint32_t(image.size()));
    put32(row + kPakNameSize + 4, std::uint32_t(files[i].second.size()));
    image.insert(image.end(), files[i].second.begin(), files[i].second.end());
  }
  return image;
}

// Opens an archive holding `files`.
inline void openTestPak(const std::vector<std::pair<std::string, std::string>>& files) {
  const auto image = makePakImage(files);
  Pak_openImage(image.data(), image.size());
}
