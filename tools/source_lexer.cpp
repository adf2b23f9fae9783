// Line splitting, comments, quotes and numbers for the compilers' sources.
#include "tools/source_lexer.h"

#include <cctype>
#include <charconv>

namespace {

bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Cuts the line at the earlier of the first "#" and, when slashComments is set, the first "//";
// npos is the largest size_t, so a missing marker never wins the comparison. Quotes are not looked
// at here, so a "#" inside a quoted text also cuts the line.
std::string stripComment(const std::string& line, const SourceSyntax& syntax) {
  std::size_t cut = line.find('#');
  const std::size_t slashes = syntax.slashComments ? line.find("//") : std::string::npos;
  if (slashes < cut) cut = slashes;
  return cut == std::string::npos ? line : line.substr(0, cut);
}

// Splits one line; false when a quote does not close.
bool splitLine(const std::string& text, const SourceSyntax& syntax, std::vector<std::string>& words) {
  // Without hashInWords the line stays whole, and "#" ends it only at a word's start (the check
  // below), so "G#3" stays one word while "G #3" ends after "G".
  const std::string line = syntax.hashInWords ? stripComment(text, syntax) : text;
  std::size_t i = 0;
  while (i < line.size()) {
    if (blank(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#' || (syntax.slashComments && line.compare(i, 2, "//") == 0)) break;
    // The quoted word keeps both quotes and its blanks: `say "a b" c` gives say, "a b" and c. A
    // quote inside a word is plain, because this is reached only at a word's start.
    if (line[i] == '"' && syntax.unclosedQuote) {
      const std::size_t close = line.find('"', i + 1);
      // Only reachable with unclosedQuote set; words pushed before the quote are dropped by
      // next(), which clears the line before reading the following one.
      if (close == std::string::npos) return false;
      words.push_back(line.substr(i, close - i + 1));
      i = close + 1;
      continue;
    }
    std::size_t j = i;
    while (j < line.size() && !blank(line[j])) ++j;
    words.push_back(line.substr(i, j - i));
    i = j;
  }
  return true;
}

// The word without a leading "+" (std::from_chars takes only "-").
std::string_view unsigned_(std::string_view word) {
  // Strips one "+" only when a digit-like character follows, so "+-5", "++5" and a lone "+" are
  // left as they are and then fail to parse.
  if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+') word.remove_prefix(1);
  return word;
}

template <typename Number>
bool parseWhole(std::string_view word, Number& out) {
  word = unsigned_(word);
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, out);
  // stop == end rejects trailing text ("12abc"); an out-of-range value sets error, so a word that
  // does not fit also fails.
  return !word.empty() && error == std::errc() && stop == end;
}

}  // namespace

SourceReader::SourceReader(const std::string& source, ErrorList& errors, const SourceSyntax& syntax)
    : in_(source), errors_(errors), syntax_(syntax) {}

bool SourceReader::next(SourceLine& line) {
  for (std::string text; std::getline(in_, text);) {
    // The count advances for every source line, blank, comment-only or skipped, so reported
    // numbers match the file's lines.
    line = {++number_, {}};
    // The message is unclosedQuote itself, which is non-null whenever splitLine returns false.
    if (!splitLine(text, syntax_, line.words)) errors_.add(number_, syntax_.unclosedQuote);
    else if (!line.words.empty()) return true;
  }
  return false;
}

std::vector<SourceLine> splitSource(const std::string& source, ErrorList& errors, const SourceSyntax& syntax) {
  std::vector<SourceLine> lines;
  SourceReader reader(source, errors, syntax);
  for (SourceLine line; reader.next(line);) lines.push_back(line);
  return lines;
}

bool parseInteger(std::string_view word, long& out) { return parseWhole(word, out); }
bool parseDouble(std::string_view word, double& out) { return parseWhole(word, out); }
bool parseFloat(std::string_view word, float& out) { return parseWhole(word, out); }

// lo and hi are inclusive and must lie within int, since the value is narrowed on success; with
// i16, "70000" reports "... from -32768 to 32767, not '70000'".
bool WordReader::integer(const std::string& word, long lo, long hi, const char* what, int& out) {
  long v = 0;
  if (!parseInteger(word, v) || v < lo || v > hi) {
    errors_.add(line_, std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
                           std::to_string(hi) + ", not '" + word + "'");
    return false;
  }
  out = int(v);
  return true;
}

bool WordReader::printable(const std::string& word) {
  // Bytes 0 to 31 and 127 are refused; bytes from 128 up, as in UTF-8 text, pass because of the
  // unsigned cast.
  for (char c : word)
    if (static_cast<unsigned char>(c) < 32 || c == 127) {
      errors_.add(line_, "'" + word + "' holds a control character");
      return false;
    }
  return true;
}

bool WordReader::objectName(const std::string& word, std::size_t maxLength) {
  if (!printable(word)) return false;
  // The length is counted in bytes, so a multibyte character uses several of maxLength; an empty
  // word passes.
  if (word.size() <= maxLength) return true;
  errors_.add(line_, "the name '" + word + "' is longer than " + std::to_string(maxLength) + " characters");
  return false;
}
