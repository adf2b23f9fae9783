// Reading the toolkit's line-based sources: comments ("#" or "//" to the end of the line),
// words split at blanks, whole numbers and names checked as they are read, and errors collected
// as "FILE:LINE: message".
#pragma once

#include <string>
#include <vector>

struct SourceLine {
  int number = 0;
  std::vector<std::string> words;
};

// The lines of `source` that hold words, comments removed.
std::vector<SourceLine> splitSource(const std::string& source);

// What a compiler hands back: the file's bytes, or the errors that stopped it.
struct CompileResult {
  std::vector<unsigned char> bytes;
  std::vector<std::string> errors;  // "FILE:LINE: message"
};

class SourceErrors {
 public:
  explicit SourceErrors(std::string fileName) : fileName_(std::move(fileName)) {}

  void add(int line, const std::string& message);
  bool empty() const { return errors_.empty(); }
  std::vector<std::string>& list() { return errors_; }

  // A whole number from lo to hi in `word`; otherwise an error saying what is accepted.
  bool integer(int line, const std::string& word, long lo, long hi, const char* what, int& out);
  bool i16(int line, const std::string& word, const char* what, int& out) {
    return integer(line, word, -32768, 32767, what, out);
  }
  // An object name as the engine keeps it: 1 to 31 printable characters.
  bool objectName(int line, const std::string& word);

 private:
  std::string fileName_;
  std::vector<std::string> errors_;
};
