// texpreview: renders a texture description to a PNG, to look at a texture while designing it.
//
//   texpreview INPUT [--mask MASK] [--size N] [--tile] -o OUTPUT.png
// INPUT and MASK are sources ("*.txt") or compiled ".tex" files. With a mask the PNG's alpha is
// the mask's mean brightness, as the engine makes it; --tile shows 2 x 2 copies to check seams.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "output/png_writer.h"
#include "textures/texture_generator.h"
#include "textures/texture_pixel_math.h"
#include "tools/source_file.h"
#include "tools/texture_source.h"

namespace {

bool render(TextureGenerator& generator, const std::string& path, int size, std::vector<std::uint8_t>& out) {
  std::vector<unsigned char> bytes;
  std::vector<std::string> errors;
  if (!loadTextureDescription(path, bytes, errors)) {
    for (const std::string& e : errors) std::cerr << e << "\n";
    return false;
  }
  out.assign(std::size_t(size) * size * 4, 0);
  const std::string problem = generator.generate(bytes.data(), bytes.size(), size, size, out.data());
  if (problem.empty()) return true;
  std::cerr << path << ": " << problem << "\n";
  return false;
}

std::vector<std::uint8_t> tiled(const std::vector<std::uint8_t>& image, int size) {
  std::vector<std::uint8_t> out(image.size() * 4);
  const std::size_t row = std::size_t(size) * 4;
  for (int y = 0; y < 2 * size; ++y)
    for (int copy = 0; copy < 2; ++copy)
      std::memcpy(out.data() + y * 2 * row + copy * row, image.data() + (y % size) * row, row);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage = "usage: texpreview INPUT [--mask MASK] [--size N] [--tile] -o OUTPUT.png\n";
  std::string input, mask, output;
  int size = 256;
  bool tile = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help") {
      std::cout << usage
                << "Draws a texture source (*.txt) or a compiled description as a PNG; --mask takes the alpha\n"
                   "from a second description, --size N (a power of two up to 2048, default 256), --tile shows\n"
                   "two by two copies to check the seams.\n";
      return 0;
    }
    if (arg == "-o" && hasValue) output = argv[++i];
    else if (arg == "--mask" && hasValue) mask = argv[++i];
    else if (arg == "--size" && hasValue) size = std::atoi(argv[++i]);
    else if (arg == "--tile") tile = true;
    else if (input.empty() && arg[0] != '-') input = arg;
    else {
      std::cerr << usage;
      return 2;
    }
  }
  // the generator refuses other sizes, but the image would be allocated before it could say so
  if (input.empty() || output.empty() || size < 1 || size > TextureGenerator::kMaxSize) {
    std::cerr << usage;
    return 2;
  }
  for (const std::string& description : {input, mask})
    if (!description.empty() && sameFile(output, description)) {
      std::cerr << "texpreview: the output " << output << " is the description " << description << "\n" << usage;
      return 2;
    }
  TextureGenerator generator;
  std::vector<std::uint8_t> image, maskImage;
  if (!render(generator, input, size, image)) return 1;
  if (!mask.empty()) {
    if (!render(generator, mask, size, maskImage)) return 1;
    alphaFromMask(image.data(), maskImage.data(), image.size() / 4);
  }
  const int side = tile ? 2 * size : size;
  const std::vector<std::uint8_t> shown = tile ? tiled(image, size) : image;
  if (!writePng(output, shown.data(), side, side, 4).empty()) {
    std::cerr << output << ":0: cannot write\n";
    return 1;
  }
  return 0;
}
