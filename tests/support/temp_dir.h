// A fresh temporary directory that a test works in: created and entered on construction, left
// and removed on destruction.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

class TempWorkDir {
 public:
  explicit TempWorkDir(const std::string& prefix) : previous_(std::filesystem::current_path()) {
    std::string pattern = "/tmp/" + prefix + "_XXXXXX";
    root_ = mkdtemp(pattern.data());
  }
  ~TempWorkDir() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(root_);
  }
  TempWorkDir(const TempWorkDir&) = delete;
  TempWorkDir& operator=(const TempWorkDir&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // Makes `relative` (below the root) the working directory, creating it.
  void enter(const std::filesystem::path& relative = {}) {
    std::filesystem::create_directories(root_ / relative);
    std::filesystem::current_path(root_ / relative);
  }

 private:
  std::filesystem::path previous_, root_;
};
