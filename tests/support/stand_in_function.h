// A stand-in for a scene function: a row with the name and parameters of a real row but another
// function, for scenes in tests that answer the real scenes' calls. The row lives as long as the
// test program, as registered rows must.
#pragma once

#include <deque>

#include "timeline/scene.h"

inline const ExportedFunction& standIn(const ExportedFunction& row, SceneFunction function) {
  static std::deque<ExportedFunction> rows;
  rows.push_back(row);
  rows.back().function = function;
  return rows.back();
}
