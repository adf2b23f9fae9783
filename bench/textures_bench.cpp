// Speed of the texture generator: every operation on a 256 x 256 buffer, and the production's
// whole texture library generated (and uploaded, when an OpenGL context can be made).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "pak/pak.h"
#include "platform/window.h"
#include "textures/texture_generator.h"
#include "textures/texture_list.h"
#include "textures/texture_manager.h"
#include "tools/texture_source.h"

namespace {

// An operation code and up to ten parameters. Parameters left out of an initializer are zero.
struct OpCase {
  int code;
  float params[10];
};

// Typical parameters, as the library uses them.
const OpCase kCases[] = {
    {0, {0, 16, 7, 256, 1}},        {2, {0, 64, 7, 256, 119, 8, 1}}, {3, {0, 1}},
    {4, {0, 10, 20, 30}},           {5, {0, 32, 32, 255, 255, 255}}, {6, {0, 9, 16, 1}},
    {10, {0, 1, 2, 1, 1}},          {11, {0, 1, 2, 1, 1}},           {12, {0, 1, 2}},
    {20, {0, 1, 2, 2, 2}},          {21, {0, 1, 1, 0, 2}},           {22, {0, 1, -20, 5, 30}},
    {23, {0, 1, 40, 0, 20}},        {30, {0, 1}},                    {31, {0, 1}},
    {33, {0, 1}},                   {34, {0, 1}},                    {35, {0, 1}},
    {36, {0, 1}},                   {37, {0, 1, 24}},                {38, {0, 1, 40}},
    {42, {0, 1, 2, 0.05f, 0.05f}},  {44, {0, 1, 3, 4}},              {45, {0, 1, 17, 9}},
    {47, {0, 1, 2000}},             {50, {0, 1}},                    {51, {0, 1}},
};

// The range index selects a case from kCases. Before timing, operation 0 runs twice with different
// parameters, so the generator's buffers hold content for operations that read them. Repeated runs
// then work on their own earlier output.
void BM_Operation(benchmark::State& state) {
  const OpCase& c = kCases[state.range(0)];
  const TextureOperation* op = findTextureOperation(c.code);
  TextureGenerator g;
  g.prepare(256, 256);
  const float noise[10] = {0, 8, 3, 256, 1};
  findTextureOperation(0)->run(g, noise);
  const float noise2[10] = {1, 32, 4, 256, 1};
  findTextureOperation(0)->run(g, noise2);
  state.SetLabel(op->name);
  for (auto _ : state) {
    op->run(g, c.params);
    benchmark::DoNotOptimize(g.buffer(2));
  }
}
BENCHMARK(BM_Operation)->DenseRange(0, int(std::size(kCases)) - 1)->Unit(benchmark::kMicrosecond);

// The library's sources compiled once into an archive; the list names every texture.
std::vector<std::pair<std::string, std::vector<unsigned char>>>& library() {
  // The static is built on the first call and reused afterwards. Only names ending in ".tex.txt"
  // are kept, stored without ".txt": "stone.tex.txt" becomes "data\\stone.tex". Directory order is
  // unspecified.
  static std::vector<std::pair<std::string, std::vector<unsigned char>>> files = [] {
    std::vector<std::pair<std::string, std::vector<unsigned char>>> out;
    const std::string dir = std::string(GDE_SOURCE_DIR) + "/data/data";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      const std::string file = entry.path().filename().string();
      if (file.size() < 8 || file.compare(file.size() - 8, 8, ".tex.txt") != 0) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      out.push_back({"data\\" + file.substr(0, file.size() - 4), compileTextureSource(text, file).bytes});
    }
    return out;
  }();
  return files;
}

void BM_GenerateLibrary(benchmark::State& state) {
  TextureGenerator g;
  std::vector<std::uint8_t> out(256 * 256 * 4);
  // One output buffer of 256 x 256 x 4 bytes is reused for every texture.
  for (auto _ : state)
    for (const auto& f : library()) g.generate(f.second.data(), f.second.size(), 256, 256, out.data());
  state.counters["textures"] = double(library().size());
}
BENCHMARK(BM_GenerateLibrary)->Unit(benchmark::kMillisecond);

// The start-up step: the texture list through the manager (generation, masks, mipmapped upload).
void BM_UploadLibrary(benchmark::State& state) {
  platform::WindowSettings settings;
  settings.fullScreen = false;
  settings.hidden = true;
  // Without a window there is no context to upload to, so the benchmark is skipped.
  if (platform::createWindow(settings) != platform::CreateFailure::None) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  std::string list;
  // The list also drops ".tex", so "data\\stone.tex" becomes the line "data\\stone 1\r\n".
  for (const auto& f : library()) list += f.first.substr(0, f.first.size() - 4) + " 1\r\n";
  // A copy is used, so appending the list file leaves the cached library unchanged.
  auto files = library();
  files.push_back({"used_textures.log", std::vector<unsigned char>(list.begin(), list.end())});
  // Byte 0 holds the file count, which caps the archive at 255 files. Directory rows start at byte
  // 2, each holding a name followed by a 4-byte offset and a 4-byte size.
  std::vector<unsigned char> image(2 + kPakDirectoryRowSize * files.size(), 0);
  image[0] = std::uint8_t(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    unsigned char* row = &image[2 + kPakDirectoryRowSize * i];
    std::copy(files[i].first.begin(), files[i].first.end(), row);
    // Each offset is the image's size before that file is appended. The directory was sized for
    // every row up front, so the first file starts right after it.
    const std::uint32_t offset = std::uint32_t(image.size()), size = std::uint32_t(files[i].second.size());
    for (int b = 0; b < 4; ++b) {
      // The offset and size are written least significant byte first.
      image[2 + kPakDirectoryRowSize * i + kPakNameSize + b] = std::uint8_t(offset >> (8 * b));
      image[2 + kPakDirectoryRowSize * i + kPakNameSize + 4 + b] = std::uint8_t(size >> (8 * b));
    }
    image.insert(image.end(), files[i].second.begin(), files[i].second.end());
  }
  Pak_openImage(image.data(), image.size());
  for (auto _ : state) {
    // Each iteration uses a fresh manager and releases its textures, so every pass uploads the
    // whole list again.
    TextureManager manager;
    uploadTextureList(manager);
    state.counters["textures"] = manager.count();
    manager.releaseAll();
  }
  Pak_close();
  platform::destroyWindow();
}
BENCHMARK(BM_UploadLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
