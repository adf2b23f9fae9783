// The texture generator: description loading, buffer management and the operation loop.
#include "textures/texture_generator.h"

#include <algorithm>
#include <cstring>

#include "core/report.h"
#include "pak/pak.h"
#include "textures/texture.h"

namespace {

// A power of two has one bit set, so v & (v - 1) is 0: 256 & 255 is 0, while 384 & 383 is 256. 1
// counts as 2 to the 0.
bool isPowerOfTwoSize(int v) { return v >= 1 && v <= TextureGenerator::kMaxSize && (v & (v - 1)) == 0; }

}  // namespace

std::string checkTextureProgram(const TextureProgram& program, int width, int height) {
  for (int p = 0; p < kTexturePages; ++p) {
    const TexturePage& page = program[p];
    const std::string where = "page " + std::to_string(p);
    // The count is checked before any operation is read, so a bad count never indexes codes or
    // params past kTexturePageOps.
    if (page.count < 0 || page.count > kTexturePageOps)
      return where + " has " + std::to_string(page.count) + " operations, a page holds 0 to 100";
    for (int i = 0; i < page.count; ++i) {
      const std::string problem = checkTextureOperation(page.codes[i], page.params[i], width, height);
      if (!problem.empty()) return where + ", operation " + std::to_string(i) + " (" + problem + ")";
    }
  }
  return "";
}

TextureGenerator& TextureGenerator::instance() {
  static TextureGenerator generator;
  return generator;
}

std::uint8_t* TextureGenerator::buffer(int index) {
  // An index outside 0 to kTextureBuffers - 1, or a buffer that prepare has not sized yet, goes to
  // reportError.
  if (index < 0 || index >= kTextureBuffers || buffers_[index].empty())
    reportError("Texture generator buffer %d does not exist", index);
  return buffers_[index].data();
}

const std::uint8_t* TextureGenerator::copyToScratch(float source) {
  const int index = textureBufferIndex(source);
  std::uint8_t* scratch = buffer(kScratch);
  // When the source is scratch itself nothing is copied.
  if (index != kScratch) std::memcpy(scratch, buffer(index), pixelCount() * 4);
  return scratch;
}

void TextureGenerator::prepare(int width, int height) {
  // width_ and height_ start at -1, so the first call with a real size reallocates.
  if (width == width_ && height == height_) {
    for (auto& b : buffers_) std::fill(b.begin(), b.end(), 0);
    return;
  }
  for (auto& b : buffers_) b.assign(std::size_t(width) * height * 4, 0);
  // A size change also empties the loaded program, which load then replaces.
  program_ = TextureProgram{};
  width_ = width;
  height_ = height;
  // The masks wrap coordinates only for powers of two, which load enforces: width 256 gives mask
  // 255.
  maskX_ = std::uint32_t(width - 1);
  maskY_ = std::uint32_t(height - 1);
}

void TextureGenerator::runProgram() {
  // Pages run in order and each page's operations in order; a code findTextureOperation does not
  // know is skipped.
  for (const TexturePage& page : program_)
    for (int i = 0; i < page.count; ++i)
      if (const TextureOperation* op = findTextureOperation(page.codes[i]))
        op->run(*this, page.params[i]);
}

std::string TextureGenerator::load(const unsigned char* bytes, std::size_t size, int width,
                                   int height) {
  if (!isPowerOfTwoSize(width) || !isPowerOfTwoSize(height))
    return "size " + std::to_string(width) + "x" + std::to_string(height) +
           " is not a power of two from 1 to 2048";
  TextureProgram program;
  std::string problem = readTextureProgram(bytes, size, program);
  // The program is checked only once it reads cleanly, and prepare runs only when both pass, so a
  // failed load leaves the buffers and the loaded program as they were.
  if (problem.empty()) problem = checkTextureProgram(program, width, height);
  if (!problem.empty()) return problem;
  prepare(width, height);
  // Assigned after prepare, since prepare empties program_ on a size change.
  program_ = program;
  return "";
}

std::string TextureGenerator::generate(const unsigned char* bytes, std::size_t size, int width,
                                       int height, std::uint8_t* out) {
  std::string problem = load(bytes, size, width, height);
  if (!problem.empty()) return problem;
  runProgram();
  const std::uint8_t* result = buffer(kResult);
  const std::size_t pixels = pixelCount();
  std::memcpy(out, result, pixels * 4);
  // Byte 3 of every RGBA pixel is set to 255, whatever alpha the result buffer held.
  for (std::size_t i = 0; i < pixels; ++i) out[i * 4 + 3] = 255;
  return "";
}

void TextureGenerator::generate(Texture& texture, const char* fileName, int width, int height,
                                bool allocate) {
  if (allocate) texture.allocatePixels(width, height);
  // Without allocate, the pixels must already hold exactly width * height * 4 bytes, for example
  // 262144 for 256 x 256.
  if (texture.pixels().size() != std::size_t(width) * height * 4)
    reportError("Texture %s holds %zu bytes of pixels, %dx%d needs %zu", fileName,
                texture.pixels().size(), width, height, std::size_t(width) * height * 4);
  std::vector<unsigned char> bytes;
  if (!Pak_readAll(fileName, bytes)) reportError("Tex file %s not found", fileName);
  const std::string problem = generate(bytes.data(), bytes.size(), width, height, texture.pixels().data());
  if (!problem.empty()) reportError("Tex file %s: %s", fileName, problem.c_str());
}
