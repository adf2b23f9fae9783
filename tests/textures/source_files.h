// Test helpers for reading the repository's texture sources.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The repository root: from the test environment, else the one the test was built from.
inline std::string sourceDir() {
  const char* dir = std::getenv("GDE_SOURCE_DIR");
  return dir ? dir : GDE_TEST_SOURCE_DIR;
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
