// The compilers' lexer: comments, quoted words and numbers as each source syntax writes them.
#include "tools/source_lexer.h"

#include <gtest/gtest.h>

namespace {

// Each case is one line, so splitSource must return one SourceLine with exactly these words and no
// error. Plain syntax cuts the line at '#' or '//' even inside a word and never groups quotes, and
// hashOnly cuts only at '#'. Quoted syntax keeps '#' inside a word as text, keeps a quote that
// opens a word as one word with its marks, and leaves '//' as text.
TEST(SourceLexer, WordsAndCommentsOfEachSyntax) {
  const SourceSyntax plain;                                    // mesh, pose, sequence, texture
  const SourceSyntax hashOnly{false, true, nullptr};           // phoneme tables
  const SourceSyntax quoted{false, false, "unclosed"};         // songs and projects
  const struct {
    const SourceSyntax& syntax;
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {plain, "  a\tb  # c", {"a", "b"}},
      {plain, "a//b c", {"a"}},
      {plain, "a#b", {"a"}},
      {plain, "\"x y\"", {"\"x", "y\""}},
      {hashOnly, "a//b #c", {"a//b"}},
      {quoted, "G#3 # rest", {"G#3"}},
      {quoted, "t \"a # b\" c", {"t", "\"a # b\"", "c"}},
      {quoted, "x\"y z\"", {"x\"y", "z\""}},
      {quoted, "a //b", {"a", "//b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ErrorList errors("f");
    const std::vector<SourceLine> lines = splitSource(c.line, errors, c.syntax);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].words, c.words);
    EXPECT_TRUE(errors.empty());
  }
}

TEST(SourceLexer, LinesAreNumberedAndAnUnclosedQuoteIsReportedInOrder) {
  ErrorList errors("f");
  SourceReader reader("\n# none\nfirst\n say \"open\nlast", errors, {false, false, "unclosed"});
  SourceLine line;
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line.number, 3);
  EXPECT_TRUE(errors.empty());
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line.number, 5);
  EXPECT_EQ(errors.take(), std::vector<std::string>{"f:4: unclosed"});
  EXPECT_FALSE(reader.next(line));
  // linesRead counts every line, blank, comment and dropped ones included.
  EXPECT_EQ(reader.linesRead(), 5);
}

TEST(SourceLexer, NumbersAreWholeWords) {
  long i = 0;
  double d = 0;
  float f = 0;
  EXPECT_TRUE(parseInteger("+12", i) && i == 12);
  EXPECT_TRUE(parseInteger("-7", i) && i == -7);
  // One optional sign, then decimal digits to the end of the word, within the range of long: no
  // hex, no fraction, no suffix.
  for (const char* bad : {"", "+", "+-1", "1x", "0x10", "1.0", "99999999999999999999"})
    EXPECT_FALSE(parseInteger(bad, i)) << bad;
  EXPECT_TRUE(parseDouble("+2.5e1", d) && d == 25);
  EXPECT_TRUE(parseDouble(".5", d) && d == 0.5);
  EXPECT_FALSE(parseDouble("2.5s", d));
  EXPECT_TRUE(parseFloat("0.1", f) && f == 0.1f);
}

TEST(SourceLexer, WordReaderSaysWhatIsAccepted) {
  ErrorList errors("f");
  WordReader read(errors, 2);
  int v = 0;
  EXPECT_FALSE(read.integer("300", 0, 255, "a count", v));
  EXPECT_FALSE(read.objectName(std::string(32, 'n'), 31));
  EXPECT_FALSE(read.printable("a\x01"));
  EXPECT_TRUE(read.i16("-32768", "a value", v) && v == -32768);
  EXPECT_EQ(errors.take(), (std::vector<std::string>{"f:2: a count must be a whole number from 0 to 255, not '300'",
                                                     "f:2: the name '" + std::string(32, 'n') +
                                                         "' is longer than 31 characters",
                                                     "f:2: 'a\x01' holds a control character"}));
}

}  // namespace
