// Error and warning reporting: exit code, message text and its length limit.
#include "core/report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using ::testing::AllOf;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Exit code 255 is the status -1 as the process's parent sees it. The second case keeps the
// format's own trailing newline, so the message ends with two.
TEST(ReportTest, ErrorPrintsTheFormattedTextAndExitsWithMinusOne) {
  EXPECT_EXIT(reportError("Scene %s not found", "kuppel"), ExitedWithCode(255),
              HasSubstr("Error: Scene kuppel not found\n"));
  EXPECT_EXIT(reportError("Wrong file version. Must be %s\n", "1.10"), ExitedWithCode(255),
              HasSubstr("Error: Wrong file version. Must be 1.10\n\n"));
}

TEST(ReportTest, LongTextsAreCutAfter511Characters) {
  const std::string text(600, 'x');
  EXPECT_EXIT(reportError("%s", text.c_str()), ExitedWithCode(255),
              AllOf(HasSubstr("Error: " + std::string(511, 'x') + "\n"),
                    Not(HasSubstr(std::string(512, 'x')))));
}

// Turns variadic arguments into the va_list that formatReportText takes; va_end must come after
// the call.
void format(char (&out)[kReportTextMax + 1], const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  formatReportText(out, fmt, args);
  va_end(args);
}

// The '!' after 511 characters is dropped, so the cut falls right after the 511th character and
// the buffer still ends in a terminator.
TEST(ReportTest, FormattingCutsAndTerminates) {
  char out[kReportTextMax + 1];
  format(out, "%s!", std::string(511, 'y').c_str());
  EXPECT_EQ(std::string(out), std::string(511, 'y'));
  format(out, "%d-%s", 42, "ok");
  EXPECT_STREQ(out, "42-ok");
}

std::string boxCaption;
// Starts true so that the warning test only passes if the handler really ran and was given false.
bool boxIsError = true;

TEST(ReportTest, WarningReturnsAfterShowingItsBox) {
  setMessageBoxHandler([](const char* caption, const char*, bool isError) {
    boxCaption = caption;
    boxIsError = isError;
  });
  ::testing::internal::CaptureStderr();
  reportWarning("%d active lights", 9);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Cleared at once, so that later tests in this process never call this lambda.
  setMessageBoxHandler(nullptr);
  EXPECT_EQ(err, "Warning: 9 active lights\n");
  EXPECT_EQ(boxCaption, "Warning");
  EXPECT_FALSE(boxIsError);
}

TEST(ReportTest, FatalHookRunsBeforeTheProcessEnds) {
  setFatalExitHook([] { std::fputs("hook ran\n", stderr); });
  // The expected text puts the hook's line after the error line: the message is printed first,
  // then the hook runs, then the process exits.
  EXPECT_EXIT(reportError("bad"), ExitedWithCode(255), HasSubstr("Error: bad\nhook ran\n"));
  setFatalExitHook(nullptr);
}

}  // namespace
