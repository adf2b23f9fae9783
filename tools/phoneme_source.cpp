// Compiler of the phoneme table source: parses line by line, builds each frame's band levels
// from explicit values or spectral shapes, and packs them two levels to a byte.
#include "tools/phoneme_source.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {
constexpr int kMaxLevel = 15;
constexpr double kDefaultSlope = 16.0;  // levels per octave

struct PhonemeRecord {
  char letter = 0;
  int attributes = 0;
  std::vector<std::vector<int>> frames;
  int line = 0;
};

class SourceCompiler {
 public:
  SourceCompiler(const std::string& fileName) : fileName_(fileName) {}

  std::vector<unsigned char> compile(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      ++line_;
      const std::size_t hash = line.find('#');
      if (hash != std::string::npos) line.erase(hash);
      std::istringstream words(line);
      std::string keyword;
      if (!(words >> keyword)) continue;
      statement(keyword, words);
    }
    finishPhoneme();
    return pack();
  }

 private:
  [[noreturn]] void fail(const std::string& message, int line = 0) const {
    throw PhonemeSourceError(fileName_ + ":" + std::to_string(line ? line : std::max(line_, 1)) + ": " +
                             message);
  }

  double number(std::istringstream& words, const char* what) {
    std::string token;
    if (!(words >> token)) fail(std::string("missing ") + what);
    char* end = nullptr;
    const double v = std::strtod(token.c_str(), &end);
    if (end == token.c_str() || *end) fail("bad " + std::string(what) + " \"" + token + "\"");
    return v;
  }

  int integer(std::istringstream& words, const char* what, int lo, int hi) {
    const double v = number(words, what);
    if (v != std::floor(v) || v < lo || v > hi)
      fail(std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
           std::to_string(hi));
    return int(v);
  }

  void expectEnd(std::istringstream& words) {
    std::string extra;
    if (words >> extra) fail("unexpected \"" + extra + "\"");
  }

  void statement(const std::string& keyword, std::istringstream& words) {
    if (keyword == "bands") return bandsStatement(words);
    if (keyword == "frames") {
      if (framesPerPhoneme_) fail("frames given twice");
      framesPerPhoneme_ = integer(words, "frame count", 1, 255);
      return expectEnd(words);
    }
    if (keyword == "phoneme") return phonemeStatement(words);
    if (keyword == "frame") return frameStatement(words);
    fail("unknown keyword \"" + keyword + "\"");
  }

  void bandsStatement(std::istringstream& words) {
    if (!bands_.empty()) fail("bands given twice");
    std::string token;
    while (words >> token) {
      std::istringstream one(token);
      bands_.push_back(integer(one, "band frequency", 1, 65535));
    }
    if (bands_.empty() || bands_.size() % 2 || bands_.size() > 126)
      fail("the band count must be even, from 2 to 126");
  }

  void phonemeStatement(std::istringstream& words) {
    if (bands_.empty() || !framesPerPhoneme_) fail("bands and frames must come before phonemes");
    finishPhoneme();
    PhonemeRecord p;
    p.line = line_;
    std::string letter;
    if (!(words >> letter)) fail("missing letter");
    if (letter == "space") letter = " ";
    if (letter.size() != 1 || letter[0] == 0 || (unsigned char)letter[0] > 127)
      fail("a phoneme letter is one ASCII character or \"space\"");
    p.letter = letter[0];
    for (const PhonemeRecord& other : phonemes_)
      if (other.letter == p.letter) fail(std::string("phoneme ") + p.letter + " given twice");
    bool haveWeight = false, haveMin = false;
    std::string key;
    while (words >> key) {
      if (key == "stop") {
        p.attributes |= 1;
      } else if (key == "weight") {
        p.attributes |= integer(words, "weight class", 0, 3) << 1;
        haveWeight = true;
      } else if (key == "min") {
        p.attributes |= integer(words, "minimum-duration class", 0, 15) << 3;
        haveMin = true;
      } else {
        fail("unknown phoneme attribute \"" + key + "\"");
      }
    }
    if (!haveWeight || !haveMin) fail("a phoneme needs a weight and a min class");
    current_ = p;
    open_ = true;
  }

  void frameStatement(std::istringstream& words) {
    if (!open_) fail("frame outside a phoneme");
    if (int(current_.frames.size()) == framesPerPhoneme_)
      fail("phoneme " + std::string(1, current_.letter) + " has more than " +
           std::to_string(framesPerPhoneme_) + " frames");
    std::string kind;
    if (!(words >> kind)) fail("missing frame contents");
    if (kind == "same") {
      if (current_.frames.empty()) fail("\"same\" needs a previous frame");
      current_.frames.push_back(current_.frames.back());
      return expectEnd(words);
    }
    if (kind == "levels") {
      std::vector<int> levels;
      for (std::size_t k = 0; k < bands_.size(); ++k)
        levels.push_back(integer(words, "level", 0, kMaxLevel));
      expectEnd(words);
      current_.frames.push_back(levels);
      return;
    }
    std::vector<double> levels(bands_.size(), 0.0);
    slope_ = kDefaultSlope;
    for (std::string shape = kind;; ) {
      shapeInto(shape, words, levels);
      if (!(words >> shape)) break;
    }
    std::vector<int> rounded;
    for (double v : levels) rounded.push_back(int(std::lround(std::clamp(v, 0.0, 15.0))));
    current_.frames.push_back(rounded);
  }

  void shapeInto(const std::string& shape, std::istringstream& words, std::vector<double>& out) {
    double lo, hi, level;
    if (shape == "slope") {
      slope_ = number(words, "slope");
      return;
    }
    if (shape == "floor") {
      level = number(words, "floor level");
      for (double& v : out) v = std::max(v, level);
      return;
    }
    if (shape == "peak") {
      lo = hi = number(words, "peak frequency");
    } else if (shape == "noise") {
      lo = number(words, "noise low frequency");
      hi = number(words, "noise high frequency");
    } else {
      fail("unknown frame shape \"" + shape + "\"");
    }
    level = number(words, "level");
    if (!(lo > 0 && hi >= lo)) fail("shape frequencies must be positive and rising");
    for (std::size_t k = 0; k < out.size(); ++k) {
      const double f = bands_[k];
      const double octaves = f < lo ? std::log2(lo / f) : f > hi ? std::log2(f / hi) : 0.0;
      out[k] = std::max(out[k], level - slope_ * octaves);
    }
  }

  void finishPhoneme() {
    if (!open_) return;
    if (int(current_.frames.size()) != framesPerPhoneme_)
      fail("phoneme " + std::string(1, current_.letter) + " needs " +
           std::to_string(framesPerPhoneme_) + " frames", current_.line);
    phonemes_.push_back(current_);
    open_ = false;
  }

  std::vector<unsigned char> pack() const {
    if (phonemes_.empty()) fail("no phonemes");
    if (phonemes_.size() > 127) fail("more than 127 phonemes");
    // Every phrase ends by fading into the blank; a table without one does not load.
    const auto isSpace = [](const PhonemeRecord& p) { return p.letter == ' '; };
    if (std::none_of(phonemes_.begin(), phonemes_.end(), isSpace)) fail("no space phoneme");
    std::vector<unsigned char> out;
    out.push_back((unsigned char)phonemes_.size());
    out.push_back((unsigned char)bands_.size());
    out.push_back((unsigned char)framesPerPhoneme_);
    for (int f : bands_) {
      out.push_back((unsigned char)(f & 255));
      out.push_back((unsigned char)(f >> 8));
    }
    for (const PhonemeRecord& p : phonemes_) {
      out.push_back((unsigned char)p.letter);
      for (const auto& frame : p.frames)
        for (std::size_t k = 0; k < frame.size(); k += 2)
          out.push_back((unsigned char)(frame[k] | frame[k + 1] << 4));
      out.push_back((unsigned char)p.attributes);
    }
    return out;
  }

  std::string fileName_;
  int line_ = 0;
  std::vector<int> bands_;
  int framesPerPhoneme_ = 0;
  std::vector<PhonemeRecord> phonemes_;
  PhonemeRecord current_;
  bool open_ = false;
  double slope_ = kDefaultSlope;
};
}  // namespace

std::vector<unsigned char> compilePhonemeSource(const std::string& text,
                                                const std::string& fileName) {
  return SourceCompiler(fileName).compile(text);
}
