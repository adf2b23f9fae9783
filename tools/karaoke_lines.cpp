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
// The least time a line should show before it is sung, where its row allows.
constexpr double kLeastLead = 1.0;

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

// The highlight leaves the space before a word this long before the word starts, so that the
// sweep's keys keep rising in time.
constexpr double kJumpSeconds = 0.0005;

std::vector<std::size_t> wordStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] != ' ' && (i == 0 || text[i - 1] == ' ')) starts.push_back(i);
  return starts;
}

// Where the highlight edge stands at given times: (time, screen units from the line's left end).
// At each sung word's start it jumps into the word's first letter, then sweeps to the next word;
// without usable word times the whole line sweeps evenly.
std::vector<std::pair<double, double>> sweepAnchors(const LyricLine& l) {
  const std::vector<std::size_t> starts = wordStarts(l.text);
  const double full = karaokeTextWidth(l.text, l.text.size());
  if (starts.empty() || !wordEndsFit(l, starts.size())) return {{l.start, 0}, {l.end, full}};
  const double leadIn = kKaraokeLeadInPixels * kScreenUnitsPerPixel;
  std::vector<std::pair<double, double>> anchors;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const double at = k == 0 ? l.start : l.wordEnds[k - 1];
    const double left = karaokeTextWidth(l.text, starts[k]);
    if (k > 0) anchors.emplace_back(std::max(at - kJumpSeconds, anchors.back().first), left);
    anchors.emplace_back(at, left + leadIn);
  }
  anchors.emplace_back(l.end, std::max(full, anchors.back().second));
  return anchors;
}

// The edge at time t (the anchors are in time order; at a jump the later one holds).
double edgeAt(const std::vector<std::pair<double, double>>& anchors, double t) {
  double edge = anchors.front().second;
  for (std::size_t i = 1; i < anchors.size(); ++i) {
    const auto& [t0, e0] = anchors[i - 1];
    const auto& [t1, e1] = anchors[i];
    if (t >= t1) edge = e1;
    else if (t > t0) edge = e0 + (e1 - e0) * (t - t0) / (t1 - t0);
  }
  return edge;
}

// The time at which an even sweep reaches `chars` characters of the text.
double evenTimeAt(const LyricLine& l, std::size_t chars) {
  return l.start + (l.end - l.start) * karaokeTextWidth(l.text, chars) / karaokeTextWidth(l.text, l.text.size());
}

// Where a phrase of `count` words with piece widths `width(first, last)` is cut: as few pieces as
// fit in `room`, and of those the cuts whose widest piece is narrowest, so that the rows are
// balanced (and the first piece is sung sooner, freeing its row for the next line). Returns the
// first word of each piece.
template <typename Width>
std::vector<std::size_t> balancedCuts(std::size_t count, double room, Width width) {
  constexpr double kNone = 1e300;
  // widest[j][i]: the narrowest widest piece over j pieces holding words 0..i-1; from[j][i] the
  // first word of the last of them.
  std::vector<std::vector<double>> widest(1, std::vector<double>(count + 1, kNone));
  std::vector<std::vector<std::size_t>> from(1, std::vector<std::size_t>(count + 1, 0));
  widest[0][0] = 0;
  while (widest.back()[count] >= kNone && widest.size() <= count) {
    const std::size_t j = widest.size();
    widest.emplace_back(count + 1, kNone);
    from.emplace_back(count + 1, 0);
    for (std::size_t i = 1; i <= count; ++i)
      for (std::size_t k = 0; k < i; ++k) {
        const double w = width(k, i - 1);
        const double v = std::max(widest[j - 1][k], w);
        if ((w <= room || i - k == 1) && v < widest[j][i]) widest[j][i] = v, from[j][i] = k;
      }
  }
  std::vector<std::size_t> cuts;
  for (std::size_t j = widest.size() - 1, i = count; j > 0; i = from[j][i], --j) cuts.insert(cuts.begin(), from[j][i]);
  return cuts;
}

// A phrase too wide for the screen becomes several lines, split between words; each keeps the
// times of its own words.
std::vector<LyricLine> splitToFit(const LyricLine& l, double x) {
  const double room = 0.97 - x;  // screen units up to a small margin before the right edge
  if (karaokeTextWidth(l.text, l.text.size()) <= room) return {l};
  const std::vector<std::size_t> starts = wordStarts(l.text);
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < l.text.size(); ++i)
    if (l.text[i] != ' ' && (i + 1 == l.text.size() || l.text[i + 1] == ' ')) ends.push_back(i + 1);
  const bool timed = wordEndsFit(l, starts.size());
  // When word k starts being sung.
  auto wordStart = [&](std::size_t k) { return k == 0 ? l.start : timed ? l.wordEnds[k - 1] : evenTimeAt(l, starts[k]); };
  auto width = [&](std::size_t first, std::size_t last) {
    const std::string piece = l.text.substr(starts[first], ends[last] - starts[first]);
    return karaokeTextWidth(piece, piece.size());
  };
  std::vector<std::size_t> cuts = balancedCuts(starts.size(), room, width);
  cuts.push_back(starts.size());
  std::vector<LyricLine> pieces;
  for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
    const std::size_t first = cuts[c], last = cuts[c + 1] - 1;
    LyricLine p;
    p.text = l.text.substr(starts[first], ends[last] - starts[first]);
    p.start = wordStart(first);
    p.end = last + 1 == starts.size() ? l.end : wordStart(last + 1);
    if (timed) p.wordEnds.assign(l.wordEnds.begin() + long(first), l.wordEnds.begin() + long(last) + 1);
    pieces.push_back(p);
  }
  return pieces;
}

// Keys over the sung span [from, to] of a line (relative time 0..1): the karaoke value puts the
// highlight edge (screen x = 2 karaoke - 1) where the sweep stands.
std::vector<std::pair<double, double>> sweepKeys(const LyricLine& l, double from, double to, double x) {
  const auto anchors = sweepAnchors(l);
  auto relative = [&](double t) { return (t - from) / (to - from); };
  auto karaoke = [&](double edge) { return (x + edge + 1) / 2; };
  std::vector<std::pair<double, double>> keys{{0, karaoke(edgeAt(anchors, from))}};
  for (const auto& [t, edge] : anchors)
    if (t > from && t < to && relative(t) > keys.back().first) keys.emplace_back(relative(t), karaoke(edge));
  if (keys.back().first < 1) keys.emplace_back(1, karaoke(edgeAt(anchors, to)));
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
  // Rows: each line takes the row that frees first, so that it can show as early as possible;
  // the screen starts over at the top once it is clear. The first piece of a split phrase takes
  // the top row where that still shows it kLeastLead early, so that the phrase reads downwards.
  std::vector<int> row(n, 0);
  double rowFree[2] = {0, 0};  // when the last line of each row has been sung
  for (std::size_t i = 0; i < n; ++i) {
    const bool clear = i == 0 || lines[i].start - layout.ahead >= lines[i - 1].end + layout.linger;
    if (clear) row[i] = 0;
    else if (opensSplit[i] && rowFree[0] <= lines[i].start - kLeastLead) row[i] = 0;
    else row[i] = rowFree[0] <= rowFree[1] ? 0 : 1;
    if (clear) rowFree[1 - row[i]] = 0;
    rowFree[row[i]] = lines[i].end;
  }
  // The next line in the same row, or n.
  std::vector<std::size_t> nextInRow(n, n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n && nextInRow[i] == n; ++j)
      if (row[j] == row[i]) nextInRow[i] = j;
  // A line shows once the line before it in its row has been sung; the pieces of a split
  // phrase show together where their rows allow, so the whole phrase can be read ahead, but
  // never a later piece before an earlier one.
  std::vector<double> shown(n);
  for (std::size_t i = 0; i < n; ++i) shown[i] = std::min(std::max(0.0, phraseStart[i] - layout.ahead), lines[i].start);
  for (std::size_t i = 0; i < n; ++i) {
    if (nextInRow[i] < n) {
      const std::size_t j = nextInRow[i];
      shown[j] = std::min(std::max(shown[j], lines[i].end), lines[j].start);
    }
    if (i > 0 && phraseStart[i] == phraseStart[i - 1]) shown[i] = std::max(shown[i], shown[i - 1]);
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
