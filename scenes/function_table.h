// Every function the built-in scenes export to the timeline, one row each: its name, the function
// and its parameters' names and kinds in the order a call gives them. The scenes register their
// functions from these tables in table order, the functions read their arguments by these names,
// and the project compiler checks each call against them, so that a call that gives its
// parameters under other names or in another order does not compile instead of silently passing
// one value where another is read.
//
// Adding a function: write it (its form is SceneFunction), declare it in its scene's header and
// add its row to its scene's table in function_table.cpp.
#pragma once

#include <cstddef>

#include "timeline/scene.h"

struct FunctionTable {
  const char* scene;  // the registered scene's name (compared ignoring case)
  const ExportedFunction* rows;
  std::size_t count;

  const ExportedFunction* begin() const { return rows; }
  const ExportedFunction* end() const { return rows + count; }
};

const FunctionTable& sceneHelperFunctions();
const FunctionTable& scene3DStudioFunctions();

// The row of scene.function (scene ignoring case, function exactly), or null outside the tables.
const ExportedFunction* findFunctionSignature(const char* scene, const char* function);

// Registers every row of the table with the scene, in table order.
void registerFunctions(Scene& scene, const FunctionTable& table);
