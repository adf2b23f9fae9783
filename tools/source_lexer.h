// Reading the compilers' line-based sources: lines split into words at blanks, comments cut
// off, quoted texts kept as one word, and numbers read through std::from_chars with the range
// checks the compilers share.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/error_list.h"

struct SourceLine {
  int number = 0;
  std::vector<std::string> words;
};

// How a source's words and comments are written.
struct SourceSyntax {
  bool slashComments = true;  // "//" starts a comment as "#" does
  // "#" starts a comment wherever it stands; otherwise only at a word's start (G#3 is a word).
  bool hashInWords = true;
  // A word starting with a double quote runs to the next one (blanks included, quotes kept);
  // a quote that does not close is reported with this message. Null: quotes are plain.
  const char* unclosedQuote = nullptr;
};

// Reads a source line by line.
class SourceReader {
 public:
  SourceReader(const std::string& source, ErrorList& errors, const SourceSyntax& syntax = {});

  // The next line that holds words; false at the end. A line whose quote does not close is
  // reported in the error list (in line order with what the caller reports) and skipped.
  bool next(SourceLine& line);
  // The lines read so far: at the end, the number of lines of the source.
  int linesRead() const { return number_; }

 private:
  std::istringstream in_;
  ErrorList& errors_;
  SourceSyntax syntax_;
  int number_ = 0;
};

// All the lines of `source` that hold words, read as SourceReader reads them.
std::vector<SourceLine> splitSource(const std::string& source, ErrorList& errors, const SourceSyntax& syntax = {});

// The whole word as a number, an optional sign first; false when it is not one (or does not fit).
bool parseInteger(std::string_view word, long& out);
bool parseDouble(std::string_view word, double& out);
bool parseFloat(std::string_view word, float& out);

// Range-checked reading of a line's words; each failure adds an error saying what is accepted.
class WordReader {
 public:
  WordReader(ErrorList& errors, int line) : errors_(errors), line_(line) {}

  // A whole number from lo to hi.
  bool integer(const std::string& word, long lo, long hi, const char* what, int& out);
  bool i16(const std::string& word, const char* what, int& out) { return integer(word, -32768, 32767, what, out); }
  // An object name as the engine keeps it: printable characters, at most `maxLength`.
  bool objectName(const std::string& word, std::size_t maxLength);
  // Printable characters only: names are stored up to a zero byte.
  bool printable(const std::string& word);

 private:
  ErrorList& errors_;
  int line_;
};
