// How the compilers collect errors: every error of a source is kept as "FILE:LINE: message",
// in the order found, and a compile that found any writes nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

class ErrorList {
 public:
  explicit ErrorList(std::string fileName) : fileName_(std::move(fileName)) {}

  void add(int line, const std::string& message) {
    errors_.push_back(fileName_ + ":" + std::to_string(line) + ": " + message);
  }
  bool empty() const { return errors_.empty(); }
  std::vector<std::string> take() { return std::move(errors_); }

 private:
  std::string fileName_;
  std::vector<std::string> errors_;
};

// What a compiler hands back: the file's bytes, or the errors that stopped it.
struct CompileResult {
  std::vector<unsigned char> bytes;
  std::vector<std::string> errors;  // "FILE:LINE: message"
};
