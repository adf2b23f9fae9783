// Song source compiler: instruments, patterns and tracks to the packed, delta-coded song file.
#include "tools/song_compiler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>

#include "music/note_queue.h"
#include "music/song_format.h"
#include "speech/speech_phrase.h"
#include "tools/byte_writer.h"
#include "tools/source_lexer.h"

namespace {

// Limits how deeply "play" may nest. The track body starts at depth 0, and each play adds 1. Once
// a chain goes past this depth, items fails, so a pattern that plays itself ends in an error
// instead of recursing without end.
constexpr int kMaxPlayDepth = 16;
// The phoneme letters the speech tables know, in table order ("_" in sources stands for space).
constexpr const char* kPhonemeLetters = "pbtdkgcjfvTDszSZhmnNrlwyIEaAVUieuoO&$%@ .,";

// Carries the source line with the message. attempt catches it and records both in errors_, so one
// bad statement does not stop the compile.
struct CompileError : std::runtime_error {
  int line;
  CompileError(int l, const std::string& m) : std::runtime_error(m), line(l) {}
};

using Line = SourceLine;

// One sung word or syllable: letters are phoneme letters with "_" already turned into space, note
// is 0 to 127, and length is 1 to 255.
struct Word {
  std::string letters;
  int note;
  int length;           // eighths of a beat
  bool joined = false;  // a further syllable of the lyric word before it
};

// index is the phrase's position among the instrument's phrases in definition order. A "sing" item
// plays note kFirstPhraseNote + index.
struct Phrase {
  std::string lyric;
  std::vector<Word> words;
  int index;
};

// block is the instrument's encoded bytes, starting with its kind byte. encode appends it after
// every track that names this instrument. Only speech instruments fill phrases.
struct InstrumentDef {
  std::vector<unsigned char> block;
  std::map<std::string, Phrase> phrases;
  bool isSpeech = false;
};

// All three values are in ticks, except note (0 to 127). They are unsigned, so the differences
// taken in encode wrap and are then masked to the field width.
struct Event {
  std::uint32_t start, duration, note;
};

struct TrackDef {
  int line = 0;
  // -1 means no slot was given, which parseTrack rejects.
  int slot = -1;
  int volume = 127;
  std::string instrument;
  std::vector<Event> events;
};

[[noreturn]] void fail(int line, const std::string& message) { throw CompileError(line, message); }

// "#" starts a comment only at the start of a word: inside one it is a sharp (G#3).
constexpr SourceSyntax kSongSyntax{false, false, "unterminated quoted text"};

double number(const std::string& token, int line) {
  double v = 0;
  // Rejects both unparsable text and infinities or NaN, so later range checks only ever see finite
  // values.
  if (!parseDouble(token, v) || !std::isfinite(v)) fail(line, "\"" + token + "\" is not a number");
  return v;
}

// Accepts any number that equals its floor and lies in [low, high], so "3.0" reads as 3 and "3.5"
// fails.
int integer(const std::string& token, int line, int low, int high, const char* what) {
  const double v = number(token, line);
  if (v != std::floor(v) || v < low || v > high)
    fail(line, std::string(what) + " " + token + " is not a whole number from " +
                   std::to_string(low) + " to " + std::to_string(high));
  return int(v);
}

int drumNote(const std::string& name) {
  static const std::map<std::string, int> drums = {
      {"kick", 36}, {"snare", 38}, {"clap", 39},  {"hat", 42},    {"ohat", 46},  {"crash", 49},
      {"ride", 51}, {"tomlo", 45}, {"tommid", 47}, {"tomhi", 50}, {"rim", 37},   {"shaker", 70}};
  const auto it = drums.find(name);
  // Returns -1 for an unknown name, so parseNoteName can go on to try a note letter.
  return it == drums.end() ? -1 : it->second;
}

// Note names (C4 = 60), numbers and drum names; -1 when the token is none of them.
int parseNoteName(const std::string& token) {
  if (token.empty()) return -1;
  // A token that starts with a digit is a raw MIDI number. A leading "-" is not a digit and not a
  // note letter, so negative numbers end as -1.
  if (std::isdigit(static_cast<unsigned char>(token[0]))) {
    long v = 0;
    return !parseInteger(token, v) || v > 127 ? -1 : int(v);
  }
  if (const int drum = drumNote(token); drum >= 0) return drum;
  static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = char(std::toupper(static_cast<unsigned char>(token[0])));
  // A single letter such as "C" has no octave and is rejected here.
  if (letter < 'A' || letter > 'G' || token.size() < 2) return -1;
  // Worked example: "G#3" gives steps[6] = 7, plus 1 for the sharp = 8, and (3 + 1) * 12 + 8 = 56.
  // "bb3" reads as B flat 3: 11 - 1 = 10, so 4 * 12 + 10 = 58.
  int semitone = steps[letter - 'A'];
  std::size_t i = 1;
  if (token[i] == '#') semitone++, i++;
  else if (token[i] == 'b') semitone--, i++;
  // A sharp or flat with no octave after it, such as "C#", is not a note.
  if (i >= token.size()) return -1;
  long octave = 0;
  if (!parseInteger(std::string_view(token).substr(i), octave) || octave < -1 || octave > 9) return -1;
  const int note = int(octave + 1) * 12 + semitone;
  // The octave range still lets edge spellings overflow. "Cb-1" gives -1 and "B#9" gives 132, so
  // both are rejected.
  return note < 0 || note > 127 ? -1 : note;
}

int note(const std::string& token, int line) {
  const int n = parseNoteName(token);
  if (n < 0) fail(line, "\"" + token + "\" is not a note (C4 is 60, 0 to 127)");
  return n;
}

// Words of a lyric line: runs of characters between spaces.
std::size_t writtenWords(const std::string& lyric) {
  std::size_t n = 0;
  // Counts each non-space character that begins the text or follows a space. "  la  la " counts 2,
  // and an empty lyric counts 0. Only the space character separates words.
  for (std::size_t i = 0; i < lyric.size(); ++i) n += lyric[i] != ' ' && (i == 0 || lyric[i - 1] == ' ');
  return n;
}

// Equal temperament with note 69 at 440 Hz. Note 60 gives about 261.63 Hz, and each 12 notes
// double the frequency.
float noteHz(int n) { return float(440.0 * std::pow(2.0, (n - 69) / 12.0)); }

// parse fills instruments_, patterns_, tracks_ and timings_ in source order. encode turns them
// into the song bytes, and run calls it only when parsing left no errors.
class SongCompiler {
 public:
  // errors_ must be built before lines_, because splitSource may already report errors into it.
  // The member declaration order guarantees this.
  SongCompiler(const std::string& source, const std::string& fileName)
      : errors_(fileName), lines_(splitSource(source, errors_, kSongSyntax)) {}

  // Bytes and timings are filled only for an error-free compile, while errors are always returned.
  SongCompileResult run() {
    parse();
    SongCompileResult result;
    if (errors_.empty()) {
      result.bytes = encode();
      result.timings = timings_;
    }
    result.errors = errors_.take();
    return result;
  }

 private:
  // Runs one step of the compile; an error it throws is kept and the compile goes on.
  template <typename Step>
  bool attempt(Step step) {
    // The step may have advanced the caller's line index before it threw. parse compares that
    // index to decide whether a block body still needs skipping.
    try {
      step();
      return true;
    } catch (const CompileError& e) {
      errors_.add(e.line, e.what());
      return false;
    }
  }

  // Whether the statement of line l is followed by a body up to "end".
  static bool opensBlock(const Line& l) {
    const std::string& key = l.words[0];
    // "instrument NAME gm" is a single line, so only synth and speech instruments have a body.
    return key == "pattern" || key == "track" ||
           (key == "instrument" && l.words.size() >= 3 && (l.words[2] == "synth" || l.words[2] == "speech"));
  }

  // After a statement failed at its first line: past its body, so the body is not read as
  // statements of its own.
  void skipBlock(std::size_t& i) {
    // Stops on the first "end" line, or on the last line if there is none. parse's ++i then steps
    // past it. Pattern and track bodies hold no nested blocks, so the first "end" closes the
    // block.
    if (!opensBlock(lines_[i])) return;
    while (i + 1 < lines_.size() && lines_[i].words[0] != "end") ++i;
  }

  // Reads the lines of a block up to its "end" line.
  std::vector<Line> block(std::size_t& i, int openLine) {
    std::vector<Line> body;
    // Leaves i on the "end" line so the caller's loop moves past it. If no "end" is found, i
    // reaches the line count and the error names the opening line.
    for (++i; i < lines_.size(); ++i) {
      if (lines_[i].words[0] == "end") return body;
      body.push_back(lines_[i]);
    }
    fail(openLine, "block has no \"end\"");
  }

  void parse() {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const std::size_t first = i;
      // Only when the statement failed before consuming any lines is its body skipped. Once
      // block() has run, i already stands past the body.
      if (!attempt([&] { statement(i); }) && i == first) skipBlock(i);
    }
    // With errors, tracks may be partial or missing, so the whole-song checks would only add
    // noise.
    if (!errors_.empty()) return;
    attempt([&] {
      if (tracks_.empty()) fail(lines_.empty() ? 1 : lines_.back().number, "the song has no track");
      checkNoteQueue();
    });
  }

  void statement(std::size_t& i) {
    const Line& l = lines_[i];
    const std::string& key = l.words[0];
    // Track items turn lengths into ticks with ticks_, and sing timings use tempo_, at the moment
    // they are parsed. A later change would leave earlier tracks computed with the old values.
    if ((key == "tempo" || key == "ticks") && !tracks_.empty())
      fail(l.number, "tempo and ticks come before the tracks");
    if (key == "tempo" && l.words.size() == 2) {
      tempo_ = integer(l.words[1], l.number, 1, 255, "tempo");
    } else if (key == "ticks" && l.words.size() == 2) {
      ticks_ = integer(l.words[1], l.number, 1, 255, "ticks per whole note");
    } else if (key == "instrument" && l.words.size() >= 3) {
      parseInstrument(i);
    } else if (key == "pattern" && l.words.size() == 2) {
      const int open = l.number;
      // A pattern is stored as raw lines and parsed only when a track plays it. A redefinition
      // silently replaces the earlier one, and a pattern must come before any track that plays it.
      patterns_[l.words[1]] = block(i, open);
    } else if (key == "track" && l.words.size() >= 2) {
      parseTrack(i);
    } else {
      fail(l.number, "unknown or incomplete statement \"" + key + "\"");
    }
  }

  // Every start and stop of a sampled note in one tick waits in the player's note queue, which
  // holds kNoteQueueSize - 1 requests; the player stops with "queue full" beyond that.
  void checkNoteQueue() {
    // Counts requests per tick across all non-GM tracks, both at a note's start tick and at start
    // + duration. The first tick whose count reaches kNoteQueueSize fails, so each tick passes
    // with at most kNoteQueueSize - 1 requests.
    std::map<std::uint32_t, int> requests;
    for (const TrackDef& t : tracks_) {
      // block[0] is the kind byte written first by parseInstrument. at() cannot miss, because
      // parseTrack only keeps tracks whose instrument exists.
      if (instruments_.at(t.instrument).block[0] == int(InstrumentKind::kGeneralMidi)) continue;  // no queue
      for (const Event& e : t.events) {
        for (std::uint32_t tick : {e.start, e.start + e.duration}) {
          if (++requests[tick] < kNoteQueueSize) continue;
          fail(t.line, std::to_string(requests[tick]) + " sampled notes start or stop at tick " +
                           std::to_string(tick) + "; the note queue holds " +
                           std::to_string(kNoteQueueSize - 1));
        }
      }
    }
  }

  void parseInstrument(std::size_t& i) {
    const Line l = lines_[i];
    const std::string& name = l.words[1];
    const std::string& kind = l.words[2];
    // Checked before parsing the body, so a duplicate keeps the first definition.
    if (instruments_.count(name)) fail(l.number, "instrument \"" + name + "\" defined twice");
    InstrumentDef def;
    ByteWriter out;
    if (kind == "gm") {
      if (l.words.size() != 4) fail(l.number, "expected: instrument NAME gm PROGRAM");
      out.u8(int(InstrumentKind::kGeneralMidi));
      out.u8(integer(l.words[3], l.number, 0, 127, "General MIDI program"));
    } else if (kind == "synth") {
      out.u8(int(InstrumentKind::kSynthesized));
      // Indexed by buffer: 0 is A and 1 is B. It is fresh for each synth instrument.
      bool created[2] = {false, false};
      // Each module line is tried on its own, so several bad modules are all reported. A failed
      // line may leave partial bytes in out, but with errors encode never runs.
      for (const Line& m : block(i, l.number)) attempt([&] { module(m, out, created); });
      // Terminates the module chain that the player reads.
      out.u8(kModuleChainEnd);
    } else if (kind == "speech") {
      def.isSpeech = true;
      const std::vector<Line> body = block(i, l.number);
      out.u8(int(InstrumentKind::kSpeech));
      // The first phrase is sung on kFirstPhraseNote, the second a note higher, ... up to 127.
      if (body.size() > std::size_t(kMaxPhrases))
        fail(l.number, "a speech instrument holds at most " + std::to_string(kMaxPhrases) + " phrases (notes " +
                           std::to_string(kFirstPhraseNote) + " to 127)");
      // The count is written as one byte, which the kMaxPhrases check keeps in range. Phrases that
      // fail later still count, but any failure blocks encoding.
      out.u8(int(body.size()));
      for (const Line& p : body) attempt([&] { phrase(p, def, out); });
    } else {
      fail(l.number, "instrument kind \"" + kind + "\" is not gm, synth or speech");
    }
    // The instrument is stored even when body lines failed, so tracks naming it do not also report
    // it as missing.
    def.block = std::move(out.bytes);
    instruments_[name] = std::move(def);
  }

  // The returned index is used both as the target in moduleCode and as the index into created.
  int buffer(const Line& l, std::size_t at) {
    if (at >= l.words.size()) fail(l.number, "missing buffer A or B");
    if (l.words[at] == "A") return 0;
    if (l.words[at] == "B") return 1;
    fail(l.number, "\"" + l.words[at] + "\" is not buffer A or B");
  }

  struct EnvelopeRange {
    double low, high;
    const char* what;
  };

  // Writes an envelope starting at token `at`; returns the token after it.
  std::size_t envelope(const Line& l, std::size_t at, ByteWriter& out, const EnvelopeRange& range) {
    // Two forms are accepted. The first is "env" with eight numbers: even positions are times,
    // which must not be negative and must sum above 0, and odd positions are levels. The second is
    // a single constant. Only levels are range-checked, low inclusive and high exclusive.
    if (at >= l.words.size()) fail(l.number, "missing envelope");
    std::vector<double> levels;
    std::size_t next = at + 1;
    if (l.words[at] == "env") {
      if (at + 9 > l.words.size()) fail(l.number, "env needs t1 l1 t2 l2 t3 l3 t4 l4");
      out.u8(kEnvelopeSegments);
      double total = 0;
      for (std::size_t k = 0; k < 8; ++k) {
        const double v = number(l.words[at + 1 + k], l.number);
        out.f32(float(v));
        if (k % 2) levels.push_back(v);
        else if (v < 0) fail(l.number, "envelope times must not be negative");
        else total += v;
      }
      if (total <= 0) fail(l.number, "envelope times add up to 0");
      next = at + 9;
    } else {
      const int n = parseNoteName(l.words[at]);
      // A digit-first token is a plain number, not a MIDI note, so "60" means 60, while "A4"
      // becomes 440 Hz.
      const bool isName = n >= 0 && !std::isdigit(static_cast<unsigned char>(l.words[at][0]));
      const double v = isName ? noteHz(n) : number(l.words[at], l.number);
      out.u8(kEnvelopeConstant);
      out.f32(float(v));
      levels.push_back(v);
    }
    // The bytes are written before this check, but a failure here blocks encoding. For example, a
    // bandpass radius of 1 fails because the high end of [0, 1) is exclusive.
    for (double v : levels)
      if (v < range.low || v >= range.high)
        fail(l.number, std::string(range.what) + " " + std::to_string(v) + " is out of range");
    return next;
  }

  void expectEnd(const Line& l, std::size_t at) {
    // envelope and the fixed token counts never pass an index beyond the line, so at indexes an
    // actual extra token.
    if (at != l.words.size()) fail(l.number, "unexpected \"" + l.words[at] + "\"");
  }

  // `created` tracks which buffers an oscillator has made: the player reads a duration only
  // for a buffer that does not exist yet.
  void module(const Line& l, ByteWriter& out, bool (&created)[2]) {
    static const std::map<std::string, Waveform> oscillators = {
        {"sine", Waveform::kSine}, {"square", Waveform::kSquare}, {"noise", Waveform::kNoise}, {"saw", Waveform::kSawtooth}};
    static const std::map<std::string, Combiner> combiners = {
        {"mix", Combiner::kMix}, {"ring", Combiner::kRingModulation}, {"diff", Combiner::kDifference}};
    const EnvelopeRange any{-1e30, 1e30, "value"};
    const std::string& op = l.words[0];
    if (const auto c = combiners.find(op); c != combiners.end()) {
      // Combiners take no buffer operand and no other tokens.
      out.u8(kModuleCombiners + int(c->second));
      expectEnd(l, 1);
    } else if (const auto o = oscillators.find(op); o != oscillators.end()) {
      const int target = buffer(l, 1);
      out.u8(moduleCode(kModuleOscillators, int(o->second), target));
      const std::size_t at = envelope(l, 2, out, {0, 1e9, "frequency"});
      // Exactly one token must follow the envelope: the duration or "-".
      if (at + 1 != l.words.size()) fail(l.number, "expected: " + op + " A|B ENV DURATION");
      const bool keep = l.words[at] == "-";
      // "-" reuses the buffer's length, so the first oscillator on a buffer within an instrument
      // must give seconds.
      if (keep && !created[target])
        fail(l.number,
             std::string("buffer ") + "AB"[target] + " does not exist yet: give its duration");
      created[target] = true;
      const double seconds = keep ? -1.0 : number(l.words[at], l.number);
      if (!keep && (seconds <= 0 || seconds > kMaxOscillatorSeconds))
        fail(l.number, "duration must be above 0 and at most " +
                           std::to_string(int(kMaxOscillatorSeconds)) + " seconds");
      out.f32(float(seconds));
    } else if (op == "normalise" || op == "normalize") {
      out.u8(moduleCode(kModuleAmplitude, kAmplitudeNormalise, buffer(l, 1)));
      expectEnd(l, 2);
    } else if (op == "amp") {
      out.u8(moduleCode(kModuleAmplitude, kAmplitudeEnvelope, buffer(l, 1)));
      expectEnd(l, envelope(l, 2, out, any));
    } else if (op == "lowpass") {
      out.u8(moduleCode(kModuleFilters, kFilterLowPass, buffer(l, 1)));
      // The cutoff's upper bound sits just above 11025, so 11025 itself passes the exclusive
      // check.
      const std::size_t at = envelope(l, 2, out, {0, 11025.0001, "cutoff"});
      // Below 1 the poles leave the unit circle at low cutoffs.
      expectEnd(l, envelope(l, at, out, {1, 1e9, "resonance"}));
    } else if (op == "bandpass") {
      out.u8(moduleCode(kModuleFilters, kFilterBandPass, buffer(l, 1)));
      const std::size_t at = envelope(l, 2, out, {0, 1e9, "centre"});
      // The radius must be in [0, 1).
      expectEnd(l, envelope(l, at, out, {0, 1, "pole radius"}));
    } else {
      fail(l.number, "unknown module \"" + op + "\"");
    }
  }

  void phrase(const Line& l, InstrumentDef& def, ByteWriter& out) {
    // The lexer keeps the quotes on quoted text, so words[2] starts with '"' and its first and
    // last characters are stripped below.
    if (l.words.size() < 4 || l.words[0] != "phrase" || l.words[2].front() != '"')
      fail(l.number, "expected: phrase NAME \"Lyric line\" WORD:NOTE:LENGTH ...");
    Phrase p;
    p.lyric = l.words[2].substr(1, l.words[2].size() - 2);
    // The index is taken before insertion, so phrases are numbered 0, 1, 2 in line order.
    p.index = int(def.phrases.size());
    if (l.words.size() - 3 > 255) fail(l.number, "a phrase holds at most 255 words");
    // Phrase layout: a word count byte, then for each word its letters, a 0 byte, the note and the
    // length.
    out.u8(int(l.words.size() - 3));
    for (std::size_t k = 3; k < l.words.size(); ++k) {
      const std::string& t = l.words[k];
      // Splits at the first and last colons. With more than two colons, the note part keeps a
      // colon and note() rejects it. Example: "+lo:G4:2" is a joined "lo" on note 67 for 2
      // eighths.
      const std::size_t c1 = t.find(':'), c2 = t.rfind(':');
      if (c1 == std::string::npos || c1 == c2) fail(l.number, "word \"" + t + "\" is not WORD:NOTE:LENGTH");
      const bool joined = t[0] == '+';
      if (joined && k == 3) fail(l.number, "the first word of a phrase joins no word before it");
      Word w{t.substr(joined ? 1 : 0, c1 - (joined ? 1 : 0)),
             note(t.substr(c1 + 1, c2 - c1 - 1), l.number),
             integer(t.substr(c2 + 1), l.number, 1, 255, "word length"), joined};
      // Done before the letter check, so "_" is accepted as the space letter of the table.
      std::replace(w.letters.begin(), w.letters.end(), '_', ' ');
      if (w.letters.empty() || w.letters.size() > std::size_t(kMaxWordLetters))
        fail(l.number, "a word has 1 to " + std::to_string(kMaxWordLetters) + " phoneme letters");
      for (char ch : w.letters)
        if (!std::strchr(kPhonemeLetters, ch) || ch == 0)
          fail(l.number, std::string("phoneme letter '") + ch + "' unknown");
      for (char ch : w.letters) out.u8(ch);
      out.u8(0);
      out.u8(w.note);
      out.u8(w.length);
      p.words.push_back(w);
    }
    // The bytes are already written, but the error blocks encoding.
    if (def.phrases.count(l.words[1])) fail(l.number, "phrase \"" + l.words[1] + "\" defined twice");
    // The karaoke sweep follows the sung words one for one along the written ones. (The phrase
    // is kept, so that its "sing" items report nothing more.)
    const std::size_t sung = std::size_t(std::count_if(p.words.begin(), p.words.end(), [](const Word& w) { return !w.joined; }));
    const std::size_t written = writtenWords(p.lyric);
    def.phrases[l.words[1]] = std::move(p);
    if (sung != written)
      fail(l.number, "phrase \"" + l.words[1] + "\" has " + std::to_string(sung) + " sung and " +
                         std::to_string(written) + " written words (join the syllables of a word with \"+\")");
  }

  // Ticks of a length token: 4 = quarter, 8. = dotted eighth, t6 = six ticks.
  std::uint32_t length(const std::string& token, int line) {
    // "t6" is a tick count taken directly. Otherwise the token is a divisor of the whole note:
    // with ticks_ = 32, "4" gives 8 ticks and "8." gives 4 * 1.5 = 6. "64" gives 0.5 and "3" gives
    // 10.67, and both fail.
    if (token.size() > 1 && token[0] == 't') return std::uint32_t(integer(token.substr(1), line, 1, 65535, "length"));
    const bool dotted = !token.empty() && token.back() == '.';
    const int divisor = integer(dotted ? token.substr(0, token.size() - 1) : token, line, 1, 256, "note value");
    const double ticks = double(ticks_) / divisor * (dotted ? 1.5 : 1.0);
    if (ticks != std::floor(ticks) || ticks < 1)
      fail(line, "note value " + token + " is not a whole number of ticks at " +
                     std::to_string(ticks_) + " ticks per whole note");
    return std::uint32_t(ticks);
  }

  // position is in ticks from the song start, and gate is the sounding share of each length. The
  // cursor is passed by reference through patterns, so a "bar" or "gate" inside a pattern carries
  // on after it.
  struct Cursor {
    TrackDef* track;
    const InstrumentDef* instrument;
    std::uint32_t position = 0;
    double gate = 1.0;
  };

  void addNote(Cursor& c, int n, std::uint32_t ticks, int line) {
    // With gate 0.5 and 8 ticks the note sounds 4 ticks. With 1 tick and gate 0.3 it rounds to 0
    // and is raised to 1.
    const std::uint32_t duration = std::max<std::uint32_t>(1, std::uint32_t(std::lround(ticks * c.gate)));
    if (duration > 255) fail(line, "a note lasts at most 255 ticks");
    // Only the start tick is limited; the note's end may lie past it.
    if (c.position > 65535) fail(line, "the song is at most 65535 ticks long");
    c.track->events.push_back({c.position, duration, std::uint32_t(n)});
  }

  void sing(Cursor& c, const std::string& item, int line) {
    // The item is "NAME" or "NAME/LENGTH". Without a length, the natural length of the phrase's
    // words is used.
    if (!c.instrument->isSpeech) fail(line, "sing needs a speech instrument");
    const std::size_t slash = item.find('/');
    const std::string name = item.substr(0, slash);
    const auto it = c.instrument->phrases.find(name);
    if (it == c.instrument->phrases.end()) fail(line, "no phrase \"" + name + "\"");
    const Phrase& p = it->second;
    double seconds = 0;
    std::uint32_t eighths = 0;
    std::vector<double> wordEnds;
    for (const Word& w : p.words) {
      // Each word's time is computed in float and floored to whole samples at 44100 per second. At
      // tempo 120, a 4-eighth word gives 0.5 * 0.5 = 0.25 s = 11025 samples.
      seconds += std::floor(60.0f / float(tempo_) * (float(w.length) * 0.125f) * 44100.0f) / 44100.0;
      eighths += std::uint32_t(w.length);
      // A joined syllable moves the previous word's end instead of adding one, so wordEnds holds
      // one entry per written word. phrase() rejects a joined first word, so back() always has an
      // entry.
      if (w.joined) wordEnds.back() = seconds;
      else wordEnds.push_back(seconds);
    }
    // An eighth of a beat is a 32nd of a whole note.
    const std::uint32_t natural = std::max<std::uint32_t>(1, (eighths * std::uint32_t(ticks_) + 31) / 32);
    const std::uint32_t ticks = slash == std::string::npos ? natural : length(item.substr(slash + 1), line);
    // Seconds per tick, truncated to whole milliseconds. At tempo 120 with 32 ticks, 240000 / 120
    // / 32 = 62.5 becomes 62, so each tick lasts 0.062 s.
    const double period = double(std::uint32_t(240000.0f / float(tempo_) / float(ticks_))) / 1000.0;
    // Floored to a whole sample, matching the flooring of the word times.
    const double start = std::floor(c.position * period * 44100.0) / 44100.0;
    for (double& end : wordEnds) end += start;
    timings_.push_back({start, start + seconds, p.lyric, wordEnds});
    // The timer's tick is a little shorter than the song's beat says, so a note of the phrase's
    // length in ticks would stop it before its end: the note lasts until the sample is over,
    // unless a length is given.
    const std::uint32_t sounding = slash == std::string::npos
                                       ? std::uint32_t(std::ceil(seconds / period - 1e-9))
                                       : ticks;
    // Capped to the 255-tick limit of addNote. The gate still applies to the capped value.
    addNote(c, kFirstPhraseNote + p.index, std::min<std::uint32_t>(sounding, 255), line);
    // The cursor moves by the phrase's length in ticks, not by the sounding length, so the next
    // item may overlap the phrase's tail.
    c.position += ticks;
  }

  void items(const std::vector<Line>& body, Cursor& c, int transpose, int depth) {
    if (depth > kMaxPlayDepth) fail(body.empty() ? 0 : body[0].number, "patterns nest too deep");
    for (const Line& l : body)
      for (std::size_t k = 0; k < l.words.size(); ++k) k = item(l, k, c, transpose, depth);
  }

  // Handles the item at token k; returns the index of its last token.
  std::size_t item(const Line& l, std::size_t k, Cursor& c, int transpose, int depth) {
    const std::string& t = l.words[k];
    const auto argument = [&](std::size_t at) -> const std::string& {
      if (at >= l.words.size()) fail(l.number, "\"" + t + "\" needs a value");
      return l.words[at];
    };
    if (t == "bar") {
      // A bar is one whole note of ticks_. With 32 ticks, "bar 3" moves to tick 64. It may move
      // backwards, because events are sorted per track later.
      c.position = std::uint32_t(integer(argument(k + 1), l.number, 1, 65535, "bar") - 1) * std::uint32_t(ticks_);
      return k + 1;
    }
    if (t == "gate") {
      // The gate stays in force for every following item of the track until changed.
      c.gate = number(argument(k + 1), l.number);
      if (c.gate <= 0 || c.gate > 1) fail(l.number, "gate is above 0 and at most 1");
      return k + 1;
    }
    if (t == "sing") {
      sing(c, argument(k + 1), l.number);
      return k + 1;
    }
    if (t == "play") return play(l, k, c, transpose, depth);
    // Reads tokens until one holds ']', stripping '[' from the first. "[C4 E4 G4]/4" gives 60, 64
    // and 67 with "/4" left over. A closing token "]/4" adds no note. A chord cannot span lines,
    // because argument fails at the line's end.
    if (t.front() == '[') {
      std::vector<int> chord;
      std::size_t end = k;
      std::string last;
      for (;; ++end) {
        std::string tok = argument(end);
        if (end == k) tok = tok.substr(1);
        const std::size_t close = tok.find(']');
        if (close != std::string::npos) {
          // note() checks the written note, and checkedNote below checks it again after
          // transposition.
          if (close) chord.push_back(note(tok.substr(0, close), l.number) + transpose);
          last = tok.substr(close + 1);
          break;
        }
        chord.push_back(note(tok, l.number) + transpose);
      }
      if (last.size() < 2 || last[0] != '/') fail(l.number, "a chord is [NOTE ...]/LENGTH");
      const std::uint32_t ticks = length(last.substr(1), l.number);
      // Every chord note starts at the same tick, and the cursor advances once.
      for (int n : chord) addNote(c, checkedNote(n, l.number), ticks, l.number);
      c.position += ticks;
      return end;
    }
    const std::size_t slash = t.find('/');
    if (slash == std::string::npos) fail(l.number, "\"" + t + "\" is not NOTE/LENGTH");
    const std::uint32_t ticks = length(t.substr(slash + 1), l.number);
    const std::string name = t.substr(0, slash);
    // "r" is a rest: it advances the cursor without adding an event.
    if (name != "r") addNote(c, checkedNote(note(name, l.number) + transpose, l.number), ticks, l.number);
    c.position += ticks;
    return k;
  }

  int checkedNote(int n, int line) {
    if (n < 0 || n > 127) fail(line, "transposed note " + std::to_string(n) + " is outside 0 to 127");
    return n;
  }

  std::size_t play(const Line& l, std::size_t k, Cursor& c, int transpose, int depth) {
    if (k + 1 >= l.words.size()) fail(l.number, "play needs a pattern name");
    const auto it = patterns_.find(l.words[k + 1]);
    if (it == patterns_.end()) fail(l.number, "no pattern \"" + l.words[k + 1] + "\"");
    int times = 1, shift = 0;
    std::size_t last = k + 1;
    // Options are read until the first token that is neither "x..." nor a sign. That token is
    // returned to items as the next item. If an option repeats, the last one wins.
    for (std::size_t a = k + 2; a < l.words.size(); ++a) {
      const std::string& t = l.words[a];
      if (t[0] == 'x') times = integer(t.substr(1), l.number, 1, 1000, "repeat count");
      else if (t[0] == '+' || t[0] == '-') shift = integer(t, l.number, -127, 127, "transposition");
      else break;
      last = a;
    }
    // The shift adds to the transposition inherited from an outer pattern. Each repeat parses the
    // pattern's lines again with the same cursor, so positions continue.
    for (int r = 0; r < times; ++r) items(it->second, c, transpose + shift, depth + 1);
    return last;
  }

  void parseTrack(std::size_t& i) {
    const Line l = lines_[i];
    TrackDef track;
    track.line = l.number;
    // Settings come as key/value pairs after the name. The loop skips a trailing lone key, and the
    // odd-size check below catches it.
    for (std::size_t k = 2; k + 1 < l.words.size(); k += 2) {
      const std::string& key = l.words[k];
      if (key == "slot") track.slot = integer(l.words[k + 1], l.number, 0, kInstrumentSlots - 1, "slot");
      else if (key == "volume") track.volume = integer(l.words[k + 1], l.number, 0, 127, "volume");
      else if (key == "instrument") track.instrument = l.words[k + 1];
      else fail(l.number, "unknown track setting \"" + key + "\"");
    }
    // "track NAME" plus complete pairs always has an even word count.
    if (track.slot < 0 || track.instrument.empty() || l.words.size() % 2)
      fail(l.number, "expected: track NAME slot S [volume V] instrument INSTRUMENT");
    const auto it = instruments_.find(track.instrument);
    if (it == instruments_.end()) fail(l.number, "no instrument \"" + track.instrument + "\"");
    // The player keeps one instrument per slot: a later block would replace the earlier one
    // for both tracks.
    for (const TrackDef& other : tracks_)
      if (other.slot == track.slot && other.instrument != track.instrument)
        fail(l.number, "slot " + std::to_string(track.slot) + " already plays instrument \"" +
                           other.instrument + "\"; a slot holds one instrument");
    if (tracks_.size() == kMaxTracks) fail(l.number, "a song has at most " + std::to_string(kMaxTracks) + " tracks");
    Cursor cursor{&track, &it->second};
    // Body lines are tried one by one with a shared cursor. After an error, later lines continue
    // from wherever the failed line left the position.
    for (const Line& line : block(i, l.number)) attempt([&] { items({line}, cursor, 0, 0); });
    if (track.events.size() > 65535) fail(l.number, "a track holds at most 65535 notes");
    // encode delta-codes starts, so they must not decrease. The stable sort keeps source order
    // among notes that start on the same tick.
    std::stable_sort(track.events.begin(), track.events.end(),
                     [](const Event& a, const Event& b) { return a.start < b.start; });
    // The track is kept even when body lines failed, so later tracks are still checked against its
    // slot.
    tracks_.push_back(std::move(track));
  }

  // Layout: tempo, ticks and track count bytes, then one volume byte per track. Each track follows
  // with its slot, a u16 event count, three delta-coded columns (notes u8, starts u16, durations
  // u8) and the instrument block. Notes 60, 64, 62 encode as 60, 4, 254.
  std::vector<unsigned char> encode() {
    ByteWriter out;
    out.u8(tempo_);
    out.u8(ticks_);
    out.u8(int(tracks_.size()));
    for (const TrackDef& t : tracks_) out.u8(t.volume);
    for (const TrackDef& t : tracks_) {
      out.u8(t.slot);
      out.u16(int(t.events.size()));
      std::uint32_t prev = 0;
      for (const Event& e : t.events) out.u8(int((e.note - prev) & 0xFF)), prev = e.note;
      prev = 0;
      for (const Event& e : t.events) out.u16(int((e.start - prev) & 0xFFFF)), prev = e.start;
      prev = 0;
      for (const Event& e : t.events) out.u8(int((e.duration - prev) & 0xFF)), prev = e.duration;
      out.append(instruments_.at(t.instrument).block);
    }
    // sing appends timings track by track, so they are sorted to the order of the song.
    std::stable_sort(timings_.begin(), timings_.end(),
                     [](const PhraseTiming& a, const PhraseTiming& b) { return a.start < b.start; });
    return std::move(out.bytes);
  }

  ErrorList errors_;
  std::vector<Line> lines_;  // after errors_, which reading them may add to
  // Defaults when the source gives no tempo or ticks statement.
  int tempo_ = 120;
  int ticks_ = 32;
  std::map<std::string, InstrumentDef> instruments_;
  std::map<std::string, std::vector<Line>> patterns_;
  std::vector<TrackDef> tracks_;
  std::vector<PhraseTiming> timings_;
};

}  // namespace

SongCompileResult compileSongSource(const std::string& source, const std::string& fileName) {
  // Each call builds a fresh compiler, so no state carries between sources.
  return SongCompiler(source, fileName).run();
}

std::string formatPhraseTimings(const std::vector<PhraseTiming>& timings) {
  std::string text;
  char number[32];
  for (const PhraseTiming& t : timings) {
    // Each line reads like "1.500 3.250 words=2.000,3.250 Hello world". Phrases with no word ends
    // leave out the "words=" part.
    std::snprintf(number, sizeof number, "%.3f %.3f ", t.start, t.end);
    text += number;
    if (!t.wordEnds.empty()) {
      text += "words=";
      for (std::size_t i = 0; i < t.wordEnds.size(); ++i) {
        std::snprintf(number, sizeof number, i ? ",%.3f" : "%.3f", t.wordEnds[i]);
        text += number;
      }
      text += ' ';
    }
    text += t.lyric + "\n";
  }
  return text;
}
