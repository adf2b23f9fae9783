// Loading project files: a compiled project read back field by field, and damaged files
// (made by editing compiled bytes) refused with their messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "pak/pak.h"
#include "tests/support/pak_image.h"
#include "tests/support/temp_dir.h"
#include "tests/timeline/recording_scene.h"

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

using Bytes = std::vector<unsigned char>;

// Index just past the first occurrence of `text` in the bytes.
std::size_t after(const Bytes& b, const std::string& text) {
  const auto it = std::search(b.begin(), b.end(), text.begin(), text.end());
  // A missing text fails the test but still returns an index, so callers carry on with a wrong
  // offset.
  EXPECT_NE(it, b.end()) << "no \"" << text << "\" in the project bytes";
  return std::size_t(it - b.begin()) + text.size();
}

void putI32(Bytes& b, std::size_t at, std::int32_t v) {
  // Little-endian, low byte first.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(std::uint32_t(v) >> (8 * i));
}

// The double's IEEE bits are written low byte first, the same way.
void putF64(Bytes& b, std::size_t at, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) b[at + i] = static_cast<unsigned char>(bits >> (8 * i));
}

// Globals, because the hooks are captureless lambdas.
std::string loadedSong;
float handedOffset = -1;

TEST(ProjectLoaderTest, CompiledProjectReadsBackCompletely) {
  const Bytes bytes = compileProject(R"(
start 1.5
end 32
song test.sim
part at 4 for 2 priority 3 offset 0.25 speed 2 name late
  SceneHelper.floats
    c 1500
    lin linear 0->0 1->10
    spl spline 0->0 0.5->1 1->0 range 0 0.5
    sn sine 0.5 2 0 0
  scenehelper.texts
    msg "hello world"
    none ""
part at 1 for 1 name dropped disabled
  SceneHelper.floats
    k 7
part at 0 for 3 priority -2 name first
  SceneHelper.floats
)");
  ProjectHooks hooks;
  hooks.loadSong = [](const char* name) { loadedSong = name; };
  hooks.setStartOffset = [](float s) { handedOffset = s; };
  auto d = loadProject(bytes, hooks);

  EXPECT_EQ(loadedSong, "test.sim");
  EXPECT_EQ(handedOffset, 1.5f);
  EXPECT_EQ(d->startOffset(), 1.5f);
  EXPECT_EQ(d->endTime(), 32.0f);
  // The disabled part is dropped, and "first" (start 0) comes before "late" (start 4).
  ASSERT_EQ(d->parts().size(), 2u);  // the disabled part is dropped, the rest sorted by start

  const Part& first = *d->parts()[0];
  EXPECT_EQ(first.name, "first");
  EXPECT_EQ(first.priority, -2);
  ASSERT_EQ(first.calls.size(), 1u);
  EXPECT_TRUE(first.calls[0]->parameters.empty());

  const Part& late = *d->parts()[1];
  EXPECT_EQ(late.name, "late");
  EXPECT_EQ(late.start, 4.0f);
  EXPECT_EQ(late.duration, 2.0f);
  EXPECT_EQ(late.timeOffset, 0.25f);
  EXPECT_EQ(late.speed, 2.0f);
  EXPECT_EQ(late.priority, 3);
  ASSERT_EQ(late.calls.size(), 2u);
  const FunctionCall& floats = *late.calls[0];
  EXPECT_EQ(floats.functionName, "floats");
  EXPECT_STREQ(floats.scene->name(), "SceneHelper");
  ASSERT_EQ(floats.parameters.size(), 4u);
  const Parameter& c = *floats.parameters[0];
  EXPECT_EQ(c.name, "c");
  EXPECT_EQ(c.type, ParameterType::Constant);
  // The constant is stored as written; the range applies only when it is evaluated.
  EXPECT_EQ(c.constant, 1500.0f);
  EXPECT_EQ(c.minimum, -1000.0f);
  EXPECT_EQ(c.maximum, 1000.0f);
  const Parameter& lin = *floats.parameters[1];
  EXPECT_EQ(lin.type, ParameterType::Linear);
  EXPECT_EQ(lin.keyTimes, (std::vector<float>{0, 1}));
  EXPECT_EQ(lin.keyValues, (std::vector<float>{0, 10}));
  const Parameter& spl = *floats.parameters[2];
  EXPECT_EQ(spl.type, ParameterType::Spline);
  EXPECT_EQ(spl.keyTimes.size(), 3u);
  EXPECT_EQ(spl.minimum, 0.0f);
  EXPECT_EQ(spl.maximum, 0.5f);
  const Parameter& sn = *floats.parameters[3];
  EXPECT_EQ(sn.type, ParameterType::Sine);
  EXPECT_EQ(sn.frequency, 0.5f);
  EXPECT_EQ(sn.amplitude, 2.0f);
  const FunctionCall& texts = *late.calls[1];
  ASSERT_EQ(texts.parameters.size(), 2u);
  EXPECT_EQ(texts.parameters[0]->type, ParameterType::Text);
  EXPECT_EQ(texts.parameters[0]->text, "hello world");
  EXPECT_EQ(texts.parameters[1]->text, "");

  // At t = 5 the late part is half way: part time 2 x 1 + 0.25, values clamped to their ranges.
  d->run({5.0f});
  ASSERT_EQ(invocations().size(), 2u);
  EXPECT_EQ(invocations()[0].partTime, 2.25f);
  // c is limited to 1000; lin at r 0.5 is 5; spl is cut to its maximum 0.5; sn at a quarter cycle
  // is 2.
  EXPECT_THAT(invocations()[0].floats, ::testing::ElementsAre(1000.0f, 5.0f, 0.5f, 2.0f));
  // The texts call was written with a lower-case scene name and still resolved.
  EXPECT_THAT(invocations()[1].texts, ::testing::ElementsAre("hello world", ""));
}

TEST(ProjectLoaderTest, SongNamesOfOneCharacterLoadNothing) {
  for (const char* song : {"song x\n", "", "song ab\n"}) {
    loadedSong = "none";
    ProjectHooks hooks;
    hooks.loadSong = [](const char* name) { loadedSong = name; };
    loadProject(compileProject(std::string(song) + "end 1\n"), hooks);
    // Only a song name of two or more characters reaches loadSong.
    EXPECT_EQ(loadedSong, std::string(song) == "song ab\n" ? "ab" : "none") << song;
  }
}

TEST(ProjectLoaderTest, LineOf127CharactersLeavesItsLineEndForTheNextLine) {
  // The compiler keeps texts to 126 characters, so the 127th is put into the bytes by hand.
  const std::string longText(127, 'q');
  Bytes bytes = compileProject("end 1\npart at 0 for 1\n SceneHelper.texts\n  t1 \"" + longText.substr(1) +
                               "\"\n  t2 \"second\"\n");
  // The 127th character is inserted right after the 126 the compiler wrote.
  bytes.insert(bytes.begin() + long(after(bytes, longText.substr(1))), 'q');
  // Drop the second parameter's name line: the first text's CR LF now stands in for it.
  const std::size_t nameEnd = after(bytes, "t2\r\n");
  // Erases the four bytes "t2\r\n".
  bytes.erase(bytes.begin() + long(nameEnd - 4), bytes.begin() + long(nameEnd));
  auto d = loadProject(bytes);
  const auto& params = d->parts()[0]->calls[0]->parameters;
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params[0]->text, longText);
  // The name read for the second parameter is the empty line left over from the long text's CR LF.
  EXPECT_EQ(params[1]->name, "");
  EXPECT_EQ(params[1]->text, "second");
}

TEST(ProjectLoaderTest, DisabledPartsMustStillResolveTheirNames) {
  // Names are resolved even for a part that is then dropped, so an unknown scene is still fatal.
  const Bytes bytes = compileProject("end 1\npart at 0 for 1 disabled\n Nowhere.floats\n");
  EXPECT_EXIT(loadProject(bytes), ExitedWithCode(255),
              HasSubstr("Error: Scene Nowhere not found\n"));
}

// A small valid project; every damaged file below is made from its bytes.
const char* const kBase = R"(end 10
part at 0 for 5 name P
  SceneHelper.floats
    a 1
    b linear 0->0 1->1
  SceneHelper.texts
    t "txt"
)";

// what labels the case in the trace, edit damages a copy of the base bytes, and message is the
// text expected after "Error: ".
struct Broken {
  const char* what;
  std::function<void(Bytes&)> edit;
  std::string message;
};

TEST(ProjectLoaderTest, DamagedFilesAreRefusedWithTheirMessages) {
  const Bytes base = compileProject(kBase);
  // The part's fields are located by byte offsets from this point, such as start at + 4 and
  // duration at + 20.
  const std::size_t part = after(base, "P\r\n");  // first byte after the part name
  // The part count is the int32 just before the part name's three bytes.
  const std::size_t partCount = part - 3 - 4;
  // The header count sits 8 bytes before the part count.
  const std::size_t ignoredCount = partCount - 8;
  // The byte after a parameter's name line is its type, and a constant's double follows at + 1.
  const std::size_t typeOfA = after(base, "a\r\n");
  const std::size_t typeOfB = after(base, "b\r\n");
  // The byte after the scene and function names of the floats call is its parameter count.
  const std::size_t paramCount = after(base, "SceneHelper\r\nfloats\r\n");
  const std::string at = " in project file test.vxp at byte ";
  // The message gives how many bytes of the item were there and where the item began; for a double
  // at byte 8 cut at 11, "(3 read)".
  auto truncated = [&](const char* item, std::size_t cut, std::size_t itemStart) {
    return std::string(item) + " (" + std::to_string(cut - itemStart) +
           " read)\nin project file test.vxp at byte " + std::to_string(itemStart) +
           " (file is truncated)";
  };
  auto cutAt = [](std::size_t n) { return [n](Bytes& b) { b.resize(n); }; };
  auto setByte = [](std::size_t i, unsigned char v) { return [i, v](Bytes& b) { b[i] = v; }; };
  auto setI32 = [](std::size_t i, std::int32_t v) { return [i, v](Bytes& b) { putI32(b, i, v); }; };
  auto setF64 = [](std::size_t i, double v) { return [i, v](Bytes& b) { putF64(b, i, v); }; };
  const double nan = std::nan(""), inf = HUGE_VAL;
  // The end time double lies 8 bytes past this text.
  const std::size_t endTime = after(base, "GenericDemoEngine.vxm\r\n") + 8;
  auto refused = [&](const char* field, const char* value, const char* reason, std::size_t byte) {
    return std::string("The ") + field + " " + value + " " + reason + "\nin project file test.vxp at byte " +
           std::to_string(byte);
  };
  // Times must lie within ±86400 s, while speed, constants and keys only have to be finite.
  const char* notTime = "is not a time from -86400 to 86400 seconds";
  const char* notFinite = "is not a finite number";

  const Broken cases[] = {
      {"version 1.1", [](Bytes& b) { b.erase(b.begin() + 3); },
       "Wrong file version. Must be 1.10\n"},
      {"empty file", cutAt(0), truncated("char != 1 byte", 0, 0)},
      {"mid-double", cutAt(11), truncated("double != 8 bytes", 11, 8)},
      {"mid-line", cutAt(20), truncated("char != 1 byte", 20, 20)},
      {"mid-int", cutAt(partCount + 2), truncated("int != 4 bytes", partCount + 2, partCount)},
      {"before a byte", cutAt(typeOfA), truncated("byte != 1 byte", typeOfA, typeOfA)},
      {"inside a key", cutAt(typeOfB + 41 + 1 + 12),
       truncated("double != 8 bytes", typeOfB + 54, typeOfB + 50)},
      {"parameter type 5", setByte(typeOfB, 5), "unknown parameter type at floats.b"},
      {"parameter type 0xFF", setByte(typeOfB, 0xff), "unknown parameter type at floats.b"},
      {"inactive part", setByte(part + 30, 0), "inactive part found"},
      {"enabled byte 2", setByte(part + 39, 2),
       "unknown boolean values\n" + at.substr(1) + std::to_string(part + 39)},
      {"ignored flag byte 2", setByte(part + 29, 2),
       "unknown boolean values\n" + at.substr(1) + std::to_string(part + 29)},
      {"part count 1000", setI32(partCount, 1000),
       "pCount exceeds maximum of 1000 in PartDispatcher!"},
      {"part count -1", setI32(partCount, -1), "Invalid part count -1 in project file test.vxp"},
      {"part count 2 of 1", setI32(partCount, 2),
       truncated("char != 1 byte", base.size(), base.size())},
      {"header count huge", setI32(ignoredCount, 0x7fffffff),
       "Invalid count 2147483647 in the header of project file test.vxp"},
      {"header count negative", setI32(ignoredCount, -3),
       "Invalid count -3 in the header of project file test.vxp"},
      {"trailing garbage",
       [](Bytes& b) {
         b.insert(b.end(), {'x', 'y', 'z'});
       },
       "Project file test.vxp has 3 unexpected bytes after its last part"},
      {"ten parameters", setByte(paramCount, 10),
       "Too many parameters (10) for SceneHelper.floats in project file test.vxp; at most 9 are "
       "allowed"},
      {"start offset NaN", setF64(8, nan), refused("start offset", "nan", notTime, 8)},
      {"start offset -1e30", setF64(8, -1e30), refused("start offset", "-1e+30", notTime, 8)},
      {"end time NaN", setF64(endTime, nan), refused("end time", "nan", notTime, endTime)},
      {"end time past a day", setF64(endTime, 86401), refused("end time", "86401", notTime, endTime)},
      {"part start infinite", setF64(part + 4, inf), refused("part start", "inf", notTime, part + 4)},
      {"part duration NaN", setF64(part + 20, nan), refused("part duration", "nan", notTime, part + 20)},
      {"part speed NaN", setF64(part + 31, nan), refused("part speed", "nan", notFinite, part + 31)},
      {"constant infinite", setF64(typeOfA + 1, -inf), refused("constant", "-inf", notFinite, typeOfA + 1)},
      {"key time NaN", setF64(typeOfB + 42, nan), refused("key time", "nan", notFinite, typeOfB + 42)},
      {"key value NaN", setF64(typeOfB + 50, nan), refused("key value", "nan", notFinite, typeOfB + 50)},
      {"unknown scene", [](Bytes& b) { b[after(b, "SceneHelper\r\nfloats") - 19] = 'X'; },
       "Scene XceneHelper not found"},
      {"function in wrong case", [](Bytes& b) { b[after(b, "floats") - 6] = 'F'; },
       "function Floats not found"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages a fresh copy of the base bytes, so edits never accumulate.
    Bytes bytes = base;
    c.edit(bytes);
    EXPECT_EXIT(loadProject(bytes), ExitedWithCode(255), HasSubstr("Error: " + c.message + "\n"));
  }
}

TEST(ProjectLoaderTest, SceneNamesIgnoreCaseButFunctionNamesDoNot) {
  auto d = loadProject(compileProject("end 1\npart at 0 for 1\n SCENEHELPER.floats\n"));
  // An upper-case scene name resolves to the scene's registered spelling.
  EXPECT_STREQ(d->parts()[0]->calls[0]->scene->name(), "SceneHelper");
}

// Files on disk are checked by their first line before the rest is read, and a size beyond 4 GB
// is taken as it is (sparse files: nothing is written but the first line).
TEST(ProjectLoaderTest, HugeFilesAreRefusedBeforeTheyAreRead) {
  TempWorkDir dir("project_size_test");
  dir.enter();
  openTestPak({{"other", "x"}});
  const auto sparse = [](const char* name, const char* head, std::uintmax_t size) {
    // Only the first line is written; resize_file extends the file without writing the rest.
    std::ofstream(name, std::ios::binary) << head;
    std::filesystem::resize_file(name, size);
  };
  // 2 GiB with the old version line: refused for its version, not its size.
  sparse("old.vxp", "1.1\r\n", std::uintmax_t(2) << 30);
  // 5 GiB, 5368709120 bytes, beyond what 32 bits can hold, so the size must be read in full.
  sparse("big.vxp", "1.10\r\n", std::uintmax_t(5) << 30);
  PartDispatcher d(ProjectHooks{});
  EXPECT_EXIT(d.loadProject("old.vxp"), ExitedWithCode(255), HasSubstr("Wrong file version. Must be 1.10"));
  // The size check refuses the file before it is read, against the 67108864-byte limit in the
  // message.
  EXPECT_EXIT(d.loadProject("big.vxp"), ExitedWithCode(255),
              HasSubstr("Project file big.vxp holds 5368709120 bytes; at most 67108864 are read"));
  // Closes the archive opened above so later tests do not see it.
  Pak_close();
}

}  // namespace
