// The clock and timer sheet on the whole road: its requests go through the
// live-control thread and the controller link to the simulated controller, and the
// replies come back through the dispatcher to the pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include "commons/os/dispatcher.h"
#include "commons/text/datetime.h"
#include "platform/MessageBox.h"
#include "qzstudio/controls/qt/kQC_SpinCtrl.h"
#include "qzstudio/controls/qt/kQC_TreeCtrl.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/domotic/qt/CXAnalogClock.h"
#include "qzstudio/dialogs/domotic/qt/DlgDomoticFunctions.h"
#include "qzstudio/dialogs/domotic/qt/TimerTreeCtrl.h"
#include "qzstudio/dialogs/qt/tests/DialogTestSupport.h"
#include "qzstudio/dialogs/qt/tests/LiveControlRoad.h"
#include "qzstudio/threads/tests/Recorders.h"

namespace {

using dialogstest::Click;
using dialogstest::Control;

// Pumps the user-interface events until `done`, or the hang limit.
template <class Done>
bool PumpUntil(Done done) {
  return WaitFor(done, [] { QApplication::processEvents(QEventLoop::AllEvents, 10); });
}

void SetSpin(const kQC_PropertyPage& page, int spinId, int value) {
  Control<kQC_SpinCtrl>(page, spinId)->SetValue(value);
}

TEST(DomoticRoad, SetsThePlcClockAndWritesAWeeklyTimerReadBackEqual) {
  LiveControlRoad road;
  ASSERT_TRUE(road.IsOnline());
  int beeps = 0;
  const platform::BeepHandler previous = platform::SetBeepHandler([&](platform::BeepKind) { ++beeps; });
  {
    DlgDomoticFunctions sheet(nullptr);
    sheet.EnsureInitialised();
    sheet.show();

    // "@set" writes the fields' time; the polling clock then shows the controller's.
    Page_DomoticFunctions_RTC& clock = sheet.ClockTab();
    clock.SelectComboItemByData(Page_DomoticFunctions_RTC::kIdYear, 2024);
    clock.SelectComboItemByData(Page_DomoticFunctions_RTC::kIdMonth, 2);
    clock.AdjustDays();
    clock.SelectComboItemByData(Page_DomoticFunctions_RTC::kIdDay, 29);
    SetSpin(clock, Page_DomoticFunctions_RTC::kIdHourSpin, 7);
    SetSpin(clock, Page_DomoticFunctions_RTC::kIdMinuteSpin, 30);
    SetSpin(clock, Page_DomoticFunctions_RTC::kIdSecondSpin, 15);
    ASSERT_TRUE(PumpUntil([&] { return clock.GetControl(Page_DomoticFunctions_RTC::kIdSet)->isEnabled(); }));
    Click(clock, Page_DomoticFunctions_RTC::kIdSet);
    ASSERT_TRUE(PumpUntil([&] { return beeps == 1; }));
    const uint32_t set = DateTimeToSeconds(2024, 2, 29, 7, 30, 15);
    ASSERT_TRUE(PumpUntil([&] {
      const uint32_t seconds = SecondsFromCalendar(clock.Clock()->Time());
      return seconds >= set && seconds <= set + 5;
    }));
    // The controller's clock runs on from there, and the page follows it.
    EXPECT_TRUE(PumpUntil([&] { return SecondsFromCalendar(clock.Clock()->Time()) >= set + 2; }));

    // Tuesday's set hour of timer 2's first channel goes out with "@send" and
    // comes back with "@reload".
    sheet.SetActivePage(1);
    Page_DomoticFunctions_PCTim& timers = sheet.TimerTab();
    ASSERT_TRUE(PumpUntil([&] { return timers.GetControl(Page_DomoticFunctions_PCTim::kIdSend)->isEnabled(); }));
    // Its polls stop, so that the requests still open are those of the send and the
    // reload alone: the live-control thread serves one request a pass, and on a busy
    // machine the polls alone keep it from ever running out of requests.
    timers.ClosePageData();
    timers.Tree()->setCurrentItem(timers.Tree()->topLevelItem(0)->child(1)->child(0));
    auto* days = Control<QComboBox>(timers, Page_DomoticFunctions_PCTim::kIdDay);
    days->setCurrentIndex(1);
    emit days->activated(1);
    SetSpin(timers, Page_DomoticFunctions_PCTim::kIdSetHourSpin, 7);
    timers.OnSpinChanged(Page_DomoticFunctions_PCTim::kIdSetHourSpin);
    Click(timers, Page_DomoticFunctions_PCTim::kIdMonday + 1);
    const WeekTimerRecord sent = sheet.Archive().FindEntryById(2, 1)->programme;
    ASSERT_EQ(sent.Time(1, WeekTimerRecord::kSetHour), 7);
    Click(timers, Page_DomoticFunctions_PCTim::kIdSend);
    ASSERT_TRUE(PumpUntil([] { return GetDispatcher().GetRequestCount() == 0; }));

    sheet.Archive().FindEntryById(2, 1)->programme = WeekTimerRecord{};
    Click(timers, Page_DomoticFunctions_PCTim::kIdReload);
    ASSERT_TRUE(PumpUntil([&] {
      return GetDispatcher().GetRequestCount() == 0 &&
             sheet.Archive().FindEntryById(2, 1)->programme.Time(1, WeekTimerRecord::kSetHour) == 7;
    }));
    WeekTimerRecord expected = sent;
    expected.bytes[0] = 2;
    expected.bytes[1] = 1;
    EXPECT_EQ(sheet.Archive().FindEntryById(2, 1)->programme, expected);
    sheet.CloseAllPages();
  }
  platform::SetBeepHandler(previous);
}

}  // namespace
