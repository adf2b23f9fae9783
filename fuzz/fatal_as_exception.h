// Lets a fuzz target survive the engine's fatal errors: the exit hook throws instead, and the
// target catches it, so rejected inputs count as handled and only crashes are findings.
#pragma once

#include "core/report.h"

struct FatalInput {};

inline void throwFatalInput() { throw FatalInput{}; }

template <typename Body>
void runRejectingFatal(Body body) {
  setFatalExitHook(throwFatalInput);
  try {
    body();
  } catch (const FatalInput&) {
  }
}
