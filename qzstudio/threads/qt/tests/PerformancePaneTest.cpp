// The Performance pane: records shown part by part, the rating bar, records from a
// worker shown on the user-interface thread, and what it looks like.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <thread>

#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/controls/qt/CPieChartCtrl.h"
#include "qzstudio/controls/qt/GradientZoneBar.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/threads/qt/PerformanceMonitorPane.h"

namespace {

using platform::testing::MatchesGolden;
using platform::testing::TestDataPath;

// The pane's size in the main frame's default layout, docked on the right.
constexpr QSize kDockSize(260, 560);

// Only the usage flag is set, so the pane has to take the two percentages and ignore the record's
// other figures.
PerformanceRecord Usage(float data, float code) {
  PerformanceRecord record;
  record.flags = PERFORMANCE_USAGE;
  record.dataUsage = data;
  record.codeUsage = code;
  return record;
}

// The complement of Usage(): three flags and no usage, so the pies must stay as they were. The
// rates run from 10 at the slowest to 15000 at the fastest.
PerformanceRecord Statistics(uint32_t average) {
  PerformanceRecord record;
  record.flags = PERFORMANCE_CYCLES | PERFORMANCE_TIME | PERFORMANCE_WRITTEN;
  record.currentCycle = 812;
  record.slowestCycle = 10;
  record.fastestCycle = 15000;
  record.averageCycle = average;
  // Seconds counted from the start of 2000, a leap year: 366 days lead to 01/01/2001, and the rest
  // is 13:04:05.
  record.controllerTime = 86400 * 366 + 3600 * 13 + 60 * 4 + 5;
  record.writtenBytes = 6;
  return record;
}

class PerformancePaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pane.resize(kDockSize);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  }
  void Show(const PerformanceRecord& record) {
    pane.Update(record);
    // Update() leaves its work to the event loop when called from another thread; draining the
    // loop here lets a test read the widgets at once.
    QApplication::processEvents();
  }
  std::string FieldText(int field) { return pane.Field(field)->text().toStdString(); }

  // Each test gets a fresh pane, so fields start blank and pies without slices.
  PerformanceMonitorPane pane{nullptr, "Performance"};
};

TEST_F(PerformancePaneTest, UsageGoesToThePiesAlone) {
  Show(Usage(12.5f, 50.0f));
  const PieChartModel& data = pane.DataPie()->Model();
  // Fatal on failure, because the next line indexes the first slice.
  ASSERT_EQ(data.Slices().size(), 1u);
  // A slice is measured in degrees: 12.5% of 360 is 45.
  EXPECT_EQ(data.Slices()[0].size, 45);
  EXPECT_EQ(data.GetTitle(), "DATA (12.50%)");
  EXPECT_EQ(pane.CodePie()->Model().GetTitle(), "CODE (50.00%)");
  for (int field = 0; field < kPerformanceFields; ++field) EXPECT_EQ(FieldText(field), "") << field;
  EXPECT_EQ(pane.Bar()->GetPos(), 50);
}

TEST_F(PerformancePaneTest, StatisticsLeaveThePies) {
  Show(Statistics(10020));
  EXPECT_TRUE(pane.DataPie()->Model().Slices().empty());
  EXPECT_EQ(pane.DataPie()->Model().GetTitle(), "RAM");
  EXPECT_EQ(FieldText(kFieldPlcDate), "01/01/2001 13:04:05");
  EXPECT_EQ(FieldText(kFieldAverageCycle), "10020 Cycles/sec");
  EXPECT_EQ(FieldText(kFieldCurrentCycle), "812 Cycles");
  EXPECT_EQ(FieldText(kFieldWrittenBytes), "6 Bytes");
  // The position falls as the average rate rises, and stays within 1 to 100 at both extremes.
  const std::pair<uint32_t, int> bars[] = {{0, 100}, {40, 100}, {10020, 50}, {25000, 1}};
  for (const auto& [rate, position] : bars) {
    Show(Statistics(rate));
    EXPECT_EQ(pane.Bar()->GetPos(), position) << rate;
  }
}

TEST_F(PerformancePaneTest, ARecordFromAWorkerIsShownOnTheUserInterfaceThread) {
  std::thread worker([this] { pane.Update(Statistics(40)); });
  // Joining first proves that Update() has returned, so the blank field below means the record is
  // queued, not merely late.
  worker.join();
  EXPECT_EQ(FieldText(kFieldAverageCycle), "");
  QApplication::processEvents();
  EXPECT_EQ(FieldText(kFieldAverageCycle), "40 Cycles/sec");
}

// At the dock size each field shows its whole text, the widest figures too.
TEST_F(PerformancePaneTest, EveryFieldShowsItsWholeTextAtTheDockSize) {
  PerformanceRecord record = Statistics(20000);
  // Ten digits, and above the signed 32-bit maximum of 2147483647.
  record.currentCycle = 4000000000u;
  record.slowestCycle = 19999;
  record.fastestCycle = 2000000000u;
  // The last second of 2009: 3652 whole days after the start of 2000, plus 23:59:59.
  record.controllerTime = 86400 * 3652 + 86399;
  record.writtenBytes = 1000000000u;
  Show(record);
  for (int field = 0; field < kPerformanceFields; ++field) {
    const QLineEdit* edit = pane.Field(field);
    // The edit's width includes its frame and margins, hence 8 pixels beyond the text: a text 100
    // wide needs an edit of at least 108.
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()) + 8, edit->width()) << FieldText(field);
  }
}

TEST_F(PerformancePaneTest, EmptyAndFilledAtTheDockSize) {
  QApplication::processEvents();
  EXPECT_TRUE(MatchesGolden(pane.grab().toImage(), TestDataPath("performance_empty.png"), {24, 200}));
  Show(Usage(12.5f, 50.0f));
  // The second record adds the figures without clearing the pies, so the image holds both parts.
  Show(Statistics(10020));
  EXPECT_TRUE(MatchesGolden(pane.grab().toImage(), TestDataPath("performance_filled.png"), {24, 200}));
}

}  // namespace
