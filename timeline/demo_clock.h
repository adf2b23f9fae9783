// The demo clock: one time base for the whole program. Demo time is the elapsed time since
// the reset plus the sound output's latency term plus the project's start offset; the first
// update sees a frame delta of 0.01 s. The elapsed time comes from a monotonic millisecond
// clock, or is set frame by frame by the capture program.
#pragma once

namespace DemoClock {

double clockSeconds();  // monotonic wall clock in seconds (millisecond resolution)

void setStartOffset(float seconds);
float startOffset();
// The latency term in milliseconds (0 without sound output).
void setLatencyMilliseconds(int milliseconds);

void reset();
// Advances from the wall clock.
void update();
// Advances to a given elapsed time instead of the wall clock (the capture program).
void updateTo(double elapsedSeconds);
// The demo time updateTo(elapsedSeconds) would give, without advancing.
float demoTimeAt(double elapsedSeconds);

float demoTime();
float frameDelta();

}  // namespace DemoClock
