// Stop signals of the capture program.
#include "capture/stop_signal.h"

#include <csignal>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t caught = 0;

void noteSignal(int signal) { caught = signal; }

}  // namespace

void catchStopSignals() {
  std::signal(SIGINT, noteSignal);
  std::signal(SIGTERM, noteSignal);
  // A file size limit shows as a failed write with its reason, like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
}

int stopSignal() { return caught; }

void endByStopSignal() {
  const int signal = caught;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);
}
