// Every scene function the timeline can call: its scene, its name, and its parameters' names
// and kinds in the order the function reads them. The scenes register their functions from
// this table, and the project compiler checks each call against it, so a call that gives its
// parameters under other names or in another order does not compile instead of silently
// passing one value where another is read.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "timeline/scene.h"

enum class ParameterKind { Number, Text };

struct ParameterSignature {
  const char* name;
  ParameterKind kind;
};

struct FunctionSignature {
  const char* scene;     // the registered scene's name (compared ignoring case)
  const char* function;  // compared exactly, as the dispatcher does
  const ParameterSignature* parameters;
  std::size_t parameterCount;
};

// The SceneHelper's functions in registration order.
extern const FunctionSignature kSceneHelperFunctions[7];
// The Scene3DStudio's functions in registration order.
extern const FunctionSignature kScene3DStudioFunctions[6];

// The signature of scene.function, or null for a function outside the table.
const FunctionSignature* findFunctionSignature(const char* scene, const char* function);

// Registers functions[i] under table[i]'s name, in table order; the functions may stop short of
// the table's end (functions that are not built yet).
void registerFunctions(Scene& scene, const FunctionSignature* table, std::size_t tableSize,
                       std::initializer_list<SceneFunction> functions);
template <std::size_t N>
void registerFunctions(Scene& scene, const FunctionSignature (&table)[N], std::initializer_list<SceneFunction> functions) {
  registerFunctions(scene, table, N, functions);
}
