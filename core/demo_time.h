// The span of demo times the engine accepts. Times are 32-bit float seconds; beyond a day their
// steps grow past a few milliseconds, so a frame clock could no longer tell frames apart.
#pragma once

#include <cmath>

constexpr double kDemoTimeLimit = 86400.0;

inline bool isDemoTime(double seconds) { return std::isfinite(seconds) && std::fabs(seconds) <= kDemoTimeLimit; }
