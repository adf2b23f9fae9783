// The project compiler.
#include "tools/project_compiler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "core/demo_time.h"
#include "scenes/function_table.h"
#include "timeline/part.h"
#include "timeline/part_dispatcher.h"
#include "timeline/project_format.h"
#include "tools/byte_writer.h"
#include "tools/karaoke_lines.h"
#include "tools/source_file.h"
#include "tools/source_lexer.h"

namespace {

// The loader keeps at most kProjectLineKept characters of a line and stops there, so a line of
// exactly that many would leave its line end to be read as the next item: texts stay one shorter.
constexpr std::size_t kMaxLine = kProjectLineKept - 1;

// "#" starts a comment at the start of a word; a quoted text is one word (quotes kept so it is
// recognised).
constexpr SourceSyntax kProjectSyntax{false, false, "unterminated text"};

// Where a statement stands: the source or a file it includes, and the line.
struct Place {
  // file is fileName_ when the statement is read, which includeStatement switches to the included
  // path, so errors found after reading point into the right file.
  std::string file;
  int line = 0;
};

// One parameter of a call; type holds a ParameterType as int. Which fields count depends on it:
// constant for a plain number, frequency to phase for sine, keys for linear or spline, text for a
// text. writeParameter writes them all whatever the type, and minimum and maximum stay -1000 and
// 1000 unless "range" is given.
struct SourceParameter {
  std::string name;
  int type = 0;
  double constant = 0, frequency = 0, amplitude = 0, offset = 0, phase = 0;
  std::vector<std::pair<double, double>> keys;
  double minimum = -1000, maximum = 1000;
  std::string text;
  Place at;
};

struct SourceCall {
  std::string scene, function;
  std::vector<SourceParameter> parameters;
  Place at;
};

// start and duration are in seconds; lyrics statements make parts of this kind too, through
// karaokePart.
struct SourcePart {
  std::string name = "0";
  double start = 0, duration = 0, offset = 0, speed = 1;
  int priority = 0;
  bool enabled = true;
  std::vector<SourceCall> calls;
  Place at;  // where the part (or the lyrics statement that made it) stands
};

struct Project {
  double start = 0, end = 0;
  std::string song;
  std::vector<SourcePart> parts;
};

// Reads statements into project_, checks the whole project, then writes it; fileName_ and line_
// name where reading stands, and includeStatement swaps them while it reads another file.
class Compiler {
 public:
  Compiler(std::string fileName, std::vector<std::string> searchDirs)
      : fileName_(std::move(fileName)), searchDirs_(std::move(searchDirs)), errors_(fileName_) {}

  CompileResult run(const std::string& source) {
    // The source itself is on the reading stack, so a file that includes the source is refused as
    // a loop.
    reading_.push_back(sameFileKey(fileName_));
    readLines(source);
    if (!sawEnd_) fail("the project needs an \"end\" time");
    // Signatures are checked only after all lines are read, because a call's parameters are the
    // lines after it and karaoke parts are made while reading.
    for (const SourcePart& part : project_.parts)
      for (const SourceCall& call : part.calls) checkSignature(call);
    // The limit itself is refused, so at most kMaxProjectParts - 1 parts, karaoke parts counted.
    if (project_.parts.size() >= std::size_t(kMaxProjectParts))
      fail("a project holds at most " + std::to_string(kMaxProjectParts - 1) + " parts");
    checkActiveParts();
    CompileResult result;
    if (errors_.empty()) result.bytes = write();
    result.errors = errors_.take();
    return result;
  }

 private:
  // The engine runs at most kMaxActiveParts parts at once and lets the others wait unseen, so a
  // moment with more is an error here, named by the part that makes one too many.
  void checkActiveParts() {
    struct Edge {
      double time;
      int change;  // +1 a part starts, -1 one ends; ends come first at the same time
      const SourcePart* part;
    };
    std::vector<Edge> edges;
    for (const SourcePart& p : project_.parts) {
      // A disabled part adds no edge, so it never counts toward the limit.
      if (!p.enabled) continue;
      edges.push_back({p.start, +1, &p});
      edges.push_back({p.start + p.duration, -1, &p});
    }
    // Ends sort before starts at the same time, so a part ending at 2 s and one starting at 2 s
    // are never counted together: the count goes 1, 0, 1, not 1, 2, 1.
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.time != b.time ? a.time < b.time : a.change < b.change; });
    int active = 0;
    for (const Edge& e : edges) {
      active += e.change;
      // Only the first moment over the limit is reported, then the scan stops.
      if (active <= kMaxActiveParts) continue;
      char at[32];
      std::snprintf(at, sizeof at, "%.3f", e.time);
      return failAt(e.part->at, std::string("at ") + at + " s this part makes " + std::to_string(active) +
                                    " parts active at once; the engine runs at most " +
                                    std::to_string(kMaxActiveParts));
    }
  }

  // After the last line, line_ is the number of lines read, so errors added later, such as a
  // missing end, point at the end of the file.
  void readLines(const std::string& source) {
    SourceReader reader(source, errors_, kProjectSyntax);
    for (SourceLine line; reader.next(line);) {
      line_ = line.number;
      statement(line.words);
    }
    line_ = reader.linesRead();
  }

  Place here() const { return {fileName_, line_}; }
  void fail(const std::string& message) { failAt(here(), message); }
  void failAt(const Place& at, const std::string& message) { errors_.addIn(at.file, at.line, message); }

  // A call of a function in the scene-function table gives every parameter the function reads,
  // under its name, in its order, of its kind (text or number).
  void checkSignature(const SourceCall& call) {
    // A function missing from the table is not checked at all.
    const ExportedFunction* sig = findFunctionSignature(call.scene.c_str(), call.function.c_str());
    if (!sig) return;
    const std::string function = call.scene + "." + call.function;
    std::string names;
    // The expected names, quoted where they hold a blank, for the messages below.
    for (std::size_t i = 0; i < sig->parameterCount; ++i) names += (i ? ", " : "") + quotedName(sig->parameters[i].name);
    // Parameters are compared by position; the first extra parameter, wrong name or wrong kind is
    // reported and ends the check.
    for (std::size_t i = 0; i < call.parameters.size(); ++i) {
      const SourceParameter& p = call.parameters[i];
      if (i >= sig->parameterCount) return failAt(p.at, function + " takes " + std::to_string(sig->parameterCount) +
                                                           " parameters: " + names);
      const ParameterSignature& want = sig->parameters[i];
      if (p.name != want.name)
        return failAt(p.at, function + " reads " + quotedName(want.name) + " as parameter " + std::to_string(i + 1) +
                                ", not " + quotedName(p.name) + " (its parameters: " + names + ")");
      const bool text = p.type == int(ParameterType::Text);
      if (text != (want.kind == ParameterKind::Text))
        return failAt(p.at, "parameter " + quotedName(p.name) + " of " + function + " " +
                                (text ? "takes a number, not a text" : "takes a text, not a number"));
    }
    if (call.parameters.size() < sig->parameterCount)
      failAt(call.at, function + " needs all its " + std::to_string(sig->parameterCount) +
                          " parameters, in this order: " + names + "; " + std::to_string(call.parameters.size()) +
                          " given");
  }

  // A name as a source writes it: quoted when it holds a blank.
  static std::string quotedName(const std::string& name) {
    return name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
  }

  // A trailing 's' is dropped, so "2.5s" reads as 2.5 wherever a number is read, key values
  // included.
  std::optional<double> number(const std::string& word) {
    std::string_view w = word;
    if (!w.empty() && w.back() == 's') w.remove_suffix(1);
    double v = 0;
    if (!parseDouble(w, v) || !std::isfinite(v)) {
      fail("\"" + word + "\" is not a number");
      return std::nullopt;
    }
    // The file stores single floats: a larger number would play as infinity.
    if (std::fabs(v) > double(std::numeric_limits<float>::max())) {
      fail("\"" + word + "\" is beyond what the project file holds (a float, up to 3.4e38)");
      return std::nullopt;
    }
    return v;
  }

  // With "ticks", a beat lasts as long as the song's timer makes it: the tick period is a whole
  // number of milliseconds (240000 / tempo / ticks, truncated).
  double secondsPerBeat() const {
    // Without ticks a beat is 60 / tempo. With them the tick is cut to whole milliseconds: tempo
    // 120 and 96 ticks give 240000 / 120 / 96 = 20.83, cut to 20, so a beat lasts 20 * 96 / 4 /
    // 1000 = 0.48 s, not 0.5.
    if (ticksPerWhole_ <= 0) return 60.0 / tempo_;
    const double tickMs = std::trunc(240000.0 / tempo_ / ticksPerWhole_);
    return tickMs * ticksPerWhole_ / 4 / 1000;
  }

  // A point in time: seconds, or bar:beat counted from 1.
  std::optional<double> time(const std::string& word) { return demoTime(word, pointInTime(word)); }

  // A time or length the engine's clock can hold.
  std::optional<double> demoTime(const std::string& word, std::optional<double> t) {
    if (t && !isDemoTime(*t)) {
      fail("\"" + word + "\" is not a time from -86400 to 86400 seconds");
      return std::nullopt;
    }
    return t;
  }

  std::optional<double> pointInTime(const std::string& word) {
    const auto colon = word.find(':');
    if (colon == std::string::npos) return number(word);
    // Times are worked out when read, so tempo must come first, and a later tempo leaves earlier
    // times as they were.
    if (tempo_ <= 0) {
      fail("bar:beat times need a \"tempo\" first");
      return std::nullopt;
    }
    const auto bar = number(word.substr(0, colon));
    const auto beat = number(word.substr(colon + 1));
    if (!bar || !beat) return std::nullopt;
    // Example: tempo 120 in four beats per bar, "3:2" gives ((3 - 1) * 4 + (2 - 1)) * 0.5 = 4.5 s.
    return ((*bar - 1) * beatsPerBar_ + (*beat - 1)) * secondsPerBeat();
  }

  // A length at words[i]: seconds, or "N bars" / "N beats". Advances i past what it used.
  std::optional<double> length(const std::vector<std::string>& words, std::size_t& i) {
    const std::size_t first = i;
    const auto n = lengthOf(words, i);
    // The range check applies to the first word's value; with no word at all lengthOf has already
    // reported the missing length.
    return first < words.size() ? demoTime(words[first], n) : n;
  }

  std::optional<double> lengthOf(const std::vector<std::string>& words, std::size_t& i) {
    if (i >= words.size()) {
      fail("a length is missing");
      return std::nullopt;
    }
    const auto n = number(words[i++]);
    if (!n) return std::nullopt;
    if (i < words.size() && (words[i] == "bars" || words[i] == "bar" || words[i] == "beats" || words[i] == "beat")) {
      if (tempo_ <= 0) {
        fail("lengths in bars or beats need a \"tempo\" first");
        return std::nullopt;
      }
      // The third letter tells "bar" and "bars" ('r') from "beat" and "beats" ('a'). Example: "2
      // bars" at tempo 120, four beats per bar, is 2 * 4 * 0.5 = 4 s.
      const bool bars = words[i][2] == 'r';
      ++i;
      return *n * (bars ? beatsPerBar_ : 1) * secondsPerBeat();
    }
    return n;
  }

  // A text the file stores as a line must fit in kMaxLine characters and hold no line end.
  bool checkText(const std::string& text, const char* what) {
    if (text.size() > kMaxLine) {
      fail(std::string(what) + " is longer than " + std::to_string(kMaxLine) + " characters");
      return false;
    }
    if (text.find_first_of("\r\n") != std::string::npos) {
      fail(std::string(what) + " must stay on one line");
      return false;
    }
    // The file stores texts NUL-terminated: a NUL would cut the text short without a word.
    if (text.find('\0') != std::string::npos) {
      fail(std::string(what) + " cannot hold a NUL byte");
      return false;
    }
    return true;
  }

  // Header statements only stand before the first part; inside calls the same words are
  // parameter names.
  bool headerStatement(const std::vector<std::string>& w) {
    const std::string& key = w[0];
    // Once a part exists the same words fall through to parameterStatement, so "start 5" under a
    // call is a parameter named start.
    if (!project_.parts.empty()) return false;
    if (key == "version") {
      if (w.size() != 2 || w[1] != kProjectVersion) fail(std::string("the version must be ") + kProjectVersion);
    } else if (key == "start" || key == "end") {
      // fail returns nothing; the comma makes the line count as handled, so a bad header line is
      // reported once and not again as a parameter.
      if (w.size() != 2) return fail("\"" + key + "\" takes one time"), true;
      const auto t = time(w[1]);
      if (!t) return true;
      (key == "start" ? project_.start : project_.end) = *t;
      sawEnd_ |= key == "end";
    } else if (key == "tempo") {
      if (w.size() < 2 || w.size() > 3) return fail("\"tempo\" takes beats per minute and optionally beats per bar"), true;
      const auto bpm = number(w[1]);
      if (bpm && *bpm <= 0) return fail("the tempo must be positive"), true;
      if (bpm) tempo_ = *bpm;
      if (w.size() == 3)
        if (const auto b = number(w[2])) beatsPerBar_ = *b;
    } else if (key == "ticks") {
      const auto t = w.size() == 2 ? number(w[1]) : std::nullopt;
      if (!t || *t < 1 || *t != std::floor(*t)) return fail("\"ticks\" takes the song's ticks per whole note"), true;
      ticksPerWhole_ = *t;
    } else if (key == "song") {
      if (w.size() != 2) return fail("\"song\" takes one file name"), true;
      if (checkText(w[1], "the song name")) project_.song = w[1];
    } else {
      return false;
    }
    return true;
  }

  void statement(const std::vector<std::string>& w) {
    const std::string& key = w[0];
    // Header words win only before the first part; a lone word holding a dot is a call, and any
    // other line is a parameter of the latest call.
    if (headerStatement(w)) return;
    if (key == "part") {
      partStatement(w);
    } else if (key == "lyrics") {
      lyricsStatement(w);
    } else if (key == "include") {
      includeStatement(w);
    } else if (w.size() == 1 && key.find('.') != std::string::npos) {
      callStatement(key);
    } else {
      parameterStatement(w);
    }
  }

  // part [at] START for LENGTH, then disabled, priority P, offset T, speed S or name N. On any
  // error nothing is added, so calls below it join the part before it, or fail when there is none.
  void partStatement(const std::vector<std::string>& w) {
    SourcePart part;
    part.at = here();
    std::size_t i = 1;
    if (i < w.size() && w[i] == "at") ++i;
    if (i >= w.size()) return fail("a part needs a start time");
    const auto start = time(w[i++]);
    if (!start) return;
    part.start = *start;
    if (i >= w.size() || w[i] != "for") return fail("a part needs \"for LENGTH\" after its start");
    ++i;
    const auto dur = length(w, i);
    if (!dur) return;
    if (*dur <= 0) return fail("a part's length must be positive");
    part.duration = *dur;
    while (i < w.size()) {
      const std::string& opt = w[i++];
      if (opt == "disabled") {
        part.enabled = false;
        continue;
      }
      if (i >= w.size()) return fail("\"" + opt + "\" needs a value");
      const std::string& value = w[i++];
      if (opt == "priority") {
        const auto p = number(value);
        if (!p) return;
        // The range fits the one byte write stores with & 0xff: -1 becomes 255.
        if (*p < -128 || *p > 127 || *p != std::floor(*p)) return fail("a priority is a whole number from -128 to 127");
        part.priority = int(*p);
      } else if (opt == "offset") {
        // An offset is plain seconds; bars and beats are not read here.
        const auto t = demoTime(value, number(value));
        if (!t) return;
        part.offset = *t;
      } else if (opt == "speed") {
        const auto s = number(value);
        if (!s) return;
        part.speed = *s;
      } else if (opt == "name") {
        if (checkText(value, "a part name")) part.name = value;
      } else {
        return fail("unknown part option \"" + opt + "\"");
      }
    }
    project_.parts.push_back(part);
  }

  // Only a plain file: a folder would read as empty, a device might never end.
  std::string findFile(const std::string& name) const {
    // The search directories come first, then the folder of the file being read, which for an
    // included file is that file's folder. A name starting with '/' is the same path in every
    // round. An empty result means found nowhere.
    std::vector<std::string> dirs = searchDirs_;
    const auto slash = fileName_.find_last_of('/');
    dirs.push_back(slash == std::string::npos ? "." : fileName_.substr(0, slash));
    for (const auto& dir : dirs) {
      const std::string path = name.front() == '/' ? name : dir + "/" + name;
      std::error_code error;
      if (std::filesystem::is_regular_file(path, error) && std::ifstream(path)) return path;
    }
    return "";
  }

  // lyrics FILE [x X] [y Y] [rowgap G] [priority P] [colour R G B] [ahead SEC] [linger SEC]: one
  // karaoke line per sung phrase of a song's timing file, in two rows (see karaoke_lines.h).
  void lyricsStatement(const std::vector<std::string>& w) {
    if (w.size() < 2) return fail("\"lyrics\" takes a timing file");
    KaraokeLayout layout;
    // Karaoke parts take priority 30 unless "priority" is given; colour reads three numbers, every
    // other option one.
    int priority = 30;
    for (std::size_t i = 2; i < w.size();) {
      const std::string& opt = w[i++];
      const std::size_t values = opt == "colour" ? 3 : 1;
      if (i + values > w.size()) return fail("\"" + opt + "\" needs a value");
      double v[3] = {};
      for (std::size_t k = 0; k < values; ++k) {
        const auto n = number(w[i++]);
        if (!n) return;
        v[k] = *n;
      }
      if (opt == "x") layout.x = v[0];
      else if (opt == "y") layout.y = v[0];
      else if (opt == "rowgap") layout.rowGap = v[0];
      else if (opt == "ahead") layout.ahead = v[0];
      else if (opt == "linger") layout.linger = v[0];
      else if (opt == "priority") priority = int(v[0]);
      else if (opt == "colour") std::copy(v, v + 3, layout.colour);
      else return fail("unknown lyrics option \"" + opt + "\"");
    }
    if (layout.ahead < 0 || layout.linger < 0) return fail("\"ahead\" and \"linger\" cannot be negative");
    // The timing file is looked for only after all options have been read and checked.
    const std::string path = findFile(w[1]);
    if (path.empty()) return fail("timing file " + w[1] + " not found");
    std::vector<LyricLine> lines;
    if (!readTimings(path, w[1], lines)) return;
    // Each show becomes one part, placed at this lyrics line for its errors.
    for (const KaraokeShow& s : layoutKaraoke(lines, layout)) project_.parts.push_back(karaokePart(s, priority));
  }

  // include FILE: the statements of FILE (looked for as a timing file is) as if they stood here,
  // their errors reported at FILE's own lines. A file that is already being read is refused.
  void includeStatement(const std::vector<std::string>& w) {
    if (w.size() != 2) return fail("\"include\" takes one file name");
    const std::string path = findFile(w[1]);
    if (path.empty()) return fail("included file " + w[1] + " not found");
    // Files are compared by canonical path, so the same file reached as "a.prj" and "./a.prj" is
    // caught as a loop.
    const std::string key = sameFileKey(path);
    if (std::find(reading_.begin(), reading_.end(), key) != reading_.end())
      return fail("include loop: " + w[1] + " is already being read");
    std::string text;
    const std::string unread = readSourceFile(path, text);
    if (!unread.empty()) return fail("included file " + w[1] + " " + unread);
    // The outer file and line are saved and set back after, so later errors and later relative
    // includes use the outer file again; line_ starts at 0 for the included text.
    const Place outer = here();
    fileName_ = path;
    errors_.setFileName(path);
    line_ = 0;
    reading_.push_back(key);
    readLines(text);
    reading_.pop_back();
    fileName_ = outer.file;
    errors_.setFileName(outer.file);
    line_ = outer.line;
  }

  // One name for each file however a path reaches it.
  static std::string sameFileKey(const std::string& path) {
    std::error_code error;
    // On an error the path is used as written, so two spellings of that file then differ.
    const auto full = std::filesystem::weakly_canonical(path, error);
    return error ? path : full.string();
  }

  // The phrases of a timing file, sorted by start; false (after an error) when a line is damaged.
  bool readTimings(const std::string& path, const std::string& name, std::vector<LyricLine>& lines) {
    std::string all, text;
    const std::string unread = readSourceFile(path, all);
    if (!unread.empty()) {
      fail("timing file " + name + " " + unread);
      return false;
    }
    std::istringstream in(all);
    // Blank lines are skipped but still counted, so the reported number is the file's own line.
    for (int number = 1; std::getline(in, text); ++number) {
      if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
      LyricLine l;
      if (!parseLyricLine(text, l) || !isDemoTime(l.start) || !isDemoTime(l.end)) {
        fail("line " + std::to_string(number) + " of timing file " + name +
             " is not \"START END [words=END,...] LYRIC\" with START before END");
        return false;
      }
      if (!checkText(l.text, "a lyric")) return false;
      lines.push_back(l);
    }
    // stable_sort keeps phrases with equal starts in file order.
    std::stable_sort(lines.begin(), lines.end(), [](const LyricLine& a, const LyricLine& b) { return a.start < b.start; });
    return true;
  }

  SourcePart karaokePart(const KaraokeShow& s, int priority) const {
    SourcePart part;
    part.at = here();
    part.start = s.start;
    part.duration = s.end - s.start;
    part.priority = priority;
    // Numeric parameters with the default range -1000 to 1000.
    auto constant = [](const char* name, double v) {
      SourceParameter p;
      p.name = name;
      p.constant = v;
      return p;
    };
    SourceParameter lyric;
    lyric.name = "text";
    lyric.type = int(ParameterType::Text);
    lyric.text = s.text;
    // karaoke is a constant -1 with range -1 to 2, and becomes linear over the show's sweep keys
    // when it has any.
    SourceParameter karaoke = constant("karaoke", -1);
    karaoke.minimum = -1;
    karaoke.maximum = 2;
    if (!s.sweep.empty()) {
      karaoke.type = int(ParameterType::Linear);
      karaoke.keys = s.sweep;
    }
    // These eight parameters are checked after reading by checkSignature like those of a written
    // call.
    SourceCall call{"SceneHelper", "drawWindowsFont", {}, here()};
    call.parameters = {lyric, constant("x", s.x), constant("y", s.y), constant("red", s.colour[0]),
                       constant("green", s.colour[1]), constant("blue", s.colour[2]), constant("opacity", 1), karaoke};
    part.calls.push_back(call);
    return part;
  }

  void callStatement(const std::string& word) {
    if (project_.parts.empty()) return fail("a call must follow a \"part\"");
    // Split at the first dot: "A.b.c" gives scene A and function "b.c".
    const auto dot = word.find('.');
    SourceCall call;
    call.scene = word.substr(0, dot);
    call.function = word.substr(dot + 1);
    call.at = here();
    if (call.scene.empty() || call.function.empty()) return fail("a call is written Scene.function");
    // 255 is the most write can store, the call count going into one byte.
    if (project_.parts.back().calls.size() == 255) return fail("a part holds at most 255 calls");
    if (!checkText(call.scene, "a scene name") || !checkText(call.function, "a function name")) return;
    project_.parts.back().calls.push_back(call);
  }

  bool keys(const std::vector<std::string>& w, std::size_t& i, SourceParameter& p) {
    // Reads TIME->VALUE words until "range" or the line's end: "0->1 2.5->3" gives keys (0, 1) and
    // (2.5, 3).
    while (i < w.size() && w[i] != "range") {
      const auto arrow = w[i].find("->");
      if (arrow == std::string::npos) {
        fail("a key is written TIME->VALUE");
        return false;
      }
      const auto t = number(w[i].substr(0, arrow));
      const auto v = number(w[i].substr(arrow + 2));
      if (!t || !v) return false;
      p.keys.emplace_back(*t, *v);
      ++i;
    }
    // The key count is written as one byte, hence at most 255; times must rise strictly.
    if (p.keys.empty() || p.keys.size() > 255) {
      fail("keyed parameters need 1 to 255 keys");
      return false;
    }
    for (std::size_t k = 1; k < p.keys.size(); ++k)
      if (p.keys[k].first <= p.keys[k - 1].first) {
        fail("key times must ascend");
        return false;
      }
    return true;
  }

  void parameterStatement(const std::vector<std::string>& w) {
    if (project_.parts.empty() || project_.parts.back().calls.empty())
      return fail("\"" + w[0] + "\" is neither a statement nor a parameter of a call");
    // A parameter joins the latest call of the latest part.
    auto& call = project_.parts.back().calls.back();
    if (call.parameters.size() == kMaxCallParameters)
      return fail("a call takes at most " + std::to_string(kMaxCallParameters) + " parameters");
    if (w.size() < 2) return fail("parameter \"" + w[0] + "\" has no value");
    SourceParameter p;
    p.at = here();
    // A name with a blank in it is written in quotes.
    p.name = w[0].front() == '"' ? w[0].substr(1, w[0].size() - 2) : w[0];
    if (!checkText(p.name, "a parameter name")) return;
    std::size_t i = 1;
    const std::string& kind = w[i++];
    // The second word picks the kind: a quoted text, linear or spline keys, sine with four
    // numbers, or else a constant number.
    if (kind.front() == '"') {
      p.type = int(ParameterType::Text);
      p.text = kind.substr(1, kind.size() - 2);
      if (!checkText(p.text, "a text value")) return;
    } else if (kind == "linear" || kind == "spline") {
      p.type = int(kind == "linear" ? ParameterType::Linear : ParameterType::Spline);
      if (!keys(w, i, p)) return;
    } else if (kind == "sine") {
      p.type = int(ParameterType::Sine);
      double* fields[] = {&p.frequency, &p.amplitude, &p.offset, &p.phase};
      for (double* f : fields) {
        if (i >= w.size()) return fail("sine takes FREQ AMP OFFSET PHASE");
        const auto v = number(w[i++]);
        if (!v) return;
        *f = *v;
      }
    } else {
      const auto v = number(kind);
      if (!v) return;
      p.constant = *v;
    }
    if (i < w.size() && w[i] == "range") {
      // range must end the line: MIN and MAX are the last two words.
      if (i + 3 != w.size()) return fail("\"range\" takes MIN MAX");
      const auto lo = number(w[i + 1]), hi = number(w[i + 2]);
      if (!lo || !hi) return;
      p.minimum = *lo;
      p.maximum = *hi;
      i += 3;
    }
    // Any word left over, such as a fifth sine number, is an error.
    if (i != w.size()) return fail("unexpected \"" + w[i] + "\"");
    call.parameters.push_back(p);
  }

  // --- writing (the layout: timeline/project_format.h) ------------------------------------
  std::vector<unsigned char> write() const {
    // A copy sorted by start, stable so parts with equal starts keep their source order; project_
    // is left as read.
    auto parts = project_.parts;
    std::stable_sort(parts.begin(), parts.end(),
                     [](const SourcePart& a, const SourcePart& b) { return a.start < b.start; });
    ByteWriter out;
    out.line(kProjectVersion);
    out.line("");
    out.f64(project_.start);
    out.line(kProjectModuleName);
    // Fields not set from the source are written as fixed values.
    out.f64(0);
    out.f64(project_.end);
    out.f64(0);
    out.line(project_.song);
    out.i32(0);
    out.i32(0);
    out.i32(std::int32_t(parts.size()));
    for (const auto& part : parts) {
      out.line(part.name);
      out.i32(0);
      out.f64(part.start);
      out.f64(part.offset);
      out.f64(part.duration);
      out.u8(part.priority & 0xff);
      out.u8(0);
      out.u8(1);  // active
      out.f64(part.speed);
      out.u8(part.enabled ? 1 : 0);
      out.u8(int(part.calls.size()));
      for (const auto& call : part.calls) {
        out.line(call.scene);
        out.line(call.function);
        out.u8(int(call.parameters.size()));
        for (const auto& p : call.parameters) writeParameter(out, p);
      }
    }
    return std::move(out.bytes);
  }

  static void writeParameter(ByteWriter& out, const SourceParameter& p) {
    out.line(p.name);
    out.u8(p.type);
    out.f64(p.constant);
    out.f64(p.frequency);
    out.f64(p.amplitude);
    out.f64(p.offset);
    out.f64(p.phase);
    out.u8(int(p.keys.size()));
    // Each key is two doubles, time then value, after a one-byte count that keys holds to 255.
    for (const auto& k : p.keys) {
      out.f64(k.first);
      out.f64(k.second);
    }
    out.f64(p.minimum);
    out.f64(p.maximum);
    out.line(p.text);
  }

  std::string fileName_;
  std::vector<std::string> searchDirs_;
  int line_ = 0;
  std::vector<std::string> reading_;  // the source and the files it is including, outermost first
  ErrorList errors_;
  Project project_;
  // tempo_ 0 means none given, which bar:beat times and lengths in bars refuse; ticksPerWhole_ 0
  // means plain 60 / tempo beats.
  double tempo_ = 0, beatsPerBar_ = 4, ticksPerWhole_ = 0;
  bool sawEnd_ = false;
};

}  // namespace

CompileResult compileProjectSource(const std::string& source, const std::string& fileName,
                                   const std::vector<std::string>& searchDirs) {
  // A fresh Compiler for each call, so no state carries from one compile to the next.
  return Compiler(fileName, searchDirs).run(source);
}
