// Fuzzes the scene list reader: the bytes are read as the archive's scene list and, since a disk
// file takes precedence and ends its lines differently, once more as a file on disk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fatal_as_exception.h"
#include "fuzz/scratch_dir.h"
#include "scenes/scene_list.h"
#include "tests/support/pak_image.h"

namespace {

constexpr std::size_t kFieldMax = 59;

void checkEntries() {
  for (const SceneListEntry& e : readSceneList())
    if (e.name.empty() || e.name.size() > kFieldMax || e.script.size() > kFieldMax) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchDir("scene_list_fuzz");
  std::filesystem::create_directory("data");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  runRejectingFatal([&] {
    openTestPak({{kSceneListFile, text}});
    checkEntries();
    std::ofstream("data/standard_scenes.vxs", std::ios::binary) << text;
    checkEntries();
  });
  std::filesystem::remove("data/standard_scenes.vxs");
  Pak_close();
  return 0;
}
