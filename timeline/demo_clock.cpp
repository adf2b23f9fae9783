// The demo clock.
#include "timeline/demo_clock.h"

#include <chrono>

namespace DemoClock {
namespace {

// start is clockSeconds() at the last reset; time and previous are the demo times of the last two
// updates, and frameDelta is their difference.
struct State {
  double start = 0;
  float offset = 0;
  int latencyMs = 0;
  float time = 0, previous = 0;
  bool firstUpdate = true;
};

State state;

}  // namespace

// Milliseconds since the program's first reading, so the count cannot wrap within a run.
double clockSeconds() {
  using namespace std::chrono;
  static const steady_clock::time_point base = steady_clock::now();
  const auto ms = duration_cast<milliseconds>(steady_clock::now() - base).count();
  return double(ms) * 0.001;
}

void setStartOffset(float seconds) { state.offset = seconds; }
float startOffset() { return state.offset; }
void setLatencyMilliseconds(int milliseconds) { state.latencyMs = milliseconds; }

void reset() {
  state.start = clockSeconds();
  state.firstUpdate = true;
}

// For example, 100 ms latency, 2.5 s elapsed and a 10 s offset give 12.6.
float demoTimeAt(double elapsedSeconds) { return float(state.latencyMs * 0.001 + elapsedSeconds + state.offset); }

void updateTo(double elapsedSeconds) {
  state.previous = state.time;
  state.time = demoTimeAt(elapsedSeconds);
  // After a reset, previous would hold the old run's time, so the first delta is set here instead
  // of taken from it.
  if (state.firstUpdate) {
    state.previous = state.time - 0.01f;
    state.firstUpdate = false;
  }
}

void update() { updateTo(clockSeconds() - state.start); }

float demoTime() { return state.time; }
// Negative when updateTo is given an earlier elapsed time than before.
float frameDelta() { return state.time - state.previous; }

}  // namespace DemoClock
