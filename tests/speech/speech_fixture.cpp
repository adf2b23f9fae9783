/*
 * Shared helpers for the speech tests. The starter phoneme table is compiled once from its source
 * under the source root and kept in a function-local static, and a PhonemeSet is built once from
 * those bytes. Phrase blocks are built from words, and a band's power is estimated from samples.
 */
#include "speech_fixture.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/phoneme_source.h"

// Compiler errors are not checked here, so the bytes are returned as they are; an unreadable file
// compiles from empty text.
const std::vector<unsigned char>& starterTableBytes() {
  static const std::vector<unsigned char> bytes = [] {
    const std::string path = std::string(GDE_SOURCE_ROOT) + "/data/data/speak.dat.txt";
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return compilePhonemeSource(text.str(), path).bytes;
  }();
  return bytes;
}

// The set points into the static byte vector. "data\\speak.dat" is the name its error messages
// use.
const PhonemeSet& starterSet() {
  static const PhonemeSet set(starterTableBytes().data(), starterTableBytes().size(),
                              "data\\speak.dat");
  return set;
}

// The layout is a count byte, then for each word its letters, a NUL, the note and the eighths.
// Every value is cast to unsigned char, so any value above 255 wraps.
std::vector<unsigned char> phraseBlock(const std::vector<PhraseWord>& words) {
  std::vector<unsigned char> block{static_cast<unsigned char>(words.size())};
  for (const PhraseWord& w : words) {
    block.insert(block.end(), w.letters.begin(), w.letters.end());
    block.push_back(0);
    block.push_back(static_cast<unsigned char>(w.note));
    block.push_back(static_cast<unsigned char>(w.eighths));
  }
  return block;
}

// Averages the power at 24 evenly spaced frequencies across [lo, hi], each found by a
// single-frequency DFT at 44100 Hz and divided by the sample count. For example, lo = 0 and hi =
// 2400 probes 50, 150, and so on up to 2350. With no samples, each term is 0 / 0, which gives NaN.
double bandPower(const std::vector<float>& samples, double lo, double hi) {
  const int steps = 24;
  double total = 0;
  for (int s = 0; s < steps; ++s) {
    const double f = lo + (hi - lo) * (s + 0.5) / steps;
    const double step = 2.0 * M_PI * f / 44100.0;
    double re = 0, im = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      re += samples[i] * std::cos(step * double(i));
      im += samples[i] * std::sin(step * double(i));
    }
    total += (re * re + im * im) / double(samples.size());
  }
  return total / steps;
}
