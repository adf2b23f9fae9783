// The production's texts never stand on one another: whenever two texts show at once (titles,
// credits, karaoke lines), they are at least a karaoke row apart. The timeline and the song are
// compiled from their sources, as the build does (with the 3D scene the build writes), and
// played through scenes that only record the text calls.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "scenes/function_table.h"
#include "tests/support/source_files.h"
#include "tests/support/stand_in_function.h"
#include "tests/support/temp_dir.h"
#include "timeline/part_dispatcher.h"
#include "tools/project_compiler.h"
#include "tools/song_compiler.h"

namespace {

struct ShownText {
  std::string text;
  float y, opacity;
};

std::vector<ShownText>& shownTexts() {
  static std::vector<ShownText> texts;
  return texts;
}

void recordText(Scene&, const SceneCall& call) {
  shownTexts().push_back({call.args.text("text"), call.args.number("y"), call.args.number("opacity")});
}

void ignoreCall(Scene&, const SceneCall&) {}

// A scene that answers every function of `table` and records only drawWindowsFont.
std::unique_ptr<Scene> textRecorder(const FunctionTable& table) {
  auto scene = std::make_unique<Scene>(table.scene);
  for (const ExportedFunction& f : table)
    scene->addFunction(standIn(f, std::string(f.name) == "drawWindowsFont" ? recordText : ignoreCall));
  return scene;
}

// The karaoke rows lie this far apart; the glyphs stand a little less than that tall.
constexpr float kRowGap = 0.2f;

TEST(ProductionTextsTest, NoTwoTextsShareARowAtTheSameTime) {
  const TempWorkDir dir("production_texts");
  const SongCompileResult song = compileSongSource(readFile(sourceDir() + "/data/test.sim.txt"), "test.sim.txt");
  ASSERT_TRUE(song.errors.empty()) << song.errors[0];
  std::ofstream(dir.root() / "test.sim.timings") << formatPhraseTimings(song.timings);
  const CompileResult project = compileProjectSource(readFile(sourceDir() + "/data/Moonshale.vxp.txt"),
                                                     "Moonshale.vxp.txt", {dir.root().string(), GDE_PAK_DIR});
  ASSERT_TRUE(project.errors.empty()) << project.errors[0];

  PartDispatcher dispatcher;
  dispatcher.addScene(textRecorder(sceneHelperFunctions()));
  dispatcher.addScene(textRecorder(scene3DStudioFunctions()));
  dispatcher.loadProjectBytes(project.bytes.data(), project.bytes.size(), "Moonshale.vxp");

  int momentsWithText = 0;
  for (float t = 0; t < dispatcher.endTime(); t += 1 / 30.0f) {
    shownTexts().clear();
    dispatcher.run({t});
    std::vector<ShownText> visible;
    for (const ShownText& s : shownTexts())
      if (s.opacity > 0.01f) visible.push_back(s);
    momentsWithText += !visible.empty();
    for (std::size_t i = 0; i < visible.size(); ++i)
      for (std::size_t j = i + 1; j < visible.size(); ++j)
        ASSERT_GE(std::fabs(visible[i].y - visible[j].y), kRowGap - 1e-4f)
            << "at " << t << " s: \"" << visible[i].text << "\" and \"" << visible[j].text << "\"";
  }
  EXPECT_GT(momentsWithText, 3000);  // the texts were seen at all: most of the show has some
}

}  // namespace
