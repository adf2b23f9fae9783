// The production's own files, damaged: each entry the production loads goes, cut short, with a
// broken count or with bytes after its end, into the working directory of a short capture, where
// it takes the archive entry's place. The capture must stop with its loader's message naming the
// file and exit code 255: never crash, hang, or play on with damage its loader can see. The
// damage is derived from this build's compiled files (their lengths and the header layouts their
// readers define), so the test follows the production as it changes.
#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "scenes/function_table.h"
#include "tests/support/run_command.h"
#include "tests/support/source_files.h"
#include "tests/support/stand_in_function.h"
#include "tests/support/temp_dir.h"
#include "timeline/part_dispatcher.h"

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The archive's entries and the files the build formed them from ("NAME<TAB>PATH" lines).
std::map<std::string, std::string> readPakList() {
  std::map<std::string, std::string> entries;
  std::istringstream list(readFile(fs::path(GDE_PAK_DIR) / "pak.list"));
  for (std::string line; std::getline(list, line);) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) entries[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return entries;
}

// A scene exporting the functions of a real scene's table, doing nothing: enough for the
// project loader to resolve every call of the timeline.
class SilentScene : public Scene {
 public:
  explicit SilentScene(const FunctionTable& table) : Scene(table.scene) {
    for (const ExportedFunction& f : table) addFunction(standIn(f, &ignore));
  }

 private:
  static void ignore(Scene&, const SceneCall&) {}
};

// Times at which the timeline uses what the capture must load: the middle of the earliest part
// that calls the 3D scene, and for each pose or sequence file (lower case), read when a part
// first uses it, the middle of the earliest part that names it.
struct TimelineUse {
  float scene3d = -1;
  std::map<std::string, float> motionFiles;
};

TimelineUse scanTimeline(const std::string& project) {
  PartDispatcher dispatcher;
  dispatcher.addScene(std::make_unique<SilentScene>(sceneHelperFunctions()));
  dispatcher.addScene(std::make_unique<SilentScene>(scene3DStudioFunctions()));
  dispatcher.loadProjectBytes(reinterpret_cast<const unsigned char*>(project.data()), project.size(), "Moonshale.vxp");
  const Part* first3d = nullptr;
  std::map<std::string, const Part*> motion;
  auto keepEarlier = [](const Part*& kept, const Part& part) {
    if (!kept || part.start < kept->start) kept = &part;
  };
  for (const auto& part : dispatcher.parts()) {
    for (const auto& call : part->calls) {
      if (strcasecmp(call->scene->name(), "Scene3DStudio") != 0) continue;
      keepEarlier(first3d, *part);
      if (call->functionName != "animateGlobal" && call->functionName != "animateSequence") continue;
      // Their texts after the scene name are the files they read.
      for (std::size_t i = 1; i < call->parameters.size(); ++i)
        if (call->parameters[i]->type == ParameterType::Text)
          keepEarlier(motion[lower(call->parameters[i]->text)], *part);
    }
  }
  auto middle = [](const Part* part) { return part->start + part->duration / 2; };
  TimelineUse use;
  if (first3d) use.scene3d = middle(first3d);
  for (const auto& [file, part] : motion) use.motionFiles[file] = middle(part);
  return use;
}

std::int64_t getCount(const std::string& file, std::size_t at, int width) {
  std::uint64_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(file.at(at + std::size_t(i)));
  return std::int64_t(v);
}

struct Damage {
  std::string what;
  std::string bytes;
};

// A copy of `file` with the count of `width` bytes at `at` set to `value` (little-endian).
Damage setCount(const std::string& file, const std::string& what, std::size_t at, int width, std::int64_t value) {
  Damage d{what, file};
  for (int i = 0; i < width; ++i) d.bytes.at(at + std::size_t(i)) = char((value >> (8 * i)) & 0xff);
  return d;
}

// The header of a project file as its reader walks it: lines (up to a line feed, at most 127
// characters kept), f64 and i32 items. Gives the offsets of the two counts in it.
struct ProjectHeader {
  std::size_t ignoredCount = 0, partCount = 0;
};

ProjectHeader walkProjectHeader(const std::string& f) {
  std::size_t at = 0;
  auto line = [&] {
    for (std::size_t kept = 0; kept < 127;) {
      const char c = f.at(at++);
      if (c == '\n') break;
      kept += c != '\r';
    }
  };
  line();  // version
  line();
  at += 8;  // start offset
  line();   // engine module
  at += 3 * 8;
  line();  // song
  ProjectHeader h;
  h.ignoredCount = at;
  at += 4 + 8 * std::size_t(getCount(f, at, 4));
  h.partCount = at + 4;
  return h;
}

// The counts of each format, broken where its reader takes them from. Every damage here is one
// the reader must see: a count beyond what the file holds, a negative count, or one more record
// than stored. (Counts one smaller leave bytes after the end, which the end check covers; byte
// flips inside numbers may well give another valid file and are left to the fuzzers.)
std::vector<Damage> projectCounts(const std::string& f) {
  const ProjectHeader h = walkProjectHeader(f);
  return {setCount(f, "ignored values' count huge", h.ignoredCount, 4, 0x7fffffff),
          setCount(f, "part count huge", h.partCount, 4, 0x7fffffff),
          setCount(f, "part count negative", h.partCount, 4, -1),
          setCount(f, "one part more", h.partCount, 4, getCount(f, h.partCount, 4) + 1)};
}

// tempo, ticks per whole note, track count N, N volumes, then track 0: slot, u16 event count.
std::vector<Damage> songCounts(const std::string& f) {
  const std::size_t firstEvents = 4 + std::size_t(getCount(f, 2, 1));
  return {setCount(f, "255 tracks", 2, 1, 255), setCount(f, "65535 events in track 0", firstEvents, 2, 0xffff)};
}

// i8 phoneme count, i8 band count, u8 frames per phoneme.
std::vector<Damage> phonemeCounts(const std::string& f) {
  return {setCount(f, "phoneme count negative", 0, 1, -1), setCount(f, "one phoneme more", 0, 1, getCount(f, 0, 1) + 1),
          setCount(f, "255 frames per phoneme", 2, 1, 255)};
}

// Five pages, each starting with its i32 operation count.
std::vector<Damage> textureCounts(const std::string& f) {
  return {setCount(f, "page 0 count huge", 0, 4, 0x7fffffff), setCount(f, "page 0 count negative", 0, 4, -1)};
}

// u8 group count, then group 0: u16 record count, u8 kind.
std::vector<Damage> meshCounts(const std::string& f) {
  return {setCount(f, "one group more", 0, 1, getCount(f, 0, 1) + 1),
          setCount(f, "65535 records in group 0", 1, 2, 0xffff)};
}

// i16 object count, i16 key count.
std::vector<Damage> poseCounts(const std::string& f) {
  return {setCount(f, "object count negative", 0, 2, -1), setCount(f, "32767 keys", 2, 2, 0x7fff),
          setCount(f, "one key more", 2, 2, getCount(f, 2, 2) + 1)};
}

// i16 step count.
std::vector<Damage> sequenceCounts(const std::string& f) {
  return {setCount(f, "step count negative", 0, 2, -1), setCount(f, "32767 steps", 0, 2, 0x7fff),
          setCount(f, "one step more", 0, 2, getCount(f, 0, 2) + 1)};
}

using CountDamages = std::vector<Damage> (*)(const std::string&);

// Every binary format of the production fixes its length by its counts, so a copy cut anywhere
// or with bytes after its end is damaged; so are its broken counts.
std::vector<Damage> binaryDamages(const std::string& f, CountDamages counts) {
  std::vector<Damage> all = {{"empty", ""},
                             {"cut to 1 byte", f.substr(0, 1)},
                             {"cut in the middle", f.substr(0, f.size() / 2)},
                             {"one byte short", f.substr(0, f.size() - 1)},
                             {"4 bytes after its end", f + std::string(4, '\0')}};
  for (Damage& d : counts(f)) all.push_back(std::move(d));
  return all;
}

struct Capture {
  int exitCode = -1;
  std::string output;
  std::size_t frames = 0;
};

// Files put in the capture's working directory: entry name and bytes.
using DiskFiles = std::vector<std::pair<std::string, std::string>>;

// A short capture at demo time `t` (two small frames) in a fresh directory that holds `files`.
// Every entry is read before the first frame or, for pose and sequence files, at the frame that
// first uses it. (No sound is written: the soundtrack of a later time would be rendered from the
// song's start.)
Capture captureWith(const DiskFiles& files, float t) {
  TempWorkDir dir("gde_damaged");
  for (const auto& [name, bytes] : files) {
    std::string relative = name;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const fs::path file = dir.root() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  const std::string command = "cd '" + dir.root().string() + "' && timeout 120 " + TAVO_CAPTURE +
                              " --size 160x120 --fps 20 --start " + std::to_string(t) + " --end " +
                              std::to_string(t + 0.05f) + " --frames frames";
  const CommandOutcome r = runCommand(command);
  Capture c{r.exitCode, r.output};
  if (fs::exists(dir.root() / "frames"))
    for (const auto& e : fs::directory_iterator(dir.root() / "frames")) c.frames += e.path().extension() == ".png";
  return c;
}

class DamagedProductionFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pak = new std::map<std::string, std::string>(readPakList());
    timeline = new TimelineUse(scanTimeline(readFile(pak->at("Moonshale.vxp"))));
  }
  static void TearDownTestSuite() {
    delete pak;
    delete timeline;
  }

  // The archive's entries whose names end with `extension`.
  static std::vector<std::string> entries(const std::string& extension) {
    std::vector<std::string> names;
    for (const auto& entry : *pak)
      if (endsWith(lower(entry.first), extension)) names.push_back(entry.first);
    return names;
  }
  static std::string bytesOf(const std::string& name) { return readFile(pak->at(name)); }

  // The working directory of a capture with the entry `name` damaged. Rendering the song's
  // instruments is most of the start-up, so a song without tracks (the production's tempo and
  // ticks) stands in for the song where neither the song nor the phoneme table its voice reads is
  // the damaged entry.
  static DiskFiles withDamaged(const std::string& name, const std::string& bytes) {
    DiskFiles files = {{name, bytes}};
    if (endsWith(lower(name), ".sim") || endsWith(lower(name), ".dat")) return files;
    for (const std::string& song : entries(".sim")) files.push_back({song, bytesOf(song).substr(0, 2) + '\0'});
    return files;
  }

  // The capture stops with exit code 255 and an error naming the file.
  static void expectRefused(const std::string& name, const Damage& d, float t) {
    SCOPED_TRACE(name + ": " + d.what);
    const Capture c = captureWith(withDamaged(name, d.bytes), t);
    EXPECT_EQ(c.exitCode, 255) << c.output;
    const std::size_t error = c.output.find("Error: ");
    ASSERT_NE(error, std::string::npos) << c.output;
    EXPECT_NE(lower(c.output.substr(error)).find(lower(name)), std::string::npos) << c.output;
  }

  // Each file takes the damages in turn, so that every file meets at least one damage and every
  // damage at least one file: files of one format share their reader, and this needs as many
  // runs as the larger of the two, not their product.
  static void expectEachRefused(const std::vector<std::string>& names, CountDamages counts,
                                const std::function<float(const std::string&)>& timeOf) {
    ASSERT_FALSE(names.empty());
    const std::size_t kinds = binaryDamages(bytesOf(names[0]), counts).size();
    for (std::size_t j = 0; j < std::max(names.size(), kinds); ++j) {
      const std::string& name = names[j % names.size()];
      expectRefused(name, binaryDamages(bytesOf(name), counts)[j % kinds], timeOf(name));
    }
  }

  // Entries read at start-up, captured while the 3D scene is in use.
  static void expectStartUpEntriesRefused(const std::string& extension, CountDamages counts) {
    ASSERT_GE(timeline->scene3d, 0) << "the timeline never calls the 3D scene";
    expectEachRefused(entries(extension), counts, [](const std::string&) { return timeline->scene3d; });
  }

  // Pose and sequence files, read when a part first uses them, captured then; files the timeline
  // never names are never read.
  static void expectUsedEntriesRefused(const std::string& extension, CountDamages counts) {
    std::vector<std::string> used;
    for (const std::string& name : entries(extension))
      if (timeline->motionFiles.count(lower(name))) used.push_back(name);
    expectEachRefused(used, counts, [](const std::string& name) { return timeline->motionFiles.at(lower(name)); });
  }

  static std::map<std::string, std::string>* pak;
  static TimelineUse* timeline;
};

std::map<std::string, std::string>* DamagedProductionFiles::pak = nullptr;
TimelineUse* DamagedProductionFiles::timeline = nullptr;

TEST_F(DamagedProductionFiles, Timeline) { expectStartUpEntriesRefused(".vxp", projectCounts); }

TEST_F(DamagedProductionFiles, Song) { expectStartUpEntriesRefused(".sim", songCounts); }

TEST_F(DamagedProductionFiles, PhonemeTable) { expectStartUpEntriesRefused(".dat", phonemeCounts); }

// Every texture is generated at start-up (the scene's and those of "used_textures.log").
TEST_F(DamagedProductionFiles, Textures) { expectStartUpEntriesRefused(".tex", textureCounts); }

TEST_F(DamagedProductionFiles, MeshFile) { expectStartUpEntriesRefused(".vx4", meshCounts); }

TEST_F(DamagedProductionFiles, PoseFiles) { expectUsedEntriesRefused(".va4", poseCounts); }

TEST_F(DamagedProductionFiles, SequenceFiles) { expectUsedEntriesRefused(".vt4", sequenceCounts); }

// A text file cut short may still be a valid shorter file: the capture either plays or stops
// with an error, exit code 255.
TEST_F(DamagedProductionFiles, TextFilesCutShort) {
  for (const char* name : {"data\\standard_scenes.vxs", "data\\kuppel.vxs", "used_textures.log"}) {
    const std::string text = bytesOf(name);
    for (const std::size_t keep : {text.size() / 4, text.size() / 2, text.size() - 1}) {
      SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(keep) + " bytes");
      const Capture c = captureWith(withDamaged(name, text.substr(0, keep)), timeline->scene3d);
      if (c.exitCode == 0) {
        EXPECT_EQ(c.frames, 2u) << c.output;
        continue;
      }
      EXPECT_EQ(c.exitCode, 255) << c.output;
      EXPECT_NE(c.output.find("Error: "), std::string::npos) << c.output;
    }
  }
}

}  // namespace
