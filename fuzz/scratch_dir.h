// A scratch working directory for fuzz targets that put files on disk: made and entered on the
// first call, removed when the fuzzer exits.
#pragma once

#include <filesystem>

#include "tests/support/temp_dir.h"

inline const std::filesystem::path& enterScratchDir(const char* prefix) {
  static TempWorkDir dir(prefix);
  dir.enter();
  return dir.root();
}
