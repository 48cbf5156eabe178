// The clock and timer sheet offscreen: the requests its pages queue for a fake
// live-control thread (the test drains subscriber 1000), what the weekly-timer page
// shows after an edit, and the controls that follow the controller's link.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QToolButton>

#include "commons/os/dispatcher.h"
#include "commons/records/LittleEndian.h"
#include "commons/text/datetime.h"
#include "platform/MessageBox.h"
#include "qzstudio/controls/qt/CEditList.h"
#include "qzstudio/controls/qt/CLedButton.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/controls/qt/kQC_SpinCtrl.h"
#include "qzstudio/controls/qt/kQC_TreeCtrl.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/PLCStatus.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/domotic/DomoticMessages.h"
#include "qzstudio/dialogs/domotic/TimerTree.h"
#include "qzstudio/dialogs/domotic/WeekSummary.h"
#include "qzstudio/dialogs/domotic/qt/CClockST.h"
#include "qzstudio/dialogs/domotic/qt/CXAnalogClock.h"
#include "qzstudio/dialogs/domotic/qt/DlgDomoticFunctions.h"
#include "qzstudio/dialogs/domotic/qt/SummaryListCtrl.h"
#include "qzstudio/dialogs/domotic/qt/TimerTreeCtrl.h"
#include "qzstudio/dialogs/qt/tests/DialogTestSupport.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/threads/LiveControlRequests.h"

namespace {

using dialogstest::Click;
using dialogstest::Control;

// Builds a fresh sheet for each test and plays the live-control thread by owning its queue:
// DrainAll reads what the pages asked for, Answer hands them a reply. Initialising the sheet
// already queues requests, so a test that checks its own requests drains the queue first.
class DomoticSheetTest : public ::testing::Test {
 protected:
  // The member sheet_ is constructed before this body runs, but its initialisation waits for the
  // last line. Language, message handler, queue and link state must be in place by then, because
  // the pages post their first reads while they initialise.
  DomoticSheetTest() {
    SetUiLanguage(kUiLanguageEnglish);
    previous_ = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          // Messages are recorded and answered with OK, so a test never waits on a message box and
          // can compare the texts afterwards.
          shown_.push_back(text);
          return int{platform::kAnswerOk};
        });
    GetDispatcher().Subscribe(SUBSCRIBER_LIVECONTROL, nullptr, 100);
    // Link buttons are enabled only while the controller is online, so online is the default here
    // and the link tests change it themselves.
    GetPLCStatus().online = 1;
    sheet_.EnsureInitialised();
  }
  ~DomoticSheetTest() override {
    // Queue, link state and message handler are process-wide and would otherwise carry over into
    // the next test.
    GetDispatcher().Unsubscribe(SUBSCRIBER_LIVECONTROL);
    GetPLCStatus().online = 0;
    // The handler installed by the constructor captures this fixture, so it must be gone before
    // the fixture is.
    platform::SetMessageHandler(previous_);
  }

  struct Queued {
    uint16_t code = 0;
    uint16_t sender = 0;
    domotic::Bytes bytes;
    // Needs at least four bytes. The id has to be copied into the reply to a tracked request.
    uint32_t Id() const { return DecodeLittleEndian<uint32_t>(bytes.data()); }
  };

  // The requests queued for the live-control thread, oldest first.
  static std::vector<Queued> DrainAll() {
    std::vector<Queued> all;
    DispatcherQueue* queue = GetDispatcher().GetQueue(SUBSCRIBER_LIVECONTROL);
    // One buffer of the largest request size serves every Pop; only the first `length` bytes
    // belong to the message just taken, and only those are copied.
    domotic::Bytes data(kLiveControlMaxRequest);
    uint16_t code = 0, sender = 0, length = 0;
    // Pop returns 1 for each message it delivers; any other result ends the loop.
    while (queue->Pop(&code, &sender, data.data(), &length, kLiveControlMaxRequest) == 1)
      all.push_back({code, sender, domotic::Bytes(data.begin(), data.begin() + length)});
    return all;
  }
  // Their codes.
  static std::vector<uint16_t> Drain() {
    std::vector<uint16_t> codes;
    for (const Queued& q : DrainAll()) codes.push_back(q.code);
    return codes;
  }
  // A reply of `size` bytes to the tracked request `id` with status `status`.
  static domotic::Bytes Reply(std::size_t size, uint32_t id, uint8_t status = 0) {
    // `size` must be at least 5: the id fills bytes 0 to 3 and the status byte 4. The rest stays
    // zero for the caller to fill in.
    domotic::Bytes bytes(size, 0);
    EncodeLittleEndian(id, bytes.data());
    bytes[4] = status;
    return bytes;
  }
  // The live-control thread's answer `code` to `subscriber`, taken by its page
  // when the dispatcher's notification arrives.
  static void Answer(uint16_t subscriber, uint16_t code, const domotic::Bytes& bytes) {
    ASSERT_EQ(GetDispatcher().Post(subscriber, SUBSCRIBER_LIVECONTROL, code, bytes.data(),
                                   static_cast<uint16_t>(bytes.size())),
              1);
    // The page takes the message from an event, so the event loop has to run here; when Answer
    // returns, the page's model and controls can be checked.
    QApplication::processEvents();
  }
  // The images of the tree node of a channel.
  int32_t ChannelImage(uint16_t timer, uint16_t channel) {
    int32_t image = -1, selected = -1;
    sheet_.TimerTab().Tree()->GetImages(sheet_.Archive().GetEntryHandle(timer, channel), &image, &selected);
    // A channel shows the same image selected or not, so one number describes it.
    EXPECT_EQ(image, selected);
    return image;
  }
  // The timer and channel count from 1 and must exist in the archive, as the entry is used without
  // a null check.
  uint32_t Flags(uint16_t timer, uint16_t channel) {
    return sheet_.Archive().FindEntryById(timer, channel)->programme.Flags();
  }
  // Timers count from 1 but tree children from 0: timer 2 is child 1 of the root.
  QTreeWidgetItem* TimerItem(int timer) { return sheet_.TimerTab().Tree()->topLevelItem(0)->child(timer - 1); }
  static void DoubleClick(QTreeWidget* list, const QPoint& at) {
    // Qt item views take mouse events on their viewport, so `at` is in viewport coordinates, the
    // same ones visualItemRect returns.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }
  // On the row's first cell, past its image: the click that selects the row, then
  // the double click.
  static void DoubleClickRow(QTreeWidget* list, int row) {
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    // Eight pixels past the icon's width lands on the text of the first cell rather than on the
    // image.
    const QPoint at(rect.left() + list->iconSize().width() + 8, rect.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    DoubleClick(list, at);
  }

  // A page with the buttons that talk to the controller.
  struct LinkCase {
    Page_DomoticFunctions_Base* page;
    std::vector<int> buttons;
  };
  // The clock page's kIdLoad is not listed: it copies the computer's time into the fields and
  // needs no controller.
  std::vector<LinkCase> LinkCases() {
    return {
        {&sheet_.ClockTab(), {Page_DomoticFunctions_RTC::kIdSet}},
        {&sheet_.TimerTab(), {Page_DomoticFunctions_PCTim::kIdReload, Page_DomoticFunctions_PCTim::kIdSend}},
        {&sheet_.FestivityTab(),
         {Page_DomoticFunctions_Festivities::kIdLoad, Page_DomoticFunctions_Festivities::kIdSave}},
    };
  }
  // The lamp lit and the buttons enabled exactly while `online`.
  static void ExpectLinkShown(const LinkCase& c, int online) {
    // GetState is compared with the link value itself, so `online` must be exactly 0 or 1.
    EXPECT_EQ(c.page->Lamp()->GetState(), online) << c.page->GetIndex();
    for (const int id : c.buttons) EXPECT_EQ(c.page->GetControl(id)->isEnabled(), online == 1) << id;
  }

  platform::MessageHandler previous_;
  std::vector<std::string> shown_;
  DlgDomoticFunctions sheet_{nullptr};
};

TEST_F(DomoticSheetTest, StartsWithThreeTabsAndAsksForTheControllersTables) {
  EXPECT_EQ(sheet_.windowTitle().toStdString(), DlgDomoticFunctions::kCaption);
  ASSERT_EQ(sheet_.GetPageCount(), 3);
  EXPECT_EQ(sheet_.GetActivePageIndex(), 0);
  // isVisibleTo tells whether the control was hidden explicitly; isVisible would be false for any
  // control here, since the sheet is never shown.
  EXPECT_FALSE(sheet_.GetControl(kIdCancel)->isVisibleTo(&sheet_));
  // The festivities read by their page's start and again by the sheet's, then
  // every channel of the two timers.
  EXPECT_EQ(Drain(), (std::vector<uint16_t>{13, 13, 9, 9, 9, 9}));
}

TEST_F(DomoticSheetTest, WeeklyTimerPageStartsOnTimerOneChannelOneMonday) {
  Page_DomoticFunctions_PCTim& page = sheet_.TimerTab();
  kQC_TreeCtrl* tree = page.Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  // The archive starts with two timers of two channels each, which the other tests rely on for
  // their ids and request counts.
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(1)->text(0).toStdString(), "Timer#2");
  EXPECT_EQ(root->child(1)->child(0)->text(0).toStdString(), "Channel#1");
  // The first channel is current from the start, not the root, so the time controls have a target
  // without any click.
  EXPECT_EQ(tree->currentItem(), root->child(0)->child(0));
  EXPECT_EQ(Control<QComboBox>(page, Page_DomoticFunctions_PCTim::kIdDay)->currentText().toStdString(), "Monday");
  EXPECT_EQ(page.Summary()->GetRowCount(), 7);
  EXPECT_EQ(page.Summary()->GetCellText(0, 0), "Mon");
  EXPECT_FALSE(page.GetControl(Page_DomoticFunctions_PCTim::kIdPresetLoad)->isVisibleTo(&page));
}

TEST_F(DomoticSheetTest, SetHourStepsOnTuesdayShowInTheSummary) {
  Page_DomoticFunctions_PCTim& page = sheet_.TimerTab();
  auto* days = Control<QComboBox>(page, Page_DomoticFunctions_PCTim::kIdDay);
  days->setCurrentIndex(1);
  // Qt emits activated only for a choice made by the user, so setCurrentIndex alone would not
  // stand for one and the test sends the signal itself.
  emit days->activated(1);
  auto* spin = Control<kQC_SpinCtrl>(page, Page_DomoticFunctions_PCTim::kIdSetHourSpin);
  // Seven single steps up from hour 0 give hour 7.
  for (int step = 0; step < 7; ++step) spin->UpButton()->click();
  QApplication::processEvents();
  const PCTimEntry* channel = sheet_.Archive().FindEntryById(1, 1);
  ASSERT_NE(channel, nullptr);
  // Monday's set hour is byte 8 of the programme and each day takes four bytes, so Tuesday's is 8
  // + 4 = 12.
  EXPECT_EQ(channel->programme.bytes[12], 7);
  EXPECT_EQ(page.Summary()->GetCellText(1, 1), "07:00");
  // Column 3 is the set time of channel 2, which must not follow an edit made to channel 1.
  EXPECT_EQ(page.Summary()->GetCellText(1, 3), "00:00");
}

// What is enabled depends on the depth of the selected node: the root offers neither timer nor
// channel controls, a timer offers its day boxes, and the set and reset times need a channel.
TEST_F(DomoticSheetTest, RootSelectedDisablesTimerAndChannelControls) {
  Page_DomoticFunctions_PCTim& page = sheet_.TimerTab();
  page.Tree()->setCurrentItem(page.Tree()->topLevelItem(0));
  for (const int id : {Page_DomoticFunctions_PCTim::kIdEnable, Page_DomoticFunctions_PCTim::kIdDay,
                       Page_DomoticFunctions_PCTim::kIdMonday, Page_DomoticFunctions_PCTim::kIdSetHour,
                       Page_DomoticFunctions_PCTim::kIdResetMinuteSpin, Page_DomoticFunctions_PCTim::kIdSummary,
                       Page_DomoticFunctions_PCTim::kIdFestivities})
    EXPECT_FALSE(page.GetControl(id)->isEnabled()) << id;
  // Child 1 is a timer node. Its day boxes act on both of its channels, while a set hour belongs
  // to a single channel and stays disabled.
  page.Tree()->setCurrentItem(page.Tree()->topLevelItem(0)->child(1));
  EXPECT_TRUE(page.GetControl(Page_DomoticFunctions_PCTim::kIdMonday)->isEnabled());
  EXPECT_FALSE(page.GetControl(Page_DomoticFunctions_PCTim::kIdSetHour)->isEnabled());
}

TEST_F(DomoticSheetTest, LinkStateEnablesTheControllerButtons) {
  for (const LinkCase& c : LinkCases()) {
    // The fixture starts online, so 0, 1, 0 covers going offline, coming back and going offline
    // again.
    for (const int online : {0, 1, 0}) {
      GetPLCStatus().online = online;
      // Tick is called directly, so a page need not be active and no time has to pass.
      c.page->Tick();
      ExpectLinkShown(c, online);
    }
  }
}

// Made active, a page shows the link at once, before its first tick.
TEST_F(DomoticSheetTest, APageShowsTheLinkAsSoonAsItIsMadeActive) {
  for (const LinkCase& c : LinkCases()) {
    for (const int online : {0, 1, 0}) {
      GetPLCStatus().online = online;
      // Another page is activated first so that the next call really changes the active page. The
      // modulo wraps: for the last page, index 2, it gives (2 + 1) % 3 = 0.
      sheet_.SetActivePage((c.page->GetIndex() + 1) % sheet_.GetPageCount());
      sheet_.SetActivePage(c.page->GetIndex());
      // No Tick has been called, so the state seen here comes from the activation.
      ExpectLinkShown(c, online);
    }
  }
}

TEST_F(DomoticSheetTest, OnlyTheActivePagePolls) {
  EXPECT_TRUE(sheet_.ClockTab().IsPolling());
  EXPECT_FALSE(sheet_.TimerTab().IsPolling());
  sheet_.SetActivePage(1);
  EXPECT_FALSE(sheet_.ClockTab().IsPolling());
  EXPECT_TRUE(sheet_.TimerTab().IsPolling());
  // Closing the pages must stop the active page's timer too, not only a change of tab.
  sheet_.CloseAllPages();
  EXPECT_FALSE(sheet_.TimerTab().IsPolling());
}

TEST_F(DomoticSheetTest, ClockDayListFollowsMonthAndYear) {
  Page_DomoticFunctions_RTC& page = sheet_.ClockTab();
  auto* days = Control<QComboBox>(page, Page_DomoticFunctions_RTC::kIdDay);
  // January comes first because it has a day 31 to select; the steps below then shorten the month.
  page.SelectComboItemByData(Page_DomoticFunctions_RTC::kIdMonth, 1);
  page.AdjustDays();
  page.SelectComboItemByData(Page_DomoticFunctions_RTC::kIdDay, 31);
  // The steps build on one another: day 31 is cut to 29 in February 2024 and to 28 in February
  // 2023. March 2023 offers 31 days again, yet the selection stays at 28, since the earlier day is
  // not remembered.
  const struct {
    int year, month, count;
    const char* selected;
  } steps[] = {{2024, 2, 29, "29"}, {2023, 2, 28, "28"}, {2023, 3, 31, "28"}};
  for (const auto& s : steps) {
    page.SelectComboItemByData(Page_DomoticFunctions_RTC::kIdYear, s.year);
    page.SelectComboItemByData(Page_DomoticFunctions_RTC::kIdMonth, s.month);
    // The selections above are made by code, so the day list is adjusted by an explicit call after
    // both month and year are set.
    page.AdjustDays();
    EXPECT_EQ(days->count(), s.count) << s.year << "/" << s.month;
    EXPECT_EQ(days->currentText().toStdString(), s.selected);
  }
}

TEST_F(DomoticSheetTest, ClockSetQueuesOneWrite) {
  // Drops the reads queued while the sheet initialised, so the list below holds only what the
  // click sent.
  Drain();
  Click(sheet_.ClockTab(), Page_DomoticFunctions_RTC::kIdSet);
  EXPECT_EQ(Drain(), (std::vector<uint16_t>{6}));
}

TEST_F(DomoticSheetTest, FestivityAddAppendsARowUntilTheTableIsFull) {
  Page_DomoticFunctions_Festivities& page = sheet_.FestivityTab();
  // The test counts from whatever rows the table starts with instead of assuming that it is empty.
  const int before = page.List()->GetRowCount();
  Click(page, Page_DomoticFunctions_Festivities::kIdAdd);
  ASSERT_EQ(page.List()->GetRowCount(), before + 1);
  // A new row is named after its position counted from 1: with no rows before, the first is
  // "Festivity1".
  EXPECT_EQ(page.List()->GetCellText(before, 0), "Festivity" + std::to_string(before + 1));
  while (page.List()->GetRowCount() < 80) Click(page, Page_DomoticFunctions_Festivities::kIdAdd);
  // Reaching 80 rows is still silent; only the next add shows the message, once, and leaves the
  // table as it was.
  EXPECT_TRUE(shown_.empty());
  Click(page, Page_DomoticFunctions_Festivities::kIdAdd);
  EXPECT_EQ(shown_, std::vector<std::string>{FestivityTable::kFullText});
  EXPECT_EQ(page.List()->GetRowCount(), 80);
}

TEST_F(DomoticSheetTest, WednesdayBoxSetsTheDayForBothChannelsOfTheTimer) {
  Page_DomoticFunctions_PCTim& page = sheet_.TimerTab();
  // The day boxes have consecutive ids from Monday, so + 2 is Wednesday.
  Control<QCheckBox>(page, Page_DomoticFunctions_PCTim::kIdMonday + 2)->click();
  // The mask 0x3F80 covers bits 7 to 13, one per day from Monday. Wednesday is bit 7 + 2 = 9, that
  // is 0x200, and comparing under the whole mask also shows that no other day was set.
  EXPECT_EQ(Flags(1, 1) & 0x3F80, 0x200u);
  EXPECT_EQ(Flags(1, 2) & 0x3F80, 0x200u);
  EXPECT_EQ(Flags(2, 1) & 0x3F80, 0u);
  // Row images work the opposite way to a check box: 0 means the day is on, 1 that it is off.
  EXPECT_EQ(page.Summary()->GetRowImage(2), 0);
  EXPECT_EQ(page.Summary()->GetRowImage(1), 1);
  EXPECT_FALSE(page.Summary()->topLevelItem(2)->icon(0).isNull());
}

// Uses real mouse events on both lists. A festivity applies to every channel of both timers, while
// a day row changes only the channels of the selected timer.
TEST_F(DomoticSheetTest, DoubleClicksOnAFestivityRowAndOnADayRow) {
  PCTimFestivity festivity;
  for (uint8_t day = 1; day <= 4; ++day) {
    festivity.day = day;
    festivity.month = 1;
    // The festivities go straight into the archive the pages share; the timer page is made active
    // afterwards and then lists them.
    sheet_.Archive().festivities.Add(festivity);
  }
  // Rows must be laid out on an exposed window before visualItemRect gives positions that can be
  // clicked.
  sheet_.show();
  sheet_.SetActivePage(1);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet_));
  QApplication::processEvents();
  Page_DomoticFunctions_PCTim& page = sheet_.TimerTab();
  ASSERT_EQ(page.FestivityList()->GetRowCount(), 4);
  // Dates are shown day first: row 3 is 4 January, "04/01".
  EXPECT_EQ(page.FestivityList()->GetCellText(3, 0), "04/01");
  // The first double click selects the festivity and the second clears it again.
  for (const bool selected : {true, false}) {
    DoubleClickRow(page.FestivityList(), 3);
    for (const auto& [timer, channel] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}}) {
      const PCTimEntry* entry = sheet_.Archive().FindEntryById(timer, channel);
      // Each festivity has one bit, numbered by its row: row 3 is bit 3, 0x8 in mask word 0.
      EXPECT_EQ(entry->programme.MaskWord(0), selected ? 0x8u : 0u) << timer << "." << channel;
    }
    EXPECT_EQ(page.FestivityList()->GetRowImage(3),
              selected ? WeekTimerPage::kFestivitySelected : WeekTimerPage::kFestivityNotSelected);
  }

  // With the timer node itself current, the double click below still reaches both of its channels.
  page.Tree()->setCurrentItem(TimerItem(2));
  DoubleClickRow(page.Summary(), 4);  // "Fri"
  EXPECT_EQ(page.Summary()->GetCellText(4, 0), "Fri");
  // Friday is the fifth day, bit 7 + 4 = 11, that is 0x800.
  EXPECT_EQ(Flags(2, 1) & 0x3F80, 0x800u);
  EXPECT_EQ(Flags(2, 2) & 0x3F80, 0x800u);
  EXPECT_EQ(Flags(1, 1) & 0x3F80, 0u);
  // The check box and the summary row must agree with the flags, whichever control made the
  // change.
  EXPECT_EQ(page.GetCheck(Page_DomoticFunctions_PCTim::kIdMonday + 4), 1);
  EXPECT_EQ(page.Summary()->GetRowImage(4), 0);
}

TEST_F(DomoticSheetTest, ReloadAsksEveryChannelAndOnlyTheLastReplyRefreshes) {
  Page_DomoticFunctions_PCTim& page = sheet_.TimerTab();
  DrainAll();
  Click(page, Page_DomoticFunctions_PCTim::kIdReload);
  const std::vector<Queued> sent = DrainAll();
  ASSERT_EQ(sent.size(), 4u);
  // Timer and channel of each expected request, in sending order: all channels of timer 1, then
  // those of timer 2.
  const uint8_t ids[4][2] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
  for (std::size_t i = 0; i < 4; ++i) {
    // The request is zero apart from the id in bytes 0 to 3, the timer in byte 4 and the channel
    // in byte 5. Comparing the whole buffer also checks its size and the zero bytes.
    domotic::Bytes expected(domotic::kWeekTimerRequestSize, 0);
    EncodeLittleEndian(sent[i].Id(), expected.data());
    expected[4] = ids[i][0];
    expected[5] = ids[i][1];
    EXPECT_EQ(sent[i].code, REQ_LIVECONTROLMSG_READ_WEEKTIMER);
    EXPECT_EQ(sent[i].sender, WeekTimerPage::kSubscriber);
    EXPECT_EQ(sent[i].bytes, expected) << i;
  }

  // Selecting the root makes the refresh visible, because a refresh moves the selection to the
  // first channel.
  page.Tree()->setCurrentItem(page.Tree()->topLevelItem(0));
  for (std::size_t i = 0; i < 4; ++i) {
    // Each reply carries the id of its own request. Timer and channel are at offsets 8 and 9, and
    // the programme starts at 8, so offset 16 is programme byte 8, checked below.
    domotic::Bytes reply = Reply(60, sent[i].Id());
    reply[8] = ids[i][0];
    reply[9] = ids[i][1];
    reply[16] = static_cast<uint8_t>(10 + i);  // Monday's set hour
    Answer(WeekTimerPage::kSubscriber, REQ_LIVECONTROLMSG_READ_WEEKTIMER + kLiveControlReplyOffset, reply);
    // Every reply is stored in the archive as it arrives, even though the controls wait for the
    // last one.
    EXPECT_EQ(sheet_.Archive().FindEntryById(ids[i][0], ids[i][1])->programme.bytes[8], 10 + i);
    const QTreeWidgetItem* current = page.Tree()->currentItem();
    // After replies 0 to 2 the root "Timers" is still current; reply 3 completes the set and the
    // page shows channel 1 of timer 1.
    EXPECT_EQ(current->text(0).toStdString(), i < 3 ? "Timers" : "Channel#1") << i;
  }
  EXPECT_EQ(page.Tree()->currentItem(), TimerItem(1)->child(0));
  // Replies 0 and 1 carried hours 10 and 11 for the two channels of timer 1, shown in columns 1
  // and 3.
  EXPECT_EQ(page.Summary()->GetCellText(0, 1), "10:00");
  EXPECT_EQ(page.Summary()->GetCellText(0, 3), "11:00");
}

TEST_F(DomoticSheetTest, OutputStatesLightTheChannelNodesAndTheCountIsClamped) {
  Page_DomoticFunctions_PCTim& page = sheet_.TimerTab();
  // One tick queues two requests. The output states are the second, so its id is the one the reply
  // must carry; draining first keeps older requests out.
  const auto tick = [&] {
    DrainAll();
    page.Tick();
    const std::vector<Queued> sent = DrainAll();
    EXPECT_EQ(sent.size(), 2u);
    return sent.back().Id();
  };
  // The reply is 268 bytes long: 8 of header, 32 records of 8 bytes up to offset 264, and the last
  // 4 from the record count onwards.
  domotic::Bytes reply = Reply(268, tick());
  // One record for timer 2, channel 1: timer in byte 0, channel in byte 1 and the output state in
  // byte 4.
  const uint8_t one[] = {2, 1, 0, 0, 1, 0, 0, 0};
  std::copy(std::begin(one), std::end(one), reply.begin() + 8);
  reply[264] = 1;
  Answer(WeekTimerPage::kSubscriber, REQ_LIVECONTROLMSG_READ_MEMORY + kLiveControlReplyOffset, reply);
  EXPECT_EQ(ChannelImage(2, 1), timer_tree::kOutputOnImage);
  EXPECT_EQ(ChannelImage(1, 1), timer_tree::kOutputOffImage);

  // A count of 255 reads the 32 records the reply holds and no further.
  reply = Reply(268, tick());
  // Fills all 32 records with timer 2, channel 1 and output off, so that only the last one,
  // changed below, can light another node.
  for (int record = 0; record < domotic::kMaxOutputRecords; ++record) {
    reply[8 + 8 * record] = 2;
    reply[9 + 8 * record] = 1;
  }
  // Record 31 starts at 8 + 8 * 31 = 256 and ends just before the count at 264. Naming channel 2
  // of timer 1 there proves that the last record is read.
  reply[8 + 8 * 31] = 1;
  reply[9 + 8 * 31] = 2;
  reply[12 + 8 * 31] = 1;
  reply[264] = 255;
  Answer(WeekTimerPage::kSubscriber, REQ_LIVECONTROLMSG_READ_MEMORY + kLiveControlReplyOffset, reply);
  // This channel was on after the first reply, so a later reply must also be able to turn a node
  // off.
  EXPECT_EQ(ChannelImage(2, 1), timer_tree::kOutputOffImage);
  EXPECT_EQ(ChannelImage(1, 2), timer_tree::kOutputOnImage);
}

TEST_F(DomoticSheetTest, TheTreeShowsItsImagesAndOpensOnADoubleClickedLabel) {
  sheet_.show();
  sheet_.SetActivePage(1);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet_));
  QApplication::processEvents();
  TimerTreeCtrl* tree = sheet_.TimerTab().Tree();
  QTreeWidgetItem* timer = TimerItem(2);
  for (QTreeWidgetItem* item : {tree->topLevelItem(0), timer, timer->child(0)})
    EXPECT_FALSE(item->icon(0).isNull()) << item->text(0).toStdString();
  // Timer nodes start open, so the first double click closes the node and the second opens it
  // again.
  ASSERT_TRUE(timer->isExpanded());
  const QRect row = tree->visualItemRect(timer);
  // The point lies past the icon, on the label, which is one of the parts that react to a double
  // click.
  const QPoint label(row.left() + tree->iconSize().width() + 12, row.center().y());
  DoubleClick(tree, label);
  EXPECT_FALSE(timer->isExpanded());
  DoubleClick(tree, label);
  EXPECT_TRUE(timer->isExpanded());
  DoubleClick(tree, QPoint(10, tree->viewport()->height() - 4));  // below the last node
  EXPECT_TRUE(timer->isExpanded());
  EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
}

TEST_F(DomoticSheetTest, SummaryHighlightsTheCurrentDayOfTheCurrentChannelOnly) {
  Page_DomoticFunctions_PCTim& page = sheet_.TimerTab();
  // Asks the list for its colours directly, so nothing has to be painted or shown.
  const auto colours = [&](int row, int column) {
    platform::Color back = 0, text = 0;
    EXPECT_EQ(page.Summary()->GetCellColors(row, column, &back, &text), 1);
    return std::pair{back, text};
  };
  const std::pair highlighted{week_summary::kHighlightBack, week_summary::kHighlightText};
  const std::pair plain{week_summary::kBack, week_summary::kText};
  // Monday is row 0. Channel 1 owns columns 1 and 2 and channel 2 columns 3 and 4; a cell stands
  // out only when both its day and its channel are current.
  EXPECT_EQ(colours(0, 1), highlighted);
  EXPECT_EQ(colours(0, 2), highlighted);
  EXPECT_EQ(colours(0, 3), plain);
  EXPECT_EQ(colours(1, 1), plain);
  page.Tree()->setCurrentItem(TimerItem(1)->child(1));
  EXPECT_EQ(colours(0, 1), plain);
  EXPECT_EQ(colours(0, 4), highlighted);
  page.Tree()->setCurrentItem(TimerItem(1));
  // A timer node has no current channel, so not even Monday's row stands out, in any of the five
  // columns.
  for (int column = 0; column < 5; ++column) EXPECT_EQ(colours(0, column), plain) << column;
  page.Tree()->setCurrentItem(page.Tree()->topLevelItem(0));
  // With the root selected there is no timer to show, and the time cells hold the placeholder
  // text.
  EXPECT_EQ(page.Summary()->GetCellText(3, 2), week_summary::kNoTime);
}

TEST_F(DomoticSheetTest, ClockRepliesTurnTheHandsAndTheDigits) {
  // At 15:00:00 the hour hand points right while the other hands point straight up, which leaves
  // the left side of the dial empty for the pixel check below.
  const uint32_t threeOClock = DateTimeToSeconds(2024, 2, 29, 15, 0, 0);
  domotic::Bytes reply(8, 0);
  // Clock replies are laid out differently from those built by Reply: the status is in byte 0 and
  // the seconds start at byte 4.
  EncodeLittleEndian(threeOClock, reply.data() + 4);
  Page_DomoticFunctions_RTC& clockPage = sheet_.ClockTab();
  Answer(ClockPage::kSubscriber, REQ_LIVECONTROLMSG_READ_RTC + kLiveControlReplyOffset, reply);
  const uint32_t shown = threeOClock;
  EXPECT_EQ(SecondsFromCalendar(clockPage.Clock()->Time()), shown);
  EXPECT_TRUE(clockPage.Clock()->IsRunning());

  // The hour hand points right; nothing points left.
  const QImage picture = clockPage.Clock()->grab().toImage();
  const int side = std::min(picture.width(), picture.height() - 20);
  const QPoint centre(picture.width() / 2, side / 2);
  // A fifth of the dial's side from the centre is close enough to fall on the hour hand: dark to
  // the right, bright at the mirrored point.
  const int reach = side / 5;
  EXPECT_LT(qGray(picture.pixel(centre + QPoint(reach, 0))), 64);
  EXPECT_GT(qGray(picture.pixel(centre - QPoint(reach, 0))), 192);

  domotic::Bytes failed(8, 0);
  // A status other than zero marks a failed read. The reply still carries a time, 1234, which must
  // not reach the clock.
  failed[0] = 255;
  EncodeLittleEndian(uint32_t{1234}, failed.data() + 4);
  Answer(ClockPage::kSubscriber, REQ_LIVECONTROLMSG_READ_RTC + kLiveControlReplyOffset, failed);
  EXPECT_EQ(SecondsFromCalendar(clockPage.Clock()->Time()), shown);

  Page_DomoticFunctions_PCTim& timerPage = sheet_.TimerTab();
  // Each page has its own subscriber and its own clock, so the timer page needs the reply sent to
  // it separately.
  Answer(WeekTimerPage::kSubscriber, REQ_LIVECONTROLMSG_READ_RTC + kLiveControlReplyOffset, reply);
  EXPECT_EQ(SecondsFromCalendar(timerPage.Clock()->Time()), shown);
  EXPECT_EQ(clock_face::DigitalText(timerPage.Clock()->Time()), "15:00:00");
}

TEST_F(DomoticSheetTest, FestivitySaveQueuesABeginAndOneRecordEachAndTheReadReplyRefills) {
  Page_DomoticFunctions_Festivities& page = sheet_.FestivityTab();
  // Replacing the table with an empty list goes past the page's buttons, so ShowRows has to bring
  // the list control into line before rows are added.
  page.Model().Table().TakeDefault(PCTimFestivityList{});
  page.ShowRows();
  for (int i = 0; i < 3; ++i) Click(page, Page_DomoticFunctions_Festivities::kIdAdd);
  DrainAll();
  Click(page, Page_DomoticFunctions_Festivities::kIdSave);
  const std::vector<Queued> sent = DrainAll();
  // Saving three festivities takes four messages: one that begins the table, then one for each
  // record.
  ASSERT_EQ(sent.size(), 4u);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    domotic::Bytes expected(domotic::kWriteFestivitiesSize, 0);
    EncodeLittleEndian(sent[i].Id(), expected.data());
    expected[4] = i == 0 ? domotic::kFestivitiesBegin : domotic::kFestivityRecord;
    // Only records carry data: the index from 0 in byte 14, the day in byte 16 and the month in
    // byte 17. Message i = 2 therefore holds index 1 and 2 January.
    if (i > 0) {
      expected[12] = 1;
      expected[14] = static_cast<uint8_t>(i - 1);
      expected[16] = static_cast<uint8_t>(i);  // 1, 2 and 3 January
      expected[17] = 1;
    }
    EXPECT_EQ(sent[i].code, REQ_LIVECONTROLMSG_WRITE_FESTIVITIES);
    EXPECT_EQ(sent[i].bytes, expected) << i;
  }

  Click(page, Page_DomoticFunctions_Festivities::kIdLoad);
  const std::vector<Queued> read = DrainAll();
  ASSERT_EQ(read.size(), 1u);
  // The read reply has to repeat the id of the request just drained.
  domotic::Bytes reply = Reply(domotic::kReadFestivitiesSize, read[0].Id());
  reply[12] = 2;
  // The entry starts at offset 16 with day 25 and month 12.
  const uint8_t records[] = {25, 12, 0, 0, 0, 5, 0, 0};
  std::copy(std::begin(records), std::end(records), reply.begin() + 16);
  Answer(FestivitiesPage::kSubscriber, REQ_LIVECONTROLMSG_READ_FESTIVITIES + kLiveControlReplyOffset, reply);
  // The reply replaces the table instead of adding to it: three rows become one.
  ASSERT_EQ(page.List()->GetRowCount(), 1);
  // The reply brings no name for the festivity, so the row shows a fixed placeholder.
  EXPECT_EQ(page.List()->GetCellText(0, 0), "?nodesc?");
  EXPECT_EQ(page.List()->GetCellText(0, 1), "25");
  EXPECT_EQ(page.List()->GetCellText(0, 2), "December");
}

// Checks the registration alone; the sheet is not run, because Run is modal and would wait for it
// to close.
TEST_F(DomoticSheetTest, RegisteredInTheDialogTable) {
  ScopedDialog scoped(kDialogClockTimers);
  RegisterDomoticDialogs();
  EXPECT_TRUE(GetDialogTable().IsRegistered(kDialogClockTimers));
}

}  // namespace
