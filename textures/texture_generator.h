// The texture generator: runs a description's operations on six RGBA work buffers (0 to 4
// working images, 4 the result, 5 scratch) and hands back buffer 4 with opaque alpha.
// One instance serves the program; its buffers are reused while the size stays the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "textures/texture_operations.h"
#include "textures/texture_program.h"

class Texture;

class TextureGenerator {
 public:
  static constexpr int kScratch = 5;
  static constexpr int kResult = 4;
  static constexpr int kMaxSize = 2048;

  static TextureGenerator& instance();

  // Generates description file `fileName` (read through the archive) at width x height into
  // the texture's pixels; with `allocate` the texture first gets new zeroed pixels.
  void generate(Texture& texture, const char* fileName, int width, int height, bool allocate);

  // Generates the description image `bytes` into `out` (width * height * 4 bytes). Returns ""
  // or the reason nothing was generated (short image, bad size, an operation leaving its
  // buffers); no archive, no OpenGL, never fatal.
  std::string generate(const unsigned char* bytes, std::size_t size, int width, int height,
                       std::uint8_t* out);

  // Sets the buffer size: clears the buffers when it is unchanged, otherwise reallocates them.
  void prepare(int width, int height);
  // Runs every page of the loaded program.
  void runProgram();

  // The generator's own random numbers: -32768 to 32767; a state of 0 stays 0.
  int random() {
    randomState_ *= 22695477u;
    return std::int32_t(randomState_) >> 16;
  }
  void setRandomState(std::uint32_t state) { randomState_ = state; }
  std::uint32_t randomState() const { return randomState_; }

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t maskX() const { return maskX_; }
  std::uint32_t maskY() const { return maskY_; }
  std::size_t pixelCount() const { return std::size_t(width_) * height_; }
  // Buffer `index` (0 to 5; anything else is fatal).
  std::uint8_t* buffer(int index);
  // Buffer named by parameter value `p` (truncated, modulo 256).
  std::uint8_t* buffer(float p) { return buffer(textureBufferIndex(p)); }
  // Copies buffer `source` whole into scratch and returns scratch.
  const std::uint8_t* copyToScratch(float source);

  TextureProgram& program() { return program_; }

 private:
  std::string load(const unsigned char* bytes, std::size_t size, int width, int height);

  TextureProgram program_{};
  std::vector<std::uint8_t> buffers_[kTextureBuffers];
  int width_ = -1;
  int height_ = -1;
  std::uint32_t maskX_ = 0;
  std::uint32_t maskY_ = 0;
  std::uint32_t randomState_ = 0;
};

// "" when the program keeps within its limits at width x height, otherwise where and what.
std::string checkTextureProgram(const TextureProgram& program, int width, int height);
