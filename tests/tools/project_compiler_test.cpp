// The project compiler: its error messages and musical time conversion.
#include "tools/project_compiler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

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

}  // namespace
