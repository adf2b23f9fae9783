// Running parts and invoking their calls.
#include "timeline/part.h"

#include "core/report.h"

// Slots past the parameter count stay null, which Arguments reads as 0 or an empty text.
// Parameters beyond the nine slots are not evaluated.
void FunctionCall::invoke(const FrameContext& frame, float partTime, float relativeTime) {
  if (!function) reportError("No function call defined for %s!", functionName.c_str());
  const void* args[kMaxCallParameters] = {};
  const std::size_t count = parameters.size() < kMaxCallParameters ? parameters.size() : kMaxCallParameters;
  for (std::size_t i = 0; i < count; ++i) args[i] = parameters[i]->evaluate(relativeTime);
  function->call(*scene, frame, partTime, args);
}

void Part::run(float t, const FrameContext& frame) {
  if (!isActiveAt(t)) return;
  const float d = t - start;
  // For example, start 10, duration 4, speed 2 and timeOffset 1 at t 11 give d 1, partTime 3 and
  // relativeTime 0.25.
  const float partTime = speed * d + timeOffset;
  const float relativeTime = d / duration;
  for (auto& call : calls) call->invoke(frame, partTime, relativeTime);
}
