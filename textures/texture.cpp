// Texture records.
#include "textures/texture.h"

namespace {
bool validSize(int v) { return v >= 1 && v <= Texture::kMaxSize; }
}  // namespace

void Texture::allocatePixels(int width, int height) {
  // Negative dimensions count as zero, so allocatePixels(-3, 5) gives an empty vector; the size_t
  // product is taken after that clamp.
  pixels_.assign(std::size_t(width > 0 ? width : 0) * std::size_t(height > 0 ? height : 0) * 4, 0);
}

void Texture::setWidth(int width) {
  if (validSize(width)) width_ = width;
}

void Texture::setHeight(int height) {
  if (validSize(height)) height_ = height;
}
