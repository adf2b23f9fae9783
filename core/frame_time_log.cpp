// The live player's frame times.
#include "core/frame_time_log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/report.h"

namespace FrameTimeLog {
namespace {

using Clock = std::chrono::steady_clock;

// Logging state for the process. A null file means logging is off, and every function then returns
// at once. firstFrame marks that the next line is the start-up line.
struct State {
  std::FILE* file = nullptr;
  Clock::time_point previous;
  bool firstFrame = true;
  // The file's buffer is ours, so that the first write allocates nothing either.
  char buffer[1 << 16];
};

State state;

// Returns the milliseconds since previous and moves previous to now, so consecutive calls measure
// back-to-back intervals between frames.
double millisecondsSince(Clock::time_point& previous) {
  const Clock::time_point now = Clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - previous).count();
  previous = now;
  return ms;
}

}  // namespace

void open() {
  const char* path = std::getenv("TAVO_FRAME_TIMES");
  if (!path || !*path) return;
  // The clock is set before fopen, so the start-up interval also includes opening the file.
  state.previous = Clock::now();
  state.file = std::fopen(path, "w");
  if (!state.file) {
    reportWarning("Cannot write the frame times to %s: %s", path, std::strerror(errno));
    return;
  }
  // setvbuf must come after fopen and before any other I/O on the stream. Full buffering holds
  // lines in memory until the 64 KiB fill up or the file is closed.
  std::setvbuf(state.file, state.buffer, _IOFBF, sizeof state.buffer);
  std::fputs("# tavo frame times: demo time (s), time since the previous frame shown (ms)\n", state.file);
}

void frameShown(float demoTime) {
  if (!state.file) return;
  const double ms = millisecondsSince(state.previous);
  // The first frame writes only "start-up" and the interval since open(), with no demo time. Later
  // frames write the demo time and the gap since the previous frame.
  if (state.firstFrame) {
    std::fprintf(state.file, "start-up %.3f\n", ms);
    state.firstFrame = false;
    return;
  }
  std::fprintf(state.file, "%.4f %.3f\n", double(demoTime), ms);
}

// fclose flushes the buffered lines. Clearing the pointer makes later frameShown or close calls do
// nothing.
void close() {
  if (!state.file) return;
  std::fclose(state.file);
  state.file = nullptr;
}

}  // namespace FrameTimeLog
