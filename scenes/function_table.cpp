// The tables of the built-in scenes' functions.
#include "scenes/function_table.h"

#include <strings.h>

#include <cstring>
#include <iterator>

#include "scenes/figure_functions.h"
#include "scenes/scene3d_functions.h"
#include "scenes/scene_helper.h"

namespace {

// These aliases keep the rows short. Each parameter list is in the order a call gives its
// arguments.
constexpr ParameterKind N = ParameterKind::Number;
constexpr ParameterKind T = ParameterKind::Text;

// Each row binds a name, its function and its parameters together, so a function cannot end up
// under another row's name. The order of the rows is the order of registration.
constexpr ExportedFunction kSceneHelperRows[] = {
    {"drawBitmap", drawBitmap,
     {{"bitmapName", T}, {"x", N}, {"y", N}, {"width", N}, {"height", N}, {"randomRange", N},
      {"randomPercentage", N}, {"opacity", N}, {"mode", N}}},
    {"fadeScreen", fadeScreen, {{"red", N}, {"green", N}, {"blue", N}, {"opacity", N}, {"mode", N}}},
    {"setViewport", setViewport, {{"left", N}, {"bottom", N}, {"width", N}, {"height", N}}},
    {"setViewportPixels", setViewportPixels, {{"left", N}, {"top", N}, {"width", N}, {"height", N}}},
    {"grabBuffer", grabBuffer, {{"name", T}, {"left", N}, {"top", N}, {"width", N}, {"height", N}, {"useAlpha", N}}},
    {"clearBuffers", clearBuffers, {{"mask", N}}},
    {"drawWindowsFont", drawWindowsFont,
     {{"text", T}, {"x", N}, {"y", N}, {"red", N}, {"green", N}, {"blue", N}, {"opacity", N}, {"karaoke", N}}},
};

// Every Scene3DStudio row begins with the hosted scene's name, argument 0 of each of these
// functions.
constexpr ExportedFunction kScene3DStudioRows[] = {
    {"animate", animate,
     {{"scene", T}, {"whichCamera", N}, {"opacity", N}, {"positionX", N}, {"positionY", N}, {"positionZ", N},
      {"targetX", N}, {"targetY", N}, {"targetZ", N}}},
    {"executeScript", executeScript,
     {{"scene", T}, {"environment", T}, {"command", T}, {"parameter 1", N}, {"parameter 2", N},
      {"parameter 3", N}, {"parameter 4", N}, {"parameter 5", N}}},
    {"move", move, {{"scene", T}, {"name", T}, {"x", N}, {"y", N}, {"z", N}}},
    {"orientate", orientate, {{"scene", T}, {"name", T}, {"parent1", T}, {"parent2", T}}},
    {"animateGlobal", animateGlobal,
     {{"scene", T}, {"animation file", T}, {"first key", N}, {"second key", N}, {"blend", N}}},
    {"animateSequence", animateSequence, {{"scene", T}, {"timefile", T}, {"animfile", T}, {"blend", N}}},
};

// std::size counts the rows from the array, so adding a row needs no change to the count.
constexpr FunctionTable kSceneHelperTable{"SceneHelper", kSceneHelperRows, std::size(kSceneHelperRows)};
constexpr FunctionTable kScene3DStudioTable{"Scene3DStudio", kScene3DStudioRows, std::size(kScene3DStudioRows)};

}  // namespace

const FunctionTable& sceneHelperFunctions() { return kSceneHelperTable; }
const FunctionTable& scene3DStudioFunctions() { return kScene3DStudioTable; }

// A table is skipped unless its scene name matches ignoring case; then the function name must
// match exactly. For example, "scene3dstudio" with "move" finds the move row, while "SceneHelper"
// with "move" gives null.
const ExportedFunction* findFunctionSignature(const char* scene, const char* function) {
  for (const FunctionTable* table : {&kSceneHelperTable, &kScene3DStudioTable}) {
    if (strcasecmp(table->scene, scene) != 0) continue;
    for (const ExportedFunction& f : *table)
      if (std::strcmp(f.name, function) == 0) return &f;
  }
  return nullptr;
}

// Whole rows, with their names, functions and parameters, go to addFunction in table order.
void registerFunctions(Scene& scene, const FunctionTable& table) {
  for (const ExportedFunction& f : table) scene.addFunction(f);
}
