// Compiler of the phoneme table source: parses line by line, builds each frame's band levels
// from explicit values or spectral shapes, and packs them two levels to a byte.
#include "tools/phoneme_source.h"

#include <algorithm>
#include <cmath>

#include "speech/phoneme_format.h"
#include "tools/byte_writer.h"
#include "tools/source_lexer.h"

namespace {
// By default, levels fall 16 per octave away from a shape's edges, unless a slope word in the
// frame changes it.
constexpr double kDefaultSlope = 16.0;  // levels per octave

// Each frame holds one level per band. line is the phoneme statement's line, which finishPhoneme
// uses for a frame-count error.
struct PhonemeRecord {
  char letter = 0;
  int attributes = 0;
  std::vector<std::vector<int>> frames;
  int line = 0;
};

// Ends the statement being read; the message goes to the error list with its line.
struct StatementError {
  std::string message;
};

// The words of a statement after its keyword, taken one by one.
class Words {
 public:
  // Only a reference to the words is kept, so the vector must outlive the Words. Index 0, the
  // keyword, is skipped.
  explicit Words(const std::vector<std::string>& words) : words_(words) {}
  bool next(std::string& out) {
    if (at_ == words_.size()) return false;
    out = words_[at_++];
    return true;
  }

 private:
  const std::vector<std::string>& words_;
  std::size_t at_ = 1;
};

class SourceCompiler {
 public:
  explicit SourceCompiler(ErrorList& errors) : errors_(errors) {}

  CompileResult compile(const std::string& text) {
    SourceReader reader(text, errors_, {false, true, nullptr});
    for (SourceLine line; reader.next(line);) {
      line_ = line.number;
      Words words(line.words);
      // A StatementError thrown inside attempt abandons only the rest of this statement;
      // compilation continues with the next line.
      attempt([&] { statement(line.words[0], words); });
    }
    line_ = std::max(reader.linesRead(), 1);
    // The last phoneme has no following phoneme statement to close it.
    finishPhoneme();
    CompileResult result;
    attempt([&] { result.bytes = pack(); });
    result.errors = errors_.take();
    // Any error empties the bytes, so no partial table is returned.
    if (!result.errors.empty()) result.bytes.clear();
    return result;
  }

 private:
  template <typename Step>
  void attempt(Step step) {
    try {
      step();
    } catch (const StatementError& e) {
      errors_.add(line_, e.message);
    }
  }

  [[noreturn]] static void fail(const std::string& message) { throw StatementError{message}; }

  double number(Words& words, const char* what) {
    std::string token;
    if (!words.next(token)) fail(std::string("missing ") + what);
    double v = 0;
    if (!parseDouble(token, v)) fail("bad " + std::string(what) + " \"" + token + "\"");
    return v;
  }

  int integer(Words& words, const char* what, int lo, int hi) {
    const double v = number(words, what);
    // Fractions and values out of range fail alike; for example 2.5, or 16 for a min class.
    if (v != std::floor(v) || v < lo || v > hi)
      fail(std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
           std::to_string(hi));
    return int(v);
  }

  void expectEnd(Words& words) {
    std::string extra;
    if (words.next(extra)) fail("unexpected \"" + extra + "\"");
  }

  void statement(const std::string& keyword, Words& words) {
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

  void bandsStatement(Words& words) {
    if (!bands_.empty()) fail("bands given twice");
    std::vector<int> bands;
    std::string token;
    while (words.next(token)) {
      // Each token is wrapped behind an empty keyword slot because Words starts at index 1. This
      // lets integer check one token at a time.
      const std::vector<std::string> one{"", token};
      Words single(one);
      bands.push_back(integer(single, "band frequency", 1, 65535));
    }
    // The count must be even because pack stores two bands' levels in one byte.
    if (bands.empty() || bands.size() % 2 || bands.size() > std::size_t(kMaxBands))
      fail("the band count must be even, from 2 to " + std::to_string(kMaxBands));
    bands_ = bands;
  }

  void phonemeStatement(Words& words) {
    // Frame sizes and the frame limit depend on both values, so phonemes cannot precede them.
    if (bands_.empty() || !framesPerPhoneme_) fail("bands and frames must come before phonemes");
    // The previous phoneme is closed first, so the duplicate check below sees it if it was kept.
    finishPhoneme();
    PhonemeRecord p;
    p.line = line_;
    std::string letter;
    if (!words.next(letter)) fail("missing letter");
    if (letter == "space") letter = " ";
    if (letter.size() != 1 || letter[0] == 0 || (unsigned char)letter[0] > 127)
      fail("a phoneme letter is one ASCII character or \"space\"");
    p.letter = letter[0];
    for (const PhonemeRecord& other : phonemes_)
      if (other.letter == p.letter) fail(std::string("phoneme ") + p.letter + " given twice");
    // Open before the attributes are read, so that the frames of a phoneme with a bad
    // attribute are still checked rather than reported as outside a phoneme.
    current_ = p;
    open_ = true;
    bool haveWeight = false, haveMin = false;
    std::string key;
    while (words.next(key)) {
      if (key == "stop") {
        current_.attributes |= kPhonemeStopBit;
      } else if (key == "weight") {
        current_.attributes |= integer(words, "weight class", 0, 3) << kPhonemeWeightShift;
        haveWeight = true;
      } else if (key == "min") {
        current_.attributes |= integer(words, "minimum-duration class", 0, 15) << kPhonemeMinShift;
        haveMin = true;
      } else {
        fail("unknown phoneme attribute \"" + key + "\"");
      }
    }
    // stop is optional, but weight and min are required. A failure here still leaves the phoneme
    // open.
    if (!haveWeight || !haveMin) fail("a phoneme needs a weight and a min class");
  }

  void frameStatement(Words& words) {
    if (!open_) fail("frame outside a phoneme");
    if (int(current_.frames.size()) == framesPerPhoneme_)
      fail("phoneme " + std::string(1, current_.letter) + " has more than " +
           std::to_string(framesPerPhoneme_) + " frames");
    std::string kind;
    if (!words.next(kind)) fail("missing frame contents");
    if (kind == "same") {
      if (current_.frames.empty()) fail("\"same\" needs a previous frame");
      // "same" repeats the previous frame exactly.
      current_.frames.push_back(current_.frames.back());
      return expectEnd(words);
    }
    if (kind == "levels") {
      std::vector<int> levels;
      for (std::size_t k = 0; k < bands_.size(); ++k)
        levels.push_back(integer(words, "level", 0, kMaxPhonemeLevel));
      expectEnd(words);
      current_.frames.push_back(levels);
      return;
    }
    // Shape frames start every band at 0. Each shape only raises levels by maximum, so shapes
    // combine as an upper envelope.
    std::vector<double> levels(bands_.size(), 0.0);
    // The slope is reset per frame; a slope word affects only the shapes after it in the same
    // frame.
    slope_ = kDefaultSlope;
    // Shapes follow one another until the words run out, each consuming its own numbers.
    for (std::string shape = kind;;) {
      shapeInto(shape, words, levels);
      if (!words.next(shape)) break;
    }
    std::vector<int> rounded;
    // The shaped values are clamped to 0..kMaxPhonemeLevel, then rounded to whole levels.
    for (double v : levels) rounded.push_back(int(std::lround(std::clamp(v, 0.0, double(kMaxPhonemeLevel)))));
    current_.frames.push_back(rounded);
  }

  void shapeInto(const std::string& shape, Words& words, std::vector<double>& out) {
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
    // A peak has lo equal to hi. Noise accepts equal bounds but not falling ones.
    if (!(lo > 0 && hi >= lo)) fail("shape frequencies must be positive and rising");
    for (std::size_t k = 0; k < out.size(); ++k) {
      const double f = bands_[k];
      // Bands inside lo..hi get the full level; outside they lose slope per octave. For a peak at
      // 1000 Hz with level 12 and slope 16, a band at 1414 Hz gets 4 and one at 2000 Hz gets -4,
      // clamped later to 0.
      const double octaves = f < lo ? std::log2(lo / f) : f > hi ? std::log2(f / hi) : 0.0;
      out[k] = std::max(out[k], level - slope_ * octaves);
    }
  }

  // Closes the open phoneme; one with too few frames is reported at its own line.
  void finishPhoneme() {
    if (!open_) return;
    open_ = false;
    // A phoneme with the wrong frame count is reported at its own line and left out of the table.
    if (int(current_.frames.size()) != framesPerPhoneme_)
      return errors_.add(current_.line, "phoneme " + std::string(1, current_.letter) + " needs " +
                                            std::to_string(framesPerPhoneme_) + " frames");
    phonemes_.push_back(current_);
  }

  std::vector<unsigned char> pack() const {
    if (phonemes_.empty()) fail("no phonemes");
    if (phonemes_.size() > std::size_t(kMaxPhonemes)) fail("more than " + std::to_string(kMaxPhonemes) + " phonemes");
    // Every phrase ends by fading into the blank; a table without one does not load.
    const auto isSpace = [](const PhonemeRecord& p) { return p.letter == ' '; };
    if (std::none_of(phonemes_.begin(), phonemes_.end(), isSpace)) fail("no space phoneme");
    ByteWriter out;
    // The header is the phoneme count, band count and frames per phoneme as single bytes, followed
    // by each band frequency as 16 bits.
    out.u8(int(phonemes_.size()));
    out.u8(int(bands_.size()));
    out.u8(framesPerPhoneme_);
    for (int f : bands_) out.u16(f);
    for (const PhonemeRecord& p : phonemes_) {
      out.u8(p.letter);
      for (const auto& frame : p.frames)
        for (std::size_t k = 0; k < frame.size(); k += 2) out.u8(frame[k] | frame[k + 1] << 4);
      // The attribute byte follows the phoneme's frames.
      out.u8(p.attributes);
    }
    return std::move(out.bytes);
  }

  ErrorList& errors_;
  int line_ = 0;
  std::vector<int> bands_;
  int framesPerPhoneme_ = 0;
  std::vector<PhonemeRecord> phonemes_;
  PhonemeRecord current_;
  bool open_ = false;
  double slope_ = kDefaultSlope;
};
}  // namespace

CompileResult compilePhonemeSource(const std::string& text, const std::string& fileName) {
  ErrorList errors(fileName);
  return SourceCompiler(errors).compile(text);
}
