// Error and warning reporting: printf-style messages for the user.
// Errors are fatal (message, then exit code -1); warnings inform and return.
// Every message goes to stderr as "Error: text" / "Warning: text"; a message box
// is shown too when the platform layer has installed a box handler (real display only).
#pragma once

#include <cstdarg>
#include <cstddef>

constexpr std::size_t kReportTextMax = 511;  // longer texts are cut

[[noreturn]] void reportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void reportWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Shows a box; `isError` selects the "Error" caption, else "Warning" with the exclamation icon.
using MessageBoxHandler = void (*)(const char* caption, const char* text, bool isError);
void setMessageBoxHandler(MessageBoxHandler handler);

// Called just before the process exits after a fatal error (e.g. to drop a half-written output).
using FatalExitHook = void (*)();
void setFatalExitHook(FatalExitHook hook);

// Formats like vsnprintf into at most kReportTextMax characters (exposed for tests).
void formatReportText(char (&out)[kReportTextMax + 1], const char* format, va_list args);
