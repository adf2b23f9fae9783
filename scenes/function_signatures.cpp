// The table of scene functions and their parameters.
#include "scenes/function_signatures.h"

#include <strings.h>

#include <cstring>

#include "core/report.h"

namespace {

// These one-letter aliases keep each table to a few lines. Every table below lists its parameters
// in the order its function reads them.
constexpr ParameterKind N = ParameterKind::Number;
constexpr ParameterKind T = ParameterKind::Text;

constexpr ParameterSignature kDrawBitmap[] = {{"bitmapName", T}, {"x", N}, {"y", N}, {"width", N}, {"height", N},
                                              {"randomRange", N}, {"randomPercentage", N}, {"opacity", N},
                                              {"mode", N}};
constexpr ParameterSignature kFadeScreen[] = {{"red", N}, {"green", N}, {"blue", N}, {"opacity", N}, {"mode", N}};
constexpr ParameterSignature kSetViewport[] = {{"left", N}, {"bottom", N}, {"width", N}, {"height", N}};
constexpr ParameterSignature kSetViewportPixels[] = {{"left", N}, {"top", N}, {"width", N}, {"height", N}};
constexpr ParameterSignature kGrabBuffer[] = {{"name", T}, {"left", N},   {"top", N},
                                              {"width", N}, {"height", N}, {"useAlpha", N}};
constexpr ParameterSignature kClearBuffers[] = {{"mask", N}};
constexpr ParameterSignature kDrawWindowsFont[] = {{"text", T},  {"x", N},       {"y", N},
                                                   {"red", N},   {"green", N},   {"blue", N},
                                                   {"opacity", N}, {"karaoke", N}};

// Each Scene3DStudio table starts with the hosted scene's name as text, because argument 0 of each
// of these functions names the scene.
constexpr ParameterSignature kAnimate[] = {{"scene", T},     {"whichCamera", N}, {"opacity", N},
                                           {"positionX", N}, {"positionY", N},   {"positionZ", N},
                                           {"targetX", N},   {"targetY", N},     {"targetZ", N}};
// Two texts follow the scene, then five numbers. executeScript formats the command and the five
// numbers into one command line.
constexpr ParameterSignature kExecuteScript[] = {{"scene", T},        {"environment", T},  {"command", T},
                                                 {"parameter 1", N},  {"parameter 2", N},  {"parameter 3", N},
                                                 {"parameter 4", N},  {"parameter 5", N}};
constexpr ParameterSignature kMove[] = {{"scene", T}, {"name", T}, {"x", N}, {"y", N}, {"z", N}};
constexpr ParameterSignature kOrientate[] = {{"scene", T}, {"name", T}, {"parent1", T}, {"parent2", T}};
constexpr ParameterSignature kAnimateGlobal[] = {{"scene", T}, {"animation file", T}, {"first key", N},
                                                 {"second key", N}, {"blend", N}};
constexpr ParameterSignature kAnimateSequence[] = {{"scene", T}, {"timefile", T}, {"animfile", T}, {"blend", N}};

// The parameter count comes from the array's type, so it cannot drift from the rows. For example,
// kMove gives 5 and kClearBuffers gives 1.
template <std::size_t N>
constexpr FunctionSignature signature(const char* scene, const char* function, const ParameterSignature (&p)[N]) {
  return {scene, function, p, N};
}

}  // namespace

// Row order is the registration order. registerFunctions gives the i-th function a scene passes
// the name of row i, so swapping two rows swaps the names under which two functions are called.
const FunctionSignature kSceneHelperFunctions[7] = {
    signature("SceneHelper", "drawBitmap", kDrawBitmap),
    signature("SceneHelper", "fadeScreen", kFadeScreen),
    signature("SceneHelper", "setViewport", kSetViewport),
    signature("SceneHelper", "setViewportPixels", kSetViewportPixels),
    signature("SceneHelper", "grabBuffer", kGrabBuffer),
    signature("SceneHelper", "clearBuffers", kClearBuffers),
    signature("SceneHelper", "drawWindowsFont", kDrawWindowsFont),
};

const FunctionSignature kScene3DStudioFunctions[6] = {
    signature("Scene3DStudio", "animate", kAnimate),
    signature("Scene3DStudio", "executeScript", kExecuteScript),
    signature("Scene3DStudio", "move", kMove),
    signature("Scene3DStudio", "orientate", kOrientate),
    signature("Scene3DStudio", "animateGlobal", kAnimateGlobal),
    signature("Scene3DStudio", "animateSequence", kAnimateSequence),
};

// Searches the SceneHelper table first, then the Scene3DStudio table. Scene names match ignoring
// case and function names match exactly, so "scenehelper" with "fadeScreen" is found, but
// "SceneHelper" with "fadescreen" gives null.
const FunctionSignature* findFunctionSignature(const char* scene, const char* function) {
  // The generic lambda takes either table by reference to its array type, so the range-for walks
  // the table's full declared length.
  auto find = [&](const auto& table) -> const FunctionSignature* {
    for (const FunctionSignature& s : table)
      if (strcasecmp(s.scene, scene) == 0 && std::strcmp(s.function, function) == 0) return &s;
    return nullptr;
  };
  const FunctionSignature* s = find(kSceneHelperFunctions);
  return s ? s : find(kScene3DStudioFunctions);
}

// A scene may pass fewer functions than its table has rows. The rows past the last function stay
// unregistered, so four functions against the six Scene3DStudio rows register animate,
// executeScript, move and orientate only.
void registerFunctions(Scene& scene, const FunctionSignature* table, std::size_t tableSize,
                       std::initializer_list<SceneFunction> functions) {
  // With more functions than rows, the loop below would step past the table's end, so that count
  // is reported as an error.
  if (functions.size() > tableSize)
    reportError("Scene %s registers %zu functions, its table names %zu", scene.name(), functions.size(), tableSize);
  const FunctionSignature* s = table;
  // Each function gets only the name of the row at its position; the row's parameter list is not
  // handed to addFunction.
  for (SceneFunction f : functions) scene.addFunction(f, (s++)->function);
}
