// Error and warning reporting.
#include "core/report.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
// Atomic, so a handler may be installed on one thread while another reports. Null means there is
// no box or hook.
std::atomic<MessageBoxHandler> boxHandler{nullptr};
std::atomic<FatalExitHook> fatalHook{nullptr};

void emit(const char* caption, const char* text, bool isError) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  // Flushes every output stream, because the _Exit that follows an error flushes nothing.
  std::fflush(nullptr);
  if (MessageBoxHandler handler = boxHandler.load()) handler(caption, text, isError);
}
}  // namespace

void setMessageBoxHandler(MessageBoxHandler handler) { boxHandler.store(handler); }
void setFatalExitHook(FatalExitHook hook) { fatalHook.store(hook); }

// vsnprintf writes at most sizeof out - 1 = 511 characters and always ends them with a NUL, so
// longer texts are cut.
void formatReportText(char (&out)[kReportTextMax + 1], const char* format, va_list args) {
  std::vsnprintf(out, sizeof out, format, args);
}

namespace {
void emitFormatted(const char* caption, bool isError, const char* format, va_list args) {
  char text[kReportTextMax + 1];
  formatReportText(text, format, args);
  emit(caption, text, isError);
}
}  // namespace

void reportError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  emitFormatted("Error", true, format, args);
  va_end(args);
  // The hook runs after the message is shown. A hook that throws, as the fuzz targets' does, never
  // reaches _Exit.
  if (FatalExitHook hook = fatalHook.load()) hook();
  // Nothing is torn down: the operating system reclaims the process.
  std::_Exit(-1);
}

void reportWarning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  emitFormatted("Warning", false, format, args);
  va_end(args);
}
