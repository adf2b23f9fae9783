// The project compiler: its error messages and musical time conversion.
#include "tools/project_compiler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "timeline/part_dispatcher.h"

using ::testing::ElementsAre;

namespace {

TEST(ProjectCompilerTest, ErrorsNameTheFileAndLine) {
  const std::string longName(128, 'n');
  struct Case {
    const char* what;
    std::string source;
    std::string error;
  } cases[] = {
      {"missing end", "start 0\n\n", "p.vxps:2: the project needs an \"end\" time"},
      {"bad number", "end 1\nstart 3x\n", "p.vxps:2: \"3x\" is not a number"},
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
       "p.vxps:4: a parameter name is longer than 127 characters"},
      {"long text", "end 1\npart 0 for 1\n S.f\n t \"" + longName + "\"\n",
       "p.vxps:4: a text value is longer than 127 characters"},
      {"unterminated text", "end 1\npart 0 for 1\n S.f\n t \"abc\n", "p.vxps:4: unterminated text"},
      {"call before part", "end 1\nS.f\n", "p.vxps:2: a call must follow a \"part\""},
      {"zero length", "end 1\npart 0 for 0\n", "p.vxps:2: a part's length must be positive"},
      {"priority out of range", "end 1\npart 0 for 1 priority 128\n",
       "p.vxps:2: a priority is a whole number from -128 to 127"},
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

// Records the text and karaoke value of every drawWindowsFont call.
struct KaraokeLog {
  static inline std::vector<std::pair<std::string, float>> calls;
};
class TextScene : public Scene {
 public:
  TextScene() : Scene("SceneHelper") {
    addFunction(
        [](Scene&, float, const void* const* args) {
          KaraokeLog::calls.emplace_back(argText(args, 0), argFloat(args, 7));
        },
        "drawWindowsFont");
  }
};

TEST(ProjectCompilerTest, LyricsFollowThePhraseTimings) {
  const std::string dir = ::testing::TempDir();
  std::ofstream(dir + "/song.timings") << "1.0 2.0 first line\n1.9 3.0 second\n";
  const CompileResult r = compileProjectSource(
      "end 10\nlyrics song.timings x -1 lead 0.3 charwidth 0.1\n", "p.vxps", {dir});
  ASSERT_TRUE(r.errors.empty()) << r.errors[0];
  PartDispatcher d;
  d.addScene(std::make_unique<TextScene>());
  d.loadProjectBytes(r.bytes.data(), r.bytes.size(), "p.vxp");
  ASSERT_EQ(d.parts().size(), 2u);
  // The first line shows 0.3 s early and gives way when the next one shows (1.6 s).
  EXPECT_FLOAT_EQ(d.parts()[0]->start, 0.7f);
  EXPECT_FLOAT_EQ(d.parts()[0]->duration, 0.9f);
  EXPECT_FLOAT_EQ(d.parts()[1]->start, 1.6f);
  EXPECT_FLOAT_EQ(d.parts()[1]->duration, 1.4f);
  // "first line" spans x -1 to 0, karaoke 0 to 0.5, while sung from 1 s to 2 s.
  struct Probe {
    float t;
    const char* text;
    float karaoke;
  } probes[] = {{0.8f, "first line", 0}, {1.0f, "first line", 0}, {1.5f, "first line", 0.25f},
                {1.9f, "second", 0}, {2.45f, "second", 0.15f}, {2.99f, "second", 0.3f * 1.09f / 1.1f}};
  for (const Probe& p : probes) {
    KaraokeLog::calls.clear();
    d.run(p.t);
    ASSERT_EQ(KaraokeLog::calls.size(), 1u) << p.t;
    EXPECT_EQ(KaraokeLog::calls[0].first, p.text);
    EXPECT_NEAR(KaraokeLog::calls[0].second, p.karaoke, 1e-3) << p.t;
  }
  const CompileResult missing = compileProjectSource("end 1\nlyrics none.timings\n", "p.vxps");
  EXPECT_THAT(missing.errors, ElementsAre("p.vxps:2: timing file none.timings not found"));
}

TEST(ProjectCompilerTest, LyricsSweepWordByWordWhenTheSongNamesItsWords) {
  const std::string dir = ::testing::TempDir();
  // "ab" is sung from 1 s to 2 s, "cd" from 2 s to 3 s; a mismatched word count sweeps evenly.
  std::ofstream(dir + "/words.timings") << "1.0 3.0 words=2.0,3.0 ab cd\n5.0 7.0 words=6.0 ab cd\n";
  const CompileResult r =
      compileProjectSource("end 10\nlyrics words.timings x -1 lead 0 charwidth 0.1\n", "p.vxps", {dir});
  ASSERT_TRUE(r.errors.empty()) << r.errors[0];
  PartDispatcher d;
  d.addScene(std::make_unique<TextScene>());
  d.loadProjectBytes(r.bytes.data(), r.bytes.size(), "p.vxp");
  // karaoke = (x + 1) / 2 with x = -1 + 0.1 per character sung
  const struct {
    float t, karaoke;
  } probes[] = {{1.5f, 0.075f}, {2.0f, 0.15f}, {2.5f, 0.2f}, {5.5f, 0.0625f}, {6.5f, 0.1875f}};
  for (const auto& p : probes) {
    KaraokeLog::calls.clear();
    d.run(p.t);
    ASSERT_EQ(KaraokeLog::calls.size(), 1u) << p.t;
    EXPECT_NEAR(KaraokeLog::calls[0].second, p.karaoke, 1e-4) << p.t;
  }
}

}  // namespace
