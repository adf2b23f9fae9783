// vowels: renders every vowel of a phoneme table sustained on one note and reports the two
// strongest formant bands of its spectrum against the textbook formants of an adult male voice
// (Peterson and Barney's averages; Hillenbrand's for /e/ and /o/, a neutral tract for the
// schwa). A vowel passes when both measured bands lie within one band of the targets'.
// Diphthongs glide from their first frame on, so they are measured over their first 15 %,
// against the vowel they start from.
// Usage: vowels [TABLE] [--note N]   (TABLE: a compiled table or its source, *.txt; default
//        data/data/speak.dat.txt)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/byte_reader.h"
#include "speech/speech.h"
#include "tools/phoneme_source.h"

namespace {
constexpr const char* kUsage = "usage: vowels [TABLE] [--note N]\n"
                               "  TABLE: compiled phoneme table or its source (*.txt); default "
                               "data/data/speak.dat.txt\n  N: MIDI note to sing on, 36 to 84 (default 59)\n";
constexpr double kRate = 44100.0;

struct Vowel {
  char letter;
  const char* example;
  double f1, f2;
  bool diphthong;
};
const Vowel kVowels[] = {
    {'i', "see", 270, 2290, false},  {'I', "bit", 390, 1990, false},  {'e', "say", 476, 2089, true},
    {'E', "bet", 530, 1840, false},  {'A', "cat", 660, 1720, false},  {'a', "father", 730, 1090, false},
    {'V', "but", 640, 1190, false},  {'O', "law", 570, 840, false},   {'o', "go", 497, 910, true},
    {'U', "book", 440, 1020, false}, {'u', "you", 300, 870, false},   {'$', "bird", 490, 1350, false},
    {'&', "about", 500, 1500, false}, {'%', "my", 730, 1090, true},  {'@', "now", 730, 1090, true},
};

std::vector<unsigned char> loadTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "vowels: cannot open %s\n", path.c_str());
    std::exit(1);
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".txt")) return {bytes.begin(), bytes.end()};
  const CompileResult result = compilePhonemeSource(bytes, path);
  for (const std::string& e : result.errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (!result.errors.empty()) std::exit(1);
  return result.bytes;
}

// Two seconds of the vowel alone on `note`.
std::vector<float> sing(const PhonemeSet& set, char letter, int note) {
  const unsigned char block[] = {1, static_cast<unsigned char>(letter), 0,
                                 static_cast<unsigned char>(note), 64};
  ByteReader reader(block, sizeof block, "vowels");
  SpeechPhrase phrase(&set);
  phrase.parse(reader, 120);
  return phrase.render();
}

// Mean power per Hz between lo and hi, from a Hann-windowed stretch of the sound.
double bandDensity(const std::vector<float>& s, std::size_t from, std::size_t to, double lo, double hi) {
  const int steps = std::max(2, int((hi - lo) / 15.0));
  double total = 0;
  for (int k = 0; k < steps; ++k) {
    const double w = 2 * M_PI * (lo + (hi - lo) * (k + 0.5) / steps) / kRate;
    double re = 0, im = 0;
    for (std::size_t i = from; i < to; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * double(i - from) / double(to - from));
      re += s[i] * hann * std::cos(w * double(i));
      im += s[i] * hann * std::sin(w * double(i));
    }
    total += re * re + im * im;
  }
  return total / steps;
}

int nearestBand(const std::vector<float>& bands, double hz) {
  int best = 0;
  for (int k = 1; k < int(bands.size()); ++k)
    if (std::fabs(std::log(bands[k] / hz)) < std::fabs(std::log(bands[best] / hz))) best = k;
  return best;
}
}  // namespace

int main(int argc, char** argv) {
  std::string tablePath = "data/data/speak.dat.txt";
  int note = 59;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") return std::fputs(kUsage, stdout), 0;
    if (arg == "--note" && i + 1 < argc) {
      char* end = nullptr;
      note = int(std::strtol(argv[++i], &end, 10));
      if (*end || note < 36 || note > 84) return std::fputs(kUsage, stderr), 2;
    } else if (arg[0] != '-') {
      tablePath = arg;
    } else {
      return std::fputs(kUsage, stderr), 2;
    }
  }
  const std::vector<unsigned char> table = loadTable(tablePath);
  const PhonemeSet set(table.data(), table.size(), tablePath);
  const std::vector<float>& bands = set.bandFrequencies();
  std::printf("vowels of %s sung on note %d; bands in Hz, targets as their nearest bands\n",
              tablePath.c_str(), note);
  std::printf("vowel          target F1 F2   nearest bands   strongest bands   result\n");
  int passed = 0, total = 0;
  for (const Vowel& v : kVowels) {
    if (!set.find(v.letter)) continue;
    const std::vector<float> s = sing(set, v.letter, note);
    const std::size_t from = std::size_t(s.size() * (v.diphthong ? 0.02 : 0.25));
    const std::size_t to = std::size_t(s.size() * (v.diphthong ? 0.15 : 0.75));
    std::vector<double> density(bands.size());
    for (std::size_t k = 0; k < bands.size(); ++k) {
      const double lo = k ? std::sqrt(bands[k - 1] * bands[k]) : bands[0] * 0.7;
      const double hi = k + 1 < bands.size() ? std::sqrt(bands[k] * bands[k + 1]) : bands[k] * 1.2;
      density[k] = bandDensity(s, from, to, lo, std::min(hi, 4500.0));
      if (lo >= 4500.0) density[k] = 0;
    }
    // F1: the strongest band below 1000 Hz; F2: the strongest band two or more bands above it,
    // up to 3000 Hz.
    int f1 = 0, f2 = -1;
    for (int k = 0; k < int(bands.size()) && bands[k] < 1000; ++k)
      if (density[k] > density[f1]) f1 = k;
    for (int k = f1 + 2; k < int(bands.size()) && bands[k] <= 3000; ++k)
      if (f2 < 0 || density[k] > density[f2]) f2 = k;
    const int t1 = nearestBand(bands, v.f1), t2 = nearestBand(bands, v.f2);
    const bool ok = f2 >= 0 && std::abs(f1 - t1) <= 1 && std::abs(f2 - t2) <= 1;
    passed += ok, ++total;
    std::printf("%c (%-6s)  %6.0f %5.0f   %6.0f %5.0f     %6.0f %5.0f     %s\n", v.letter, v.example,
                v.f1, v.f2, double(bands[t1]), double(bands[t2]), double(bands[f1]),
                f2 >= 0 ? double(bands[f2]) : 0.0, ok ? "within one band" : "OFF");
  }
  std::printf("%d of %d vowels within one band of both targets\n", passed, total);
  return passed == total ? 0 : 1;
}
