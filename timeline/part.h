// Timeline records: a part is active over a time span and invokes its function calls;
// a call binds one exported scene function to its animated parameters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "timeline/parameter.h"
#include "timeline/scene.h"

struct FunctionCall {
  std::string functionName;
  const ExportedFunction* function = nullptr;
  Scene* scene = nullptr;
  std::vector<std::unique_ptr<Parameter>> parameters;

  // Evaluates every parameter at relativeTime and calls the function. No allocation.
  void invoke(const FrameContext& frame, float partTime, float relativeTime);
};

struct Part {
  std::string name;
  float start = 0, timeOffset = 0, duration = 0, speed = 1.0f;
  std::int8_t priority = 0;
  std::vector<std::unique_ptr<FunctionCall>> calls;

  bool isActiveAt(float t) const { return start <= t && t < start + duration; }
  bool hasEndedAt(float t) const { return start + duration <= t; }
  // Runs the calls when the part is active at t; `frame` goes on to every call.
  void run(float t, const FrameContext& frame);
};
