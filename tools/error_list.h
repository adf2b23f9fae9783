// How the compilers collect errors: every error of a source is kept as "FILE:LINE: message",
// in the order found, and a compile that found any writes nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

class ErrorList {
 public:
  explicit ErrorList(std::string fileName) : fileName_(std::move(fileName)) {}

  void add(int line, const std::string& message) { addIn(fileName_, line, message); }
  // An error in another file than the source (one it includes).
  void addIn(const std::string& fileName, int line, const std::string& message) {
    errors_.push_back(fileName + ":" + std::to_string(line) + ": " + message);
  }
  // The file that add() names from now on: an included file while it is read.
  void setFileName(std::string fileName) { fileName_ = std::move(fileName); }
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
