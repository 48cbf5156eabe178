// What the performance monitor pane shows of each record: only the parts its flag
// word marks, in the C locale, and the bar's position by the average cycle rate.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "qzstudio/threads/PerformanceFigures.h"
#include "testsupport/GermanNumbers.h"
#include "testsupport/TempFile.h"

namespace {

// A record as a poll of a running controller might fill it, with no usage flag, so the tests can
// tell whether the pies are left alone. The average of 10020 is picked to put the bar at exactly
// 50.
PerformanceRecord Cycles() {
  PerformanceRecord record;
  record.flags = PERFORMANCE_CYCLES | PERFORMANCE_TIME | PERFORMANCE_WRITTEN;
  record.currentCycle = 812;
  record.slowestCycle = 10;
  record.fastestCycle = 15000;
  record.averageCycle = 10020;
  // The time counts seconds from the start of 2000, a leap year, hence 366 days to reach 2001.
  record.controllerTime = 86400 * 366 + 3600 * 13 + 60 * 4 + 5;  // 2001-01-01 13:04:05
  record.writtenBytes = 6;
  return record;
}

TEST(PerformanceFigures, UsageFillsThePiesAndNothingElse) {
  PerformanceFigures figures;
  PerformanceRecord record;
  record.flags = PERFORMANCE_USAGE;
  record.dataUsage = 12.5f;
  record.codeUsage = 50.0f;
  figures.Apply(record);
  EXPECT_TRUE(figures.HasUsage());
  EXPECT_EQ(figures.DataPie().title, "DATA (12.50%)");
  // A slice is in degrees of the full circle: 12.5 % of 360 is 45, and 50 % is 180.
  EXPECT_EQ(figures.DataPie().slice, 45);
  EXPECT_EQ(figures.CodePie().title, "CODE (50.00%)");
  EXPECT_EQ(figures.CodePie().slice, 180);
  for (int field = 0; field < kPerformanceFields; ++field) EXPECT_EQ(figures.Field(field), "") << field;
  EXPECT_EQ(figures.Bar(), PerformanceFigures::kInitialBar);
}

TEST(PerformanceFigures, StatisticsDateAndBytesLeaveThePies) {
  PerformanceFigures figures;
  figures.Apply(Cycles());
  EXPECT_FALSE(figures.HasUsage());
  // The date field carries the time of day as well, so the separate time field stays empty even
  // though the time flag is set.
  const std::pair<int, const char*> expected[] = {
      {kFieldPlcDate, "01/01/2001 13:04:05"},   {kFieldPlcTime, ""},
      {kFieldFastestCycle, "15000 Cycles/sec"}, {kFieldSlowestCycle, "10 Cycles/sec"},
      {kFieldCurrentCycle, "812 Cycles"},       {kFieldAverageCycle, "10020 Cycles/sec"},
      {kFieldWrittenBytes, "6 Bytes"}};
  for (const auto& [field, text] : expected) EXPECT_EQ(figures.Field(field), text) << field;
  EXPECT_EQ(figures.Bar(), 50);

  PerformanceRecord usage;
  usage.flags = PERFORMANCE_USAGE;
  usage.dataUsage = 100;
  figures.Apply(usage);
  EXPECT_EQ(figures.Field(kFieldAverageCycle), "10020 Cycles/sec") << "usage leaves the statistics";
  EXPECT_EQ(figures.DataPie().slice, 360);
}

// When the link goes, what the controller told is cleared; the usage of the program
// stays, and the next poll fills the fields again.
TEST(PerformanceFigures, ALostLinkClearsTheControllersFiguresAndKeepsTheUsage) {
  PerformanceFigures figures;
  PerformanceRecord usage;
  usage.flags = PERFORMANCE_USAGE;
  usage.codeUsage = 25;
  figures.Apply(usage);
  // Fills the fields and moves the bar first; otherwise the checks after the lost link would pass
  // on figures that were never set.
  figures.Apply(Cycles());
  PerformanceRecord lost;
  lost.flags = PERFORMANCE_LINK_LOST;
  figures.Apply(lost);
  for (int field = 0; field < kPerformanceFields; ++field) EXPECT_EQ(figures.Field(field), "") << field;
  EXPECT_EQ(figures.Bar(), PerformanceFigures::kInitialBar);
  EXPECT_EQ(figures.CodePie().title, "CODE (25.00%)");
  figures.Apply(Cycles());
  EXPECT_EQ(figures.Field(kFieldCurrentCycle), "812 Cycles");
}

TEST(PerformanceFigures, TheBarRatesTheAverageCycleRate) {
  // The scale runs backwards, from 100 at 40 or below to 1 near 20000 and above. The midpoint, (40
  // + 20000) / 2 = 10020, gives 50. At 41 the position has already dropped to 99, so fractions are
  // cut, not rounded. The largest 32-bit rate guards against a subtraction that wraps around.
  const std::pair<uint32_t, int> cases[] = {{0, 100},   {40, 100},  {41, 99},   {10020, 50},
                                            {19999, 1}, {20000, 1}, {25000, 1}, {4294967295u, 1}};
  for (const auto& [rate, bar] : cases) EXPECT_EQ(PerformanceFigures::BarPosition(rate), bar) << rate;
}

TEST(PerformanceFigures, TextsStayInTheCLocale) {
  qztest::TempFolder folder;
  // A German locale would write 12,50 with a decimal comma. Apply has to run while it is in force,
  // or the test proves nothing.
  if (!qztest::UseGermanNumbers(folder.path())) GTEST_SKIP() << "no German locale could be made";
  PerformanceFigures figures;
  PerformanceRecord record;
  record.flags = PERFORMANCE_USAGE;
  record.dataUsage = 12.5f;
  figures.Apply(record);
  // The locale and LOCPATH belong to the whole process, so they are reset before later tests
  // format numbers.
  std::setlocale(LC_NUMERIC, "C");
  unsetenv("LOCPATH");
  EXPECT_EQ(figures.DataPie().title, "DATA (12.50%)");
}

}  // namespace
