// Karaoke lines from a song's phrase timings: where each sung line stands on screen, when it
// shows, and where its highlight is while it is sung.
//
// A phrase too wide for the screen is split between words into several lines. Each line takes
// the row that frees first, so the next line is up before the current one has been sung to its
// last word. A line shows as soon as its row is free (at most `ahead` seconds early; a later
// piece of a phrase never before an earlier one), is swept word by word while it is sung, the
// highlight reaching each word's first letter as the word starts, then stays lit until its row
// is needed again or `linger` has passed. Only the line being sung uses the stencil highlight; an upcoming line is drawn plain and
// a finished line in the highlight colour, so two lines never light each other's letters.
#pragma once

#include <string>
#include <utility>
#include <vector>

// One sung phrase: when it is sung, when each word ends (empty when the song does not say), and
// its text.
struct LyricLine {
  double start = 0, end = 0;
  std::vector<double> wordEnds;
  std::string text;
};

struct KaraokeLayout {
  double x = -0.8;        // left end of both rows
  double y = -0.2;        // baseline of the upper row
  double rowGap = 0.2;    // the lower row's baseline lies this much lower
  double ahead = 3.0;     // the most a line shows before it is sung
  double linger = 1.0;    // the most a finished line stays
  double colour[3] = {1, 1, 1};
};

// Pixels of a word's first letter that the highlight covers the moment the word starts: every
// glyph's ink begins within them, so the first letter lights up as the word is heard, however
// slowly the word is then swept.
constexpr double kKaraokeLeadInPixels = 5;

// The highlight colour of the 2D scene's karaoke band: a finished line is drawn in it.
constexpr double kKaraokeLitColour[3] = {1, 0.4, 0.4};

// One drawWindowsFont call over a span of time. `sweep` holds (relative time 0..1, karaoke value)
// keys while the line is sung and is empty otherwise (karaoke -1: no highlight).
struct KaraokeShow {
  double start = 0, end = 0;
  std::string text;
  double x = 0, y = 0;
  double colour[3] = {1, 1, 1};
  std::vector<std::pair<double, double>> sweep;
};

// One line of a timing file: "START END [words=E1,E2,...] lyric". False when it is not one.
bool parseLyricLine(const std::string& text, LyricLine& line);

// Screen units (of a 640-pixel-wide window) from the text's left end to character `chars`, in the
// face the 2D scene draws text with.
double karaokeTextWidth(const std::string& text, std::size_t chars);

// The drawing calls for phrases sorted by start time.
std::vector<KaraokeShow> layoutKaraoke(const std::vector<LyricLine>& lines, const KaraokeLayout& layout);
