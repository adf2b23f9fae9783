// Line splitting, number and name checks for the line-based sources.
#include "tools/text_source.h"

#include <cstdlib>
#include <sstream>

namespace {

constexpr std::size_t kObjectNameMax = 31;

// Unlike the lexer's version, "#" and "//" always start a comment here, wherever they stand.
std::string stripComment(const std::string& line) {
  std::size_t cut = line.find('#');
  const std::size_t slashes = line.find("//");
  if (slashes < cut) cut = slashes;
  return cut == std::string::npos ? line : line.substr(0, cut);
}

}  // namespace

std::vector<SourceLine> splitSource(const std::string& source) {
  std::vector<SourceLine> lines;
  std::istringstream in(source);
  int number = 0;
  for (std::string text; std::getline(in, text);) {
    ++number;
    // Words are split by stream extraction at any whitespace; quotes have no meaning.
    std::istringstream words(stripComment(text));
    SourceLine line{number, {}};
    for (std::string w; words >> w;) line.words.push_back(w);
    // A line with no words is dropped but has still been counted, so numbers stay those of the
    // file.
    if (!line.words.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

void SourceErrors::add(int line, const std::string& message) {
  errors_.push_back(fileName_ + ":" + std::to_string(line) + ": " + message);
}

bool SourceErrors::integer(int line, const std::string& word, long lo, long hi, const char* what, int& out) {
  char* end = nullptr;
  // strtol skips leading blanks and takes a sign; on overflow it returns LONG_MAX or LONG_MIN,
  // which fall outside any narrower range.
  const long v = std::strtol(word.c_str(), &end, 10);
  // The empty check is needed because on "" end stays at the terminating zero and would pass the
  // *end test.
  if (word.empty() || *end != '\0' || v < lo || v > hi) {
    add(line, std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                  ", not '" + word + "'");
    return false;
  }
  out = int(v);
  return true;
}

bool SourceErrors::objectName(int line, const std::string& word) {
  for (char c : word)
    if (static_cast<unsigned char>(c) < 32 || c == 127) {
      add(line, "'" + word + "' holds a control character");
      return false;
    }
  if (word.size() <= kObjectNameMax) return true;
  add(line, "the name '" + word + "' is longer than 31 characters");
  return false;
}
