// Karaoke lines: rows, show times and word-by-word sweep keys.
#include "tools/karaoke_lines.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/source_lexer.h"

namespace {

// Advances in pixels of characters 32 to 127 in the 2D scene's face ("Arial", bold, 42 pixels;
// Liberation Sans Bold on Linux, which has Arial's metrics). A test checks them against the font.
constexpr int kAdvance[96] = {
    12, 14, 20, 23, 23, 35, 30, 10, 14, 14, 16, 25, 12, 14, 12, 12,  //
    23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 14, 14, 25, 25, 25, 26,  //
    41, 29, 30, 30, 30, 28, 26, 33, 30, 12, 23, 30, 26, 35, 30, 33,  //
    28, 33, 30, 28, 27, 30, 28, 39, 28, 28, 26, 14, 12, 14, 25, 23,  //
    14, 23, 26, 23, 26, 23, 14, 26, 26, 12, 12, 23, 12, 37, 26, 26,  //
    26, 26, 16, 23, 14, 26, 23, 33, 23, 23, 21, 16, 12, 16, 25, 15,  //
};
constexpr double kScreenUnitsPerPixel = 2.0 / 640;

// Word ends that can be used: one per word, in order, inside the phrase.
bool wordEndsFit(const LyricLine& l, std::size_t words) {
  if (l.wordEnds.size() != words) return false;
  double previous = l.start;
  for (double e : l.wordEnds) {
    if (!std::isfinite(e) || e < previous || e > l.end) return false;
    previous = e;
  }
  return true;
}

// Where the sweep is at given times: (time, characters of the text sung by then). Each sung word
// sweeps from its first character to the next word's first; without usable word times the whole
// line sweeps evenly.
std::vector<std::pair<double, double>> sweepAnchors(const LyricLine& l) {
  std::vector<std::size_t> wordStarts;
  for (std::size_t i = 0; i < l.text.size(); ++i)
    if (l.text[i] != ' ' && (i == 0 || l.text[i - 1] == ' ')) wordStarts.push_back(i);
  const double length = double(l.text.size());
  if (wordStarts.empty() || !wordEndsFit(l, wordStarts.size())) return {{l.start, 0}, {l.end, length}};
  std::vector<std::pair<double, double>> anchors{{l.start, double(wordStarts[0])}};
  for (std::size_t k = 1; k < wordStarts.size(); ++k) anchors.emplace_back(l.wordEnds[k - 1], double(wordStarts[k]));
  anchors.emplace_back(l.end, length);
  return anchors;
}

// Characters sung at time t (the anchors are in time order).
double charactersAt(const std::vector<std::pair<double, double>>& anchors, double t) {
  double chars = anchors.front().second;
  for (std::size_t i = 1; i < anchors.size(); ++i) {
    const auto& [t0, c0] = anchors[i - 1];
    const auto& [t1, c1] = anchors[i];
    if (t >= t1) chars = c1;
    else if (t > t0) chars = c0 + (c1 - c0) * (t - t0) / (t1 - t0);
  }
  return chars;
}

// The karaoke value whose highlight edge (screen x = 2 karaoke - 1) stands `chars` characters
// into the text; fractions of a character interpolate across its advance.
double karaokeAt(const LyricLine& l, double x, double chars) {
  const std::size_t whole = std::size_t(chars);
  double edge = x + karaokeTextWidth(l.text, whole);
  if (whole < l.text.size()) edge += (chars - double(whole)) * (karaokeTextWidth(l.text, whole + 1) - (edge - x));
  return (edge + 1) / 2;
}

// The time at which the sweep reaches `chars` characters (the anchors rise in time and characters).
double timeAtCharacters(const std::vector<std::pair<double, double>>& anchors, double chars) {
  for (std::size_t i = 1; i < anchors.size(); ++i) {
    const auto& [t0, c0] = anchors[i - 1];
    const auto& [t1, c1] = anchors[i];
    if (chars <= c1) return c1 > c0 ? t0 + (t1 - t0) * (chars - c0) / (c1 - c0) : t1;
  }
  return anchors.back().first;
}

// A phrase too wide for the screen becomes several lines, split between words; each keeps the
// times of its own words.
std::vector<LyricLine> splitToFit(const LyricLine& l, double x) {
  const double room = 0.97 - x;  // screen units up to a small margin before the right edge
  if (karaokeTextWidth(l.text, l.text.size()) <= room) return {l};
  std::vector<std::size_t> starts, ends;
  for (std::size_t i = 0; i < l.text.size(); ++i) {
    if (l.text[i] != ' ' && (i == 0 || l.text[i - 1] == ' ')) starts.push_back(i);
    if (l.text[i] != ' ' && (i + 1 == l.text.size() || l.text[i + 1] == ' ')) ends.push_back(i + 1);
  }
  const bool timed = wordEndsFit(l, starts.size());
  const auto anchors = sweepAnchors(l);
  auto width = [&](std::size_t first, std::size_t last) {
    const std::string piece = l.text.substr(starts[first], ends[last] - starts[first]);
    return karaokeTextWidth(piece, piece.size());
  };
  std::vector<LyricLine> pieces;
  for (std::size_t first = 0, last = 0; first < starts.size(); first = ++last) {
    while (last + 1 < starts.size() && width(first, last + 1) <= room) ++last;
    LyricLine p;
    p.text = l.text.substr(starts[first], ends[last] - starts[first]);
    p.start = first == 0 ? l.start : timeAtCharacters(anchors, double(starts[first]));
    p.end = last + 1 == starts.size() ? l.end : timeAtCharacters(anchors, double(starts[last + 1]));
    if (timed) p.wordEnds.assign(l.wordEnds.begin() + long(first), l.wordEnds.begin() + long(last) + 1);
    pieces.push_back(p);
  }
  return pieces;
}

// Keys over the sung span [from, to] of a line (relative time 0..1).
std::vector<std::pair<double, double>> sweepKeys(const LyricLine& l, double from, double to, double x) {
  const auto anchors = sweepAnchors(l);
  auto relative = [&](double t) { return (t - from) / (to - from); };
  std::vector<std::pair<double, double>> keys{{0, karaokeAt(l, x, charactersAt(anchors, from))}};
  for (const auto& [t, chars] : anchors)
    if (t > from && t < to && relative(t) > keys.back().first) keys.emplace_back(relative(t), karaokeAt(l, x, chars));
  if (keys.back().first < 1) keys.emplace_back(1, karaokeAt(l, x, charactersAt(anchors, to)));
  return keys;
}

KaraokeShow show(const LyricLine& l, double from, double to, double x, double y, const double* colour) {
  KaraokeShow s;
  s.start = from;
  s.end = to;
  s.text = l.text;
  s.x = x;
  s.y = y;
  std::copy(colour, colour + 3, s.colour);
  return s;
}

}  // namespace

bool parseLyricLine(const std::string& text, LyricLine& l) {
  std::istringstream fields(text);
  std::string start, end;
  if (!(fields >> start >> end)) return false;
  if (!parseDouble(start, l.start) || !parseDouble(end, l.end)) return false;
  if (!std::isfinite(l.start) || !std::isfinite(l.end) || l.end <= l.start) return false;
  fields >> std::ws;
  if (fields.peek() == 'w') {
    std::string words;
    fields >> words;
    if (words.rfind("words=", 0) != 0) return false;
    std::istringstream ends(words.substr(6));
    std::string item;
    while (std::getline(ends, item, ',')) {
      double e = 0;
      if (!parseDouble(item, e)) return false;
      l.wordEnds.push_back(e);
    }
  }
  std::getline(fields >> std::ws, l.text);
  return true;
}

double karaokeTextWidth(const std::string& text, std::size_t chars) {
  int pixels = 0;
  for (std::size_t i = 0; i < chars && i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    pixels += c >= 32 && c < 128 ? kAdvance[c - 32] : 0;
  }
  return pixels * kScreenUnitsPerPixel;
}

std::vector<KaraokeShow> layoutKaraoke(const std::vector<LyricLine>& phrases, const KaraokeLayout& layout) {
  std::vector<LyricLine> lines;
  std::vector<bool> opensSplit;     // the first of several lines one phrase was split into
  std::vector<double> phraseStart;  // when the phrase a line belongs to starts
  for (const LyricLine& phrase : phrases) {
    std::vector<LyricLine> pieces = splitToFit(phrase, layout.x);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      lines.push_back(std::move(pieces[k]));
      opensSplit.push_back(k == 0 && pieces.size() > 1);
      phraseStart.push_back(phrase.start);
    }
  }
  const std::size_t n = lines.size();
  // Rows: alternate while lines follow each other; start over at the top once the screen is
  // clear. A split phrase starts at the top, so that its pieces read downwards.
  std::vector<int> row(n, 0);
  for (std::size_t i = 1; i < n; ++i) {
    const bool clear = lines[i].start - layout.ahead >= lines[i - 1].end + layout.linger;
    row[i] = clear || opensSplit[i] ? 0 : 1 - row[i - 1];
  }
  // The next line in the same row, or n.
  std::vector<std::size_t> nextInRow(n, n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n && nextInRow[i] == n; ++j)
      if (row[j] == row[i]) nextInRow[i] = j;
  // A line shows once the line before it in its row has been sung; the pieces of a split
  // phrase show together where their rows allow, so the whole phrase can be read ahead.
  std::vector<double> shown(n);
  for (std::size_t i = 0; i < n; ++i) shown[i] = std::min(std::max(0.0, phraseStart[i] - layout.ahead), lines[i].start);
  for (std::size_t i = 0; i < n; ++i)
    if (nextInRow[i] < n) {
      const std::size_t j = nextInRow[i];
      shown[j] = std::min(std::max(shown[j], lines[i].end), lines[j].start);
    }
  std::vector<KaraokeShow> shows;
  for (std::size_t i = 0; i < n; ++i) {
    const LyricLine& l = lines[i];
    const double y = row[i] == 0 ? layout.y : layout.y - layout.rowGap;
    double hidden = l.end + layout.linger;
    if (nextInRow[i] < n) hidden = std::min(hidden, shown[nextInRow[i]]);
    // Only one line is swept at a time: the next phrase's start ends this sweep.
    double sungEnd = std::min(l.end, hidden);
    if (i + 1 < n && lines[i + 1].start > l.start) sungEnd = std::min(sungEnd, lines[i + 1].start);
    if (shown[i] < l.start) shows.push_back(show(l, shown[i], l.start, layout.x, y, layout.colour));
    if (sungEnd > l.start) {
      shows.push_back(show(l, l.start, sungEnd, layout.x, y, layout.colour));
      shows.back().sweep = sweepKeys(l, l.start, sungEnd, layout.x);
    }
    if (hidden > sungEnd) shows.push_back(show(l, std::max(sungEnd, l.start), hidden, layout.x, y, kKaraokeLitColour));
  }
  return shows;
}
