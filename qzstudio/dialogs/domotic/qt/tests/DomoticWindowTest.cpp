// The clock and timer sheet in a real window (a virtual X server), opened by the
// main frame's command: the weekly-timer page after a reload, with its tree and the
// lit outputs, the week summary's highlighted cell, the festivities, the digital
// clock and the lamp on; the clock page's analog clock; what the X server shows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QTest>
#include <functional>

#include "commons/os/dispatcher.h"
#include "commons/records/LittleEndian.h"
#include "commons/text/datetime.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/PLCStatus.h"
#include "qzstudio/dialogs/domotic/DomoticMessages.h"
#include "qzstudio/dialogs/domotic/qt/CXAnalogClock.h"
#include "qzstudio/dialogs/domotic/qt/DlgDomoticFunctions.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"
#include "qzstudio/threads/LiveControlRequests.h"

namespace {

using platform::testing::ImageTolerance;
using platform::testing::MatchesGolden;
using platform::testing::ScreenOf;
using platform::testing::TestDataPath;

// Plays the live-control thread: answers every request waiting in its queue as a
// controller would that holds `programme` for each channel, two festivities, the
// outputs of channel 1 of timer 1 and channel 2 of timer 2 on, and `clock`.
void AnswerAll(const WeekTimerRecord& programme, uint32_t clock) {
  DispatcherQueue* queue = GetDispatcher().GetQueue(SUBSCRIBER_LIVECONTROL);
  domotic::Bytes request(kLiveControlMaxRequest);
  uint16_t code = 0, sender = 0, length = 0;
  while (queue->Pop(&code, &sender, request.data(), &length, kLiveControlMaxRequest) == 1) {
    domotic::Bytes reply;
    switch (code) {
      case REQ_LIVECONTROLMSG_READ_RTC:
        reply.assign(8, 0);
        EncodeLittleEndian(clock, reply.data() + 4);
        break;
      case REQ_LIVECONTROLMSG_READ_WEEKTIMER:
        reply.assign(60, 0);
        std::copy(programme.bytes.begin(), programme.bytes.end(), reply.begin() + 8);
        reply[8] = request[4];
        reply[9] = request[5];
        break;
      case REQ_LIVECONTROLMSG_READ_FESTIVITIES:
        reply.assign(domotic::kReadFestivitiesSize, 0);
        reply[12] = 2;
        for (const uint8_t at : {16, 17, 20, 21}) reply[at] = at == 16 ? 25 : at == 17 ? 12 : 1;
        break;
      case REQ_LIVECONTROLMSG_READ_MEMORY:
        reply.assign(268, 0);
        for (const auto& [at, timer, channel] : {std::tuple{8, 1, 1}, {16, 2, 2}}) {
          reply[at] = static_cast<uint8_t>(timer);
          reply[at + 1] = static_cast<uint8_t>(channel);
          reply[at + 4] = 1;
        }
        reply[264] = 2;
        break;
      default: reply.assign(8, 0); break;
    }
    if (code != REQ_LIVECONTROLMSG_READ_RTC) std::copy(request.begin(), request.begin() + 4, reply.begin());
    GetDispatcher().Post(sender, SUBSCRIBER_LIVECONTROL, static_cast<uint16_t>(code + kLiveControlReplyOffset),
                         reply.data(), static_cast<uint16_t>(reply.size()));
  }
}

class DomoticWindowTest : public ::testing::Test, protected qztest::FrameFixture {
 protected:
  DomoticWindowTest() {
    RegisterConfigurationDialogs();
    // The test answers for the live-control thread, so the sheet starts none.
    GetDispatcher().Subscribe(SUBSCRIBER_LIVECONTROL, nullptr, 100);
    GetPLCStatus().connectState = 1;  // the menu's entry asks for a connected, online controller
    GetPLCStatus().online = 1;
    programme_.SetFlags(0x80000000u | 0x80u | 0x100u | 0x200u | 0x400u | 0x800u);
    for (int day = 0; day < 5; ++day) {
      programme_.SetTime(day, WeekTimerRecord::kSetHour, static_cast<uint8_t>(6 + day));
      programme_.SetTime(day, WeekTimerRecord::kSetMinute, 30);
      programme_.SetTime(day, WeekTimerRecord::kResetHour, 18);
    }
    programme_.SetMaskWord(0, 1u);
  }
  ~DomoticWindowTest() override {
    GetPLCStatus().online = 0;
    GetPLCStatus().connectState = 0;
    GetDispatcher().Unsubscribe(SUBSCRIBER_LIVECONTROL);
  }

  // Opens the sheet with the main frame's command and runs `shown` on it once every
  // request of its start is answered; then closes it with OK.
  void OpenSheet(const std::function<void(DlgDomoticFunctions&)>& shown) {
    ScopedModalScript script([&](QDialog& dialog) {
      auto& sheet = dynamic_cast<DlgDomoticFunctions&>(dialog);
      sheet.move(frame_->geometry().topLeft() + QPoint(60, 60));
      ASSERT_TRUE(qztest::PumpUntil([this] { return Answered(); })) << GetDispatcher().GetRequestCount();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
      shown(sheet);
      sheet.OnCommand(kIdSheetOk);
    });
    EXPECT_EQ(frame_->ExecuteCommand(kCmdRtcWeekTimer), 1);
  }
  bool Answered() const {
    AnswerAll(programme_, clock_);
    return GetDispatcher().GetRequestCount() == 0;
  }

  const uint32_t clock_ = DateTimeToSeconds(2024, 5, 14, 10, 42, 7);
  WeekTimerRecord programme_;
};

// One sheet for both pictures: the main frame's dispatcher is made once a process.
TEST_F(DomoticWindowTest, TheAnalogClockAndTheWeeklyTimerPageAfterAReload) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  QImage clock;
  QImage timers;
  OpenSheet([&](DlgDomoticFunctions& sheet) {
    Page_DomoticFunctions_RTC& clockPage = sheet.ClockTab();
    clockPage.ClosePageData();
    clockPage.Tick();
    ASSERT_TRUE(
        qztest::PumpUntil([&] { return Answered() && SecondsFromCalendar(clockPage.Clock()->Time()) == clock_; }));
    clock = ScreenOf(*clockPage.Clock());

    sheet.SetActivePage(1);
    Page_DomoticFunctions_PCTim& page = sheet.TimerTab();
    // One poll answered, then no more, so that the queue counters stand still.
    page.ClosePageData();
    page.Tick();
    ASSERT_TRUE(qztest::PumpUntil([this] { return Answered(); })) << GetDispatcher().GetRequestCount();
    auto* days = dynamic_cast<QComboBox*>(page.GetControl(Page_DomoticFunctions_PCTim::kIdDay));
    days->setCurrentIndex(1);
    emit days->activated(1);
    timers = ScreenOf(sheet);
  });
  EXPECT_TRUE(MatchesGolden(clock, TestDataPath("analog_clock.png"), ImageTolerance{24, 40}));
  EXPECT_TRUE(MatchesGolden(timers, TestDataPath("weekly_timer_page.png"), ImageTolerance{24, 40}));
}

}  // namespace
