// The scene-function table as the project compiler uses it: calls of the built-in scenes'
// functions must name their parameters as the functions read them, in order and of their kind.
#include "scenes/function_signatures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tools/project_compiler.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

std::vector<std::string> errors(const std::string& calls) {
  return compileProjectSource("end 10\npart at 0 for 10\n" + calls, "t.vxps").errors;
}

// A call of Scene3DStudio.animate with all nine parameters in the table's order: the scene as a
// text, then eight numbers.
constexpr const char* kAnimate =
    " Scene3DStudio.animate\n  scene \"kuppel\"\n  whichCamera 1\n  opacity 1\n  positionX 0\n  positionY 0\n"
    "  positionZ 0\n  targetX 0\n  targetY 0\n  targetZ 0\n";

TEST(FunctionSignaturesTest, CallsMatchingTheTableCompile) {
  EXPECT_THAT(errors(kAnimate), IsEmpty());
  // The five names that hold a space are quoted, and "parameter 1" is given as a linear track 0->0
  // 1->1 instead of a constant, which the check still accepts for a number.
  EXPECT_THAT(errors(" Scene3DStudio.executeScript\n  scene \"kuppel\"\n  environment \"mesh Kopf\"\n"
                     "  command \"opacity\"\n  \"parameter 1\" linear 0->0 1->1\n  \"parameter 2\" 0\n"
                     "  \"parameter 3\" 0\n  \"parameter 4\" 0\n  \"parameter 5\" 0\n"),
              IsEmpty());
  // Scene names compare ignoring case, as the dispatcher does; functions outside the table are
  // left to the engine's loader.
  EXPECT_THAT(errors(" scenehelper.clearBuffers\n  mask 7\n S.f\n  anything 1\n"), IsEmpty());
}

TEST(FunctionSignaturesTest, SwappedMisnamedMistypedOrMissingParametersAreErrors) {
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

TEST(FunctionSignaturesTest, LookupComparesScenesIgnoringCaseAndFunctionsExactly) {
  for (const FunctionSignature& s : kSceneHelperFunctions) EXPECT_TRUE(findFunctionSignature("SCENEHELPER", s.function));
  EXPECT_EQ(findFunctionSignature("Scene3DStudio", "Animate"), nullptr);  // function names compare exactly
  // The fourth parameter of row 1 carries the space in its name, as in the quoted executeScript
  // call above.
  EXPECT_EQ(kScene3DStudioFunctions[1].parameters[3].name, std::string("parameter 1"));
}

}  // namespace
