// The scene-function tables: the scenes register them in order, with each name bound to its
// function, and the project compiler checks calls against them (calls of the built-in scenes'
// functions must name their parameters as the functions read them, in order and of their kind).
#include "scenes/function_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "scenes/figure_functions.h"
#include "scenes/scene3d_functions.h"
#include "scenes/scene3d_studio.h"
#include "scenes/scene_helper.h"
#include "tests/support/pak_image.h"
#include "tools/project_compiler.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

std::vector<std::string> errors(const std::string& calls) {
  return compileProjectSource("end 10\npart at 0 for 10\n" + calls, "t.vxps").errors;
}

constexpr const char* kAnimate =
    " Scene3DStudio.animate\n  scene \"kuppel\"\n  whichCamera 1\n  opacity 1\n  positionX 0\n  positionY 0\n"
    "  positionZ 0\n  targetX 0\n  targetY 0\n  targetZ 0\n";

TEST(FunctionTableTest, CallsMatchingTheTableCompile) {
  EXPECT_THAT(errors(kAnimate), IsEmpty());
  EXPECT_THAT(errors(" Scene3DStudio.executeScript\n  scene \"kuppel\"\n  environment \"mesh Kopf\"\n"
                     "  command \"opacity\"\n  \"parameter 1\" linear 0->0 1->1\n  \"parameter 2\" 0\n"
                     "  \"parameter 3\" 0\n  \"parameter 4\" 0\n  \"parameter 5\" 0\n"),
              IsEmpty());
  // Scene names compare ignoring case, as the dispatcher does; functions outside the table are
  // left to the engine's loader.
  EXPECT_THAT(errors(" scenehelper.clearBuffers\n  mask 7\n S.f\n  anything 1\n"), IsEmpty());
}

TEST(FunctionTableTest, SwappedMisnamedMistypedOrMissingParametersAreErrors) {
  std::string swapped = kAnimate;
  swapped.replace(swapped.find("  positionX 0\n  positionY 0\n"), 28, "  positionY 0\n  positionX 0\n");
  EXPECT_THAT(errors(swapped),
              ElementsAre(HasSubstr("t.vxps:7: Scene3DStudio.animate reads positionX as parameter 4, not positionY")));
  EXPECT_THAT(errors(" SceneHelper.clearBuffers\n  Mask 7\n"),
              ElementsAre(HasSubstr("t.vxps:4: SceneHelper.clearBuffers reads mask as parameter 1, not Mask")));
  EXPECT_THAT(errors(" SceneHelper.clearBuffers\n  mask \"7\"\n"),
              ElementsAre("t.vxps:4: parameter mask of SceneHelper.clearBuffers takes a number, not a text"));
  EXPECT_THAT(errors(" SceneHelper.setViewport\n  left -1\n  bottom -1\n  width 2\n"),
              ElementsAre("t.vxps:3: SceneHelper.setViewport needs all its 4 parameters, in this order: left, "
                          "bottom, width, height; 3 given"));
  EXPECT_THAT(errors(" SceneHelper.clearBuffers\n  mask 7\n  extra 1\n"),
              ElementsAre("t.vxps:5: SceneHelper.clearBuffers takes 1 parameters: mask"));
  EXPECT_THAT(errors(" Scene3DStudio.move\n  scene \"kuppel\"\n  name 1\n"),
              ElementsAre(HasSubstr("t.vxps:5: parameter name of Scene3DStudio.move takes a text, not a number")));
}

TEST(FunctionTableTest, LookupComparesScenesIgnoringCaseAndFunctionsExactly) {
  for (const ExportedFunction& f : sceneHelperFunctions()) EXPECT_EQ(findFunctionSignature("SCENEHELPER", f.name), &f);
  EXPECT_EQ(findFunctionSignature("Scene3DStudio", "Animate"), nullptr);  // function names compare exactly
  EXPECT_EQ(findFunctionSignature("SceneHelper", "animate"), nullptr);    // each scene its own functions
}

struct Expected {
  const char* name;
  SceneFunction function;
};

// The scene registers exactly the table's rows, and the table holds the functions in their
// registration order, each under its own name.
void expectRegistered(const Scene& scene, const FunctionTable& table, const std::vector<Expected>& expected) {
  EXPECT_STREQ(scene.name(), table.scene);
  ASSERT_EQ(table.count, expected.size());
  EXPECT_EQ(scene.functionCount(), int(table.count));
  for (std::size_t i = 0; i < table.count; ++i) {
    const ExportedFunction& row = table.rows[i];
    EXPECT_STREQ(row.name, expected[i].name) << "row " << i;
    EXPECT_EQ(row.function, expected[i].function) << row.name;
    EXPECT_EQ(scene.getFunction(row.name), &row) << row.name;
  }
}

TEST(FunctionTableTest, ScenesRegisterTheirTablesInOrder) {
  openTestPak({{"readme.txt", ""}});  // the 2D scene asks the archive for its grab texture
  expectRegistered(SceneHelper(), sceneHelperFunctions(),
                   {{"drawBitmap", drawBitmap},
                    {"fadeScreen", fadeScreen},
                    {"setViewport", setViewport},
                    {"setViewportPixels", setViewportPixels},
                    {"grabBuffer", grabBuffer},
                    {"clearBuffers", clearBuffers},
                    {"drawWindowsFont", drawWindowsFont}});
  expectRegistered(Scene3DStudio("Scene3DStudio"), scene3DStudioFunctions(),
                   {{"animate", animate},
                    {"executeScript", executeScript},
                    {"move", move},
                    {"orientate", orientate},
                    {"animateGlobal", animateGlobal},
                    {"animateSequence", animateSequence}});
  Pak_close();
}

// A function reads its arguments by the names of its row; a name the row lacks is a fault of the
// function, caught on its first call.
TEST(FunctionTableTest, ArgumentsAreReadByTheirRowsNames) {
  const ExportedFunction row{"f", nullptr, {{"label", ParameterKind::Text}, {"x", ParameterKind::Number}}};
  const float x = 2.75f;
  const void* values[kMaxCallParameters] = {"hello", &x};
  const Arguments a(row, values);
  EXPECT_STREQ(a.text("label"), "hello");
  EXPECT_EQ(a.number("x"), 2.75f);
  EXPECT_EQ(a.integer("x"), 2);
  const void* fewer[kMaxCallParameters] = {"hello"};
  EXPECT_EQ(Arguments(row, fewer).number("x"), 0.0f);  // a call that stops short passes 0
  EXPECT_EXIT(a.number("y"), ::testing::ExitedWithCode(255), HasSubstr("f reads the number y"));
  EXPECT_EXIT(a.number("label"), ::testing::ExitedWithCode(255), HasSubstr("f reads the number label"));
}

}  // namespace
