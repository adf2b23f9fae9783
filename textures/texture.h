// One registered texture: its RGBA pixels (kept after upload), size, OpenGL name, wrap mode
// and lower-cased name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Texture {
 public:
  static constexpr unsigned kNoGlName = 0xffffffffu;
  static constexpr int kMaxSize = 2048;

  Texture() = default;
  explicit Texture(unsigned glName) : glName_(glName) {}

  std::vector<std::uint8_t>& pixels() { return pixels_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // New zeroed pixels of width x height x 4 bytes.
  void allocatePixels(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Accepted only from 1 to 2048; other values leave the size unchanged.
  void setWidth(int width);
  void setHeight(int height);

  unsigned glName() const { return glName_; }
  bool repeat() const { return repeat_; }
  void setRepeat(bool repeat) { repeat_ = repeat; }
  const std::string& name() const { return name_; }
  void setName(const char* name) { name_ = name; }

 private:
  std::vector<std::uint8_t> pixels_;
  int width_ = 0;
  int height_ = 0;
  unsigned glName_ = kNoGlName;
  bool repeat_ = false;
  std::string name_;
};
