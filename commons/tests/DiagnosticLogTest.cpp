/*
 * Tests the log line and the numbered counters, both of which go through handlers that can be
 * replaced for the whole process. Installing a handler returns the previous one, which each test
 * puts back because its own handler refers to local variables.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "commons/streams/DiagnosticLog.h"

namespace {

TEST(DiagnosticLog, DefaultLineGoesToTheTraceAndAHandlerTakesIt) {
  testing::internal::CaptureStderr();
  LogMessage("ERROR : DATABASE FULL", "Schema.cpp", 12);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "LOG: Msg=<ERROR : DATABASE FULL> Source=<Schema.cpp> Line=<12>\n");

  std::string seen;
  LogMessageHandler previous = SetLogMessageHandler([&](const LogMessageReport& r) { seen = FormatLogMessageLine(r); });
  testing::internal::CaptureStderr();
  // A null source is printed as empty brackets.
  LogMessage("x", nullptr, 0);
  EXPECT_TRUE(testing::internal::GetCapturedStderr().empty());
  EXPECT_EQ(seen, "LOG: Msg=<x> Source=<> Line=<0>");
  SetLogMessageHandler(previous);
}

TEST(DiagnosticLog, CountersAddUpAndIgnoreIndexesAbove255) {
  // Counters keep their values between tests, so the check is made against the starting value.
  const int32_t before = DiagCounterGetValue(255);
  DiagCounterIncrement(255, 100);
  DiagCounterIncrement(255, 899);
  EXPECT_EQ(DiagCounterGetValue(255), before + 999);
  DiagCounterIncrement(256, 5);
  EXPECT_EQ(DiagCounterGetValue(256), 0);

  std::map<uint32_t, int32_t> counters;
  DiagCounterHandler previous = SetDiagCounterHandler(
      {[&](uint32_t i, int32_t v) { counters[i] += v; }, [&](uint32_t i) { return counters[i]; }});
  DiagCounterIncrement(3, 200);
  DiagCounterIncrement(300, 1);
  EXPECT_EQ(DiagCounterGetValue(3), 200);
  // One entry shows that index 300 was dropped before it reached the handler.
  EXPECT_EQ(counters.size(), 1u);
  SetDiagCounterHandler(previous);
  // The built-in counters kept their value while the handler was in place.
  EXPECT_EQ(DiagCounterGetValue(255), before + 999);
}

}  // namespace
