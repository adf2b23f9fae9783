// SIGINT and SIGTERM stop a capture between frames: the handler only notes the signal, and the
// capture loop removes what it had not finished and ends as the signal would have ended it.
#pragma once

// Installs the handlers (before the platform layer starts, so that it keeps them).
void catchStopSignals();
// The signal that asked the capture to stop, or 0.
int stopSignal();
// Ends the process as the signal's default action would (exit status 128 + signal).
[[noreturn]] void endByStopSignal();
