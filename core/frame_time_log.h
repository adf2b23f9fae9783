// The live player's frame times, for measuring the player as it really runs: when the
// environment variable TAVO_FRAME_TIMES names a file, the main loop writes to it the time from
// the program's start to its first frame shown, then one line per frame shown after it: the
// frame's demo time in seconds and the wall time since the previous frame shown, in
// milliseconds. scripts/frame-times.sh sums a whole show up. Without the variable nothing is
// written and nothing is measured.
#pragma once

namespace FrameTimeLog {

// Reads TAVO_FRAME_TIMES once and opens the file; called first thing in main, so that the
// start-up time counts from there. A file that cannot be written is a warning.
void open();
// After each swap: appends the frame's line. Allocates nothing.
void frameShown(float demoTime);
// Writes out what is buffered and closes the file.
void close();

}  // namespace FrameTimeLog
