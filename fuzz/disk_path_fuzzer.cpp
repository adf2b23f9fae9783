// Fuzzes the mapping of archive names to disk files on a small scratch tree whose names differ
// from each other only in case: whatever the name, the lookup either finds nothing or a regular
// file whose path matches the name ignoring case; the archive's open and locate agree with it.
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fatal_as_exception.h"
#include "fuzz/scratch_dir.h"
#include "pak/disk_path.h"
#include "pak/pak.h"
#include "tests/support/pak_image.h"

namespace {

// Longer names only cost time: archive names hold at most 127 characters.
constexpr std::size_t kMaxName = 300;

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The name's path below the base: separators unified, empty and "." components dropped; "" when
// it climbs with "..", whose target the check cannot know.
std::string plainPath(const std::string& name) {
  std::string path, component;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && name[i] != '\\' && name[i] != '/') {
      component += name[i];
      continue;
    }
    if (component == "..") return "";
    if (!component.empty() && component != ".") path += (path.empty() ? "" : "/") + component;
    component.clear();
  }
  return path;
}

void checkFound(const std::string& base, const std::string& name) {
  const std::string found = findDiskFile(base, name.c_str());
  if (found.empty()) return;
  if (!isRegularFile(found)) std::abort();
  const std::string expected = plainPath(name);
  if (expected.empty()) return;
  const auto normal = [](const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); };
  if (strcasecmp(normal(found).c_str(), normal(base + expected).c_str()) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const auto& root = enterScratchDir("disk_path_fuzz");
  for (const char* file : {"work/data/Kuppel.vxs", "work/DATA/kuppel.VXS", "work/data/sub/Deep.txt",
                           "work/Data/Sub/deep.TXT", "work/readme", "commonData/data/shared.tex", "commonData/Only.txt"}) {
    std::filesystem::create_directories((root / file).parent_path());
    std::ofstream(root / file) << file;
  }
  std::filesystem::create_directories(root / "work/data/dir.vxs");
  std::filesystem::current_path(root / "work");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), std::min(size, kMaxName));
  if (name.find('\0') != std::string::npos) return 0;
  checkFound("", name);
  checkFound("../commonData/", name);
  runRejectingFatal([&] {
    openTestPak({{"data\\inside.vxs", "archived"}});
    const int where = Pak_locate(name.c_str());
    const int handle = Pak_fopen(name.c_str(), "rb");
    if ((handle >= 0) != (where >= 0)) std::abort();
    if (handle >= 0) {
      char line[64];
      Pak_fgets(line, sizeof line, handle);
      Pak_fclose(handle);
    }
  });
  Pak_close();
  return 0;
}
