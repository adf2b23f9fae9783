// The project compiler: its error messages and musical time conversion.
#include "tools/project_compiler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

#include "scenes/function_table.h"
#include "tests/support/stand_in_function.h"
#include "tests/support/temp_dir.h"
#include "timeline/part_dispatcher.h"
#include "tools/karaoke_lines.h"

using ::testing::ElementsAre;

namespace {

TEST(ProjectCompilerTest, ErrorsNameTheFileAndLine) {
  const std::string longName(127, 'n');  // the loader would read its line end as the next item
  struct Case {
    const char* what;
    std::string source;
    std::string error;
  } cases[] = {
      {"missing end", "start 0\n\n", "p.vxps:2: the project needs an \"end\" time"},
      {"bad number", "end 1\nstart 3x\n", "p.vxps:2: \"3x\" is not a number"},
      {"number beyond a float", "end 1\npart at 0 for 1\n  S.f\n    blend 1e300\n",
       "p.vxps:4: \"1e300\" is beyond what the project file holds (a float, up to 3.4e38)"},
      {"bad key value", "end 1\npart 0 for 1\n S.f\n  a linear 0->1 1->y\n",
       "p.vxps:4: \"y\" is not a number"},
      {"keys not ascending", "end 1\npart 0 for 1\n S.f\n  a spline 0->1 0.5->2 0.5->3\n",
       "p.vxps:4: key times must ascend"},
      {"ten parameters",
       "end 1\npart 0 for 1\n S.f\n a 1\n b 2\n c 3\n d 4\n e 5\n f 6\n g 7\n h 8\n i 9\n j 10\n",
       "p.vxps:13: a call takes at most 9 parameters"},
      {"bar:beat without tempo", "end 1\npart 2:1 for 1\n",
       "p.vxps:2: bar:beat times need a \"tempo\" first"},
      {"bars without tempo", "end 1\npart 0 for 2 bars\n",
       "p.vxps:2: lengths in bars or beats need a \"tempo\" first"},
      {"long parameter name", "end 1\npart 0 for 1\n S.f\n " + longName + " 1\n",
       "p.vxps:4: a parameter name is longer than 126 characters"},
      {"long text", "end 1\npart 0 for 1\n S.f\n t \"" + longName + "\"\n",
       "p.vxps:4: a text value is longer than 126 characters"},
      {"unterminated text", "end 1\npart 0 for 1\n S.f\n t \"abc\n", "p.vxps:4: unterminated text"},
      {"NUL in a quoted name", std::string("end 1\npart 0 for 1\n S.f\n \"a") + '\0' + "b\" 1\n",
       "p.vxps:4: a parameter name cannot hold a NUL byte"},
      {"NUL in a text", std::string("end 1\npart 0 for 1\n S.f\n t \"a") + '\0' + "b\"\n",
       "p.vxps:4: a text value cannot hold a NUL byte"},
      {"call before part", "end 1\nS.f\n", "p.vxps:2: a call must follow a \"part\""},
      {"zero length", "end 1\npart 0 for 0\n", "p.vxps:2: a part's length must be positive"},
      {"priority out of range", "end 1\npart 0 for 1 priority 128\n",
       "p.vxps:2: a priority is a whole number from -128 to 127"},
      {"end past a day", "end 1\nend 86401\n", "p.vxps:2: \"86401\" is not a time from -86400 to 86400 seconds"},
      {"seventeen parts at once",
       [] {
         std::string parts = "end 9\npart 5 for 1\n";  // ends where the next ones start
         for (int i = 0; i < 17; ++i) parts += "part " + std::to_string(6 + i * 0.01) + " for 2\n";
         return parts + "part 6.5 for 1 disabled\n";
       }(),
       "p.vxps:19: at 6.160 s this part makes 17 parts active at once; the engine runs at most 16"},
      {"length past a day", "end 1\npart 0 for 1e9\n",
       "p.vxps:2: \"1e9\" is not a time from -86400 to 86400 seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CompileResult r = compileProjectSource(c.source, "p.vxps");
    EXPECT_THAT(r.errors, ElementsAre(c.error));
    EXPECT_TRUE(r.bytes.empty());
  }
}

// The first part's start and duration, read from the compiled bytes: the header without a
// song is 77 bytes, then the part name line, an i32, start, offset and duration.
std::pair<double, double> firstPartSpan(const std::vector<unsigned char>& bytes,
                                        std::size_t nameLength) {
  const std::size_t start = 77 + nameLength + 2 + 4;
  double s, d;
  std::memcpy(&s, bytes.data() + start, 8);
  std::memcpy(&d, bytes.data() + start + 16, 8);
  return {s, d};
}

TEST(ProjectCompilerTest, BarBeatTimesFollowTheTempo) {
  const double beat = 60.0 / 140.0;
  struct Case {
    const char* part;
    double start, duration;
  } cases[] = {
      {"part at 1:1 for 1", 0, 1},
      {"part at 5:1 for 2 bars", 16 * beat, 8 * beat},
      {"part at 5:2.5 for 3 beats", 17.5 * beat, 3 * beat},
      {"part at 12.5s for 1 bar", 12.5, 4 * beat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    const CompileResult r =
        compileProjectSource(std::string("tempo 140\nend 100\n") + c.part + "\n", "p.vxps");
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    const auto [start, duration] = firstPartSpan(r.bytes, 1);
    EXPECT_DOUBLE_EQ(start, c.start);
    EXPECT_DOUBLE_EQ(duration, c.duration);
  }
  const CompileResult waltz =
      compileProjectSource("tempo 140 3\nend 100\npart at 5:1 for 1 bar\n", "p.vxps");
  ASSERT_TRUE(waltz.errors.empty());
  EXPECT_DOUBLE_EQ(firstPartSpan(waltz.bytes, 1).first, 12 * beat);
  EXPECT_DOUBLE_EQ(firstPartSpan(waltz.bytes, 1).second, 3 * beat);
}

TEST(ProjectCompilerTest, TicksMakeBeatsAsLongAsTheSongsTimer) {
  // 240000 / 140 / 32 = 53.57 ms, truncated to 53 ms: a beat is 8 ticks, 0.424 s.
  const CompileResult r =
      compileProjectSource("tempo 140\nticks 32\nend 100\npart at 5:1 for 1 bar\n", "p.vxps");
  ASSERT_TRUE(r.errors.empty()) << r.errors[0];
  EXPECT_DOUBLE_EQ(firstPartSpan(r.bytes, 1).first, 16 * 0.424);
  EXPECT_DOUBLE_EQ(firstPartSpan(r.bytes, 1).second, 4 * 0.424);
}

TEST(ProjectCompilerTest, HeaderWordsInsideACallAreParameters) {
  const CompileResult r = compileProjectSource(
      "start 2\nend 100\npart at 3 for 1\n S.f\n  start 0.5\n  end 7\n  song 1\n", "p.vxps");
  ASSERT_TRUE(r.errors.empty()) << r.errors[0];
  double offset;
  std::memcpy(&offset, r.bytes.data() + 8, 8);  // after "1.10\r\n" and the empty line
  EXPECT_DOUBLE_EQ(offset, 2);
  EXPECT_DOUBLE_EQ(firstPartSpan(r.bytes, 1).first, 3);
}

// Records every drawWindowsFont call: text, baseline, red and karaoke value.
struct TextCall {
  std::string text;
  float y, red, karaoke;
};
struct KaraokeLog {
  static inline std::vector<TextCall> calls;
};
class TextScene : public Scene {
 public:
  TextScene() : Scene("SceneHelper") {
    addFunction(standIn(*findFunctionSignature("SceneHelper", "drawWindowsFont"), [](Scene&, const SceneCall& call) {
      const Arguments& a = call.args;
      KaraokeLog::calls.push_back({a.text("text"), a.number("y"), a.number("red"), a.number("karaoke")});
    }));
  }
};

// Compiles a lyrics statement over the given timing lines into a dispatcher.
std::unique_ptr<PartDispatcher> lyricsProject(const std::string& timings, const std::string& options = "") {
  // A folder of its own: tests run in parallel processes.
  const TempWorkDir dir("lyrics_test");
  std::ofstream(dir.root() / "song.timings") << timings;
  const CompileResult r =
      compileProjectSource("end 100\nlyrics song.timings x -0.8" + options + "\n", "p.vxps", {dir.root().string()});
  EXPECT_TRUE(r.errors.empty()) << r.errors[0];
  auto d = std::make_unique<PartDispatcher>();
  d->addScene(std::make_unique<TextScene>());
  d->loadProjectBytes(r.bytes.data(), r.bytes.size(), "p.vxp");
  return d;
}

std::vector<TextCall> linesAt(PartDispatcher& d, float t) {
  KaraokeLog::calls.clear();
  d.run({t});
  return KaraokeLog::calls;
}

// The starter song's back-to-back phrases: each starts before the previous one has ended.
const char* const kBackToBack =
    "6.784 8.498 words=7.213,7.641,7.855,8.498 Hello, I'm a robot\n"
    "8.480 10.194 words=8.909,9.123,9.766,9.980,10.194 made of boxes and wire\n"
    "10.176 11.890 words=10.605,10.819,11.033,11.890 singing in the rain\n"
    "11.872 13.586 words=12.301,12.729,12.943,13.586 expect nothing at all\n";

TEST(ProjectCompilerTest, KaraokeLinesStayUntilSungAndTheNextWaitsInTheOtherRow) {
  auto d = lyricsProject(kBackToBack);
  const char* texts[] = {"Hello, I'm a robot", "made of boxes and wire", "singing in the rain", "expect nothing at all"};
  const float starts[] = {6.784f, 8.480f, 10.176f, 11.872f}, ends[] = {8.498f, 10.194f, 11.890f, 13.586f};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(texts[i]);
    for (float t = starts[i]; t < ends[i]; t += 0.005f) {
      const auto calls = linesAt(*d, t);
      int swept = 0, mine = 0;
      for (const TextCall& c : calls) {
        swept += c.karaoke >= 0;
        mine += c.text == texts[i];
      }
      ASSERT_EQ(mine, 1) << "line missing while sung at " << t;
      ASSERT_LE(swept, 1) << "two lines swept at once at " << t;
      ASSERT_LE(calls.size(), 2u) << t;
      if (calls.size() == 2) {
        ASSERT_NE(calls[0].y, calls[1].y) << "two lines in one row at " << t;
      }
    }
  }
  // While a line is sung, the next is already up in the other row, plain; a line that has been
  // sung stays lit. (The dispatcher only runs forward in time, so probe a fresh one.)
  d = lyricsProject(kBackToBack);
  const auto during = linesAt(*d, 9.5f);
  ASSERT_EQ(during.size(), 2u);
  for (const TextCall& c : during) {
    const bool sung = c.text == "made of boxes and wire";
    EXPECT_TRUE(sung || c.text == "singing in the rain") << c.text;
    EXPECT_EQ(c.karaoke >= 0, sung) << c.text;
  }
  const auto done = linesAt(*d, 13.9f);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].text, "expect nothing at all");
  EXPECT_EQ(done[0].karaoke, -1);
  EXPECT_NEAR(done[0].red, 1, 1e-6);
  EXPECT_TRUE(linesAt(*d, 14.7f).empty());
}

TEST(ProjectCompilerTest, KaraokeHighlightReachesEachWordsFirstLetterAsTheWordStarts) {
  auto d = lyricsProject(kBackToBack);
  const std::string text = "made of boxes and wire";
  const double wordStarts[] = {8.480, 8.909, 9.123, 9.766, 9.980};
  const double pixel = 2.0 / 640;
  std::size_t word = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' || (i > 0 && text[i - 1] != ' ')) continue;
    // The highlight edge (screen x = 2 karaoke - 1) and the left end of the word's first letter.
    const double left = -0.8 + karaokeTextWidth(text, i);
    auto edgeAt = [&](double t) {
      for (const TextCall& c : linesAt(*d, float(t)))
        if (c.text == text && c.karaoke >= 0) return 2.0 * c.karaoke - 1;
      return -2.0;
    };
    SCOPED_TRACE(text.substr(i));
    if (word > 0) EXPECT_LT(edgeAt(wordStarts[word] - 0.002), left + 1e-4);
    // However long the word, its first letter is lit from its start on.
    EXPECT_GT(edgeAt(wordStarts[word] + 0.001), left + (kKaraokeLeadInPixels - 0.5) * pixel);
    ++word;
  }
  EXPECT_EQ(word, 5u);
}

TEST(ProjectCompilerTest, KaraokeSweepsEvenlyWithoutUsableWordTimes) {
  // Word counts that do not match, and word ends outside the phrase, sweep the line evenly.
  auto d = lyricsProject("1 3 words=2 ab cd\n20 22 words=23,24 ab cd\n");
  const double full = -0.8 + karaokeTextWidth("ab cd", 5);
  for (float t : {2.0f, 21.0f}) {
    const auto calls = linesAt(*d, t);
    ASSERT_EQ(calls.size(), 1u) << t;
    EXPECT_NEAR(2 * calls[0].karaoke - 1, (-0.8 + full) / 2, 1e-4) << t;
  }
}

TEST(ProjectCompilerTest, KaraokeSplitsAPhraseTooWideForTheScreenBetweenWords) {
  auto d = lyricsProject(
      "27.136 31.422 words=27.565,27.993,28.207,28.422,28.850,29.065,29.279,29.707,29.922,30.136,31.422 "
      "tin can for a head and a heart made of wire\n");
  // Both pieces come up together before the phrase, so the whole of it can be read ahead.
  EXPECT_EQ(linesAt(*d, 25.5f).size(), 2u);
  // Both are up while the first is sung; the second is swept from its first word on.
  const auto first = linesAt(*d, 27.3f);
  ASSERT_EQ(first.size(), 2u);
  const std::string top = first[0].karaoke >= 0 ? first[0].text : first[1].text;
  const std::string bottom = first[0].karaoke >= 0 ? first[1].text : first[0].text;
  EXPECT_EQ(top + " " + bottom, "tin can for a head and a heart made of wire");
  for (const std::string& piece : {top, bottom}) EXPECT_LE(-0.8 + karaokeTextWidth(piece, piece.size()), 1.0) << piece;
  // The second piece starts being sung when its first word starts: the end of the word before it.
  const std::size_t wordsOnTop = std::size_t(std::count(top.begin(), top.end(), ' ')) + 1;
  const double wordEnds[] = {27.565, 27.993, 28.207, 28.422, 28.850, 29.065, 29.279, 29.707, 29.922, 30.136};
  const double split = wordEnds[wordsOnTop - 1];
  for (const TextCall& c : linesAt(*d, float(split + 0.02)))
    EXPECT_EQ(c.karaoke >= 0, c.text == bottom) << c.text;
}

TEST(ProjectCompilerTest, KaraokePiecesOfASplitPhraseShowInOrderAndAheadOfTheirSinging) {
  const char* const phrase = " tin can for a head and a heart made of wire\n";
  // After a line on the upper row, a split phrase starts there when that row is free a second
  // before the phrase (reading downwards); otherwise it starts on the lower row.
  const struct {
    double start;
    float firstRow;
  } cases[] = {{4.5, -0.2f}, {2.05, -0.4f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    auto d = lyricsProject("1 2 hello\n" + std::to_string(c.start) + " " + std::to_string(c.start + 4) + phrase);
    bool firstSeen = false, secondSeen = false;
    for (float t = 0; t < float(c.start); t += 0.01f) {
      for (const TextCall& call : linesAt(*d, t)) {
        if (call.text == "hello") continue;
        const bool first = call.text.rfind("tin can", 0) == 0;
        if (first) EXPECT_FLOAT_EQ(call.y, c.firstRow);
        EXPECT_TRUE(first || firstSeen) << "a later piece shows first at " << t;
        (first ? firstSeen : secondSeen) = true;
      }
      if (t <= float(c.start) - 1) continue;
      EXPECT_TRUE(firstSeen) << "the first piece shows less than a second ahead at " << t;
    }
    EXPECT_TRUE(secondSeen);
  }
}

TEST(ProjectCompilerTest, LyricsErrors) {
  const TempWorkDir work("lyrics_test");
  const std::string dir = work.root().string();
  std::ofstream(dir + "/bad.timings") << "1 2 fine\n\n3 nan broken\n";
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"end 1\nlyrics none.timings\n", "p.vxps:2: timing file none.timings not found"},
      {"end 1\nlyrics /dev/zero\n", "p.vxps:2: timing file /dev/zero not found"},  // would never end
      {"end 1\nlyrics bad.timings\n",
       "p.vxps:2: line 3 of timing file bad.timings is not \"START END [words=END,...] LYRIC\" with START "
       "before END"},
      {"end 1\nlyrics bad.timings ahead -1\n", "p.vxps:2: \"ahead\" and \"linger\" cannot be negative"},
      {"end 1\nlyrics bad.timings lead 0.3\n", "p.vxps:2: unknown lyrics option \"lead\""},
  };
  for (const auto& c : cases) EXPECT_THAT(compileProjectSource(c.source, "p.vxps", {dir}).errors, ElementsAre(c.error));
}

TEST(ProjectCompilerTest, IncludedStatementsStandWhereTheIncludeDoes) {
  const TempWorkDir work("include_test");
  const std::string dir = work.root().string();
  const std::string parts = "part 2 for 1 priority 3\n S.f\n  a linear 0->1 1->2\n";
  std::ofstream(dir + "/parts.txt") << parts;
  const std::string around = "end 9\npart 2 for 1\n S.g\n";
  const CompileResult included = compileProjectSource(around + "include parts.txt\npart 2 for 2\n", "p.vxps", {dir});
  const CompileResult inPlace = compileProjectSource(around + parts + "part 2 for 2\n", "p.vxps");
  ASSERT_TRUE(included.errors.empty()) << included.errors[0];
  EXPECT_EQ(included.bytes, inPlace.bytes);
}

TEST(ProjectCompilerTest, IncludeErrorsNameTheFileTheyStandIn) {
  const TempWorkDir work("include_test");
  const std::string dir = work.root().string();
  std::ofstream(dir + "/bad.txt") << "part 0 for 1\npart 0 for 0\n SceneHelper.clearBuffers\n";
  std::ofstream(dir + "/a.txt") << "include b.txt\n";
  std::ofstream(dir + "/b.txt") << "\ninclude a.txt\n";
  const struct {
    const char* source;
    std::vector<std::string> errors;
  } cases[] = {
      {"end 1\ninclude none.txt\n", {"p.vxps:2: included file none.txt not found"}},
      {"end 1\ninclude .\n", {"p.vxps:2: included file . not found"}},  // a folder is no file
      {"end 1\ninclude\n", {"p.vxps:2: \"include\" takes one file name"}},
      // The source's own lines count on after the included ones; checks made after reading
      // (a call's parameters) name the included file too.
      {"end 1\ninclude bad.txt\nstart 3x\n",
       {dir + "/bad.txt:2: a part's length must be positive", "p.vxps:3: \"3x\" is not a number",
        dir + "/bad.txt:3: SceneHelper.clearBuffers needs all its 1 parameters, in this order: mask; 0 given"}},
      {"end 1\ninclude a.txt\n", {dir + "/b.txt:2: include loop: a.txt is already being read"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const CompileResult r = compileProjectSource(c.source, "p.vxps", {dir});
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_TRUE(r.bytes.empty());
  }
}

}  // namespace
