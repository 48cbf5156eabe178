/*
 * Checks how RaiseError reports an internal error: by default a trace line on stderr and, if asked
 * for, a message box, or else a handler that takes over the report. In both cases the error code
 * is handed back to the caller. The message box and the handler are process-wide hooks, so each
 * test puts them back at its end.
 */
#include <gtest/gtest.h>

#include <string>

#include "commons/streams/RaiseError.h"
#include "platform/MessageBox.h"

namespace {

TEST(RaiseError, DefaultReportTracesAndShowsOnlyWhenAsked) {
  std::string box;
  platform::SetMessageHandler(
      [&](const std::string& title, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
        box = title + "|" + text;
        return static_cast<int>(platform::kAnswerOk);
      });
  testing::internal::CaptureStderr();
  // The second argument asks for the box. It is 0 here, so only the trace is written.
  EXPECT_EQ(RaiseError(215, 0, 0, "datetime.cpp", 42, nullptr), 215);
  EXPECT_TRUE(box.empty());
  EXPECT_EQ(RaiseError(-3, 1, 1, "clipboard.cpp", 7, nullptr), -3);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("RaiseError : Code=215 Source=<datetime.cpp> Line=<42>"), std::string::npos);
  EXPECT_NE(trace.find("RaiseError : Code=-3 Source=<clipboard.cpp> Line=<7>"), std::string::npos);
  EXPECT_EQ(box, "RaiseError|Internal error -3") << "where it was raised is in the trace only";

  testing::internal::CaptureStderr();
  // The box appears although the third argument is 0. A null source is accepted, and the extra
  // text comes before the code.
  RaiseError(9800, 1, 0, nullptr, 0, "queue full");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(box, "RaiseError|queue full\n\nInternal error 9800");
  // The handler refers to the local variable box, so it must be removed before the test returns.
  platform::SetMessageHandler({});
}

TEST(RaiseError, AnInstalledHandlerTakesTheReport) {
  RaiseErrorReport seen;
  RaiseErrorHandler previous = SetRaiseErrorHandler([&](const RaiseErrorReport& r) { seen = r; });
  testing::internal::CaptureStderr();
  EXPECT_EQ(RaiseError(-5, 1, 1, "x.cpp", 3, "info"), -5);
  // The installed handler replaces the default report, so nothing reaches stderr.
  EXPECT_TRUE(testing::internal::GetCapturedStderr().empty());
  EXPECT_EQ(seen.code, -5);
  EXPECT_STREQ(seen.info, "info");
  SetRaiseErrorHandler(previous);
}

}  // namespace
