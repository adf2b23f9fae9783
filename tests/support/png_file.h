// Reading a PNG file back for the tests that check written pictures.
#pragma once

#include <png.h>

#include <string>
#include <vector>

// Decodes a PNG to 8-bit pixels of `channels` bytes (3: RGB, 4: RGBA), rows top first; empty
// when it cannot be read.
inline std::vector<unsigned char> decodePng(const std::string& path, int channels, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = int(image.width), height = int(image.height);
  return pixels;
}
