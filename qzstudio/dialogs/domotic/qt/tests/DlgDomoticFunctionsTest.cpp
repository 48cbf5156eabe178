// The clock and timer sheet offscreen: the requests its pages queue for a fake
// live-control thread (the test drains subscriber 1000), what the weekly-timer page
// shows after an edit, and the controls that follow the controller's link.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QToolButton>

#include "commons/os/dispatcher.h"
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
#include "qzstudio/dialogs/domotic/qt/DlgDomoticFunctions.h"
#include "qzstudio/dialogs/qt/tests/DialogTestSupport.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/threads/LiveControlRequests.h"

namespace {

using dialogstest::Click;
using dialogstest::Control;

class DomoticSheetTest : public ::testing::Test {
 protected:
  DomoticSheetTest() {
    SetUiLanguage(kUiLanguageEnglish);
    previous_ = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          shown_.push_back(text);
          return int{platform::kAnswerOk};
        });
    GetDispatcher().Subscribe(SUBSCRIBER_LIVECONTROL, nullptr, 100);
    GetPLCStatus().online = 1;
    sheet_.EnsureInitialised();
  }
  ~DomoticSheetTest() override {
    GetDispatcher().Unsubscribe(SUBSCRIBER_LIVECONTROL);
    GetPLCStatus().online = 0;
    platform::SetMessageHandler(previous_);
  }

  // The codes of the requests queued for the live-control thread, oldest first.
  static std::vector<uint16_t> Drain() {
    std::vector<uint16_t> codes;
    DispatcherQueue* queue = GetDispatcher().GetQueue(SUBSCRIBER_LIVECONTROL);
    std::vector<uint8_t> data(kLiveControlMaxRequest);
    uint16_t code = 0, sender = 0, length = 0;
    while (queue->Pop(&code, &sender, data.data(), &length, kLiveControlMaxRequest) == 1) codes.push_back(code);
    return codes;
  }

  platform::MessageHandler previous_;
  std::vector<std::string> shown_;
  DlgDomoticFunctions sheet_{nullptr};
};

TEST_F(DomoticSheetTest, StartsWithThreeTabsAndAsksForTheControllersTables) {
  EXPECT_EQ(sheet_.windowTitle().toStdString(), DlgDomoticFunctions::kCaption);
  ASSERT_EQ(sheet_.GetPageCount(), 3);
  EXPECT_EQ(sheet_.GetActivePageIndex(), 0);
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
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(1)->text(0).toStdString(), "Timer#2");
  EXPECT_EQ(root->child(1)->child(0)->text(0).toStdString(), "Channel#1");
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
  emit days->activated(1);
  auto* spin = Control<kQC_SpinCtrl>(page, Page_DomoticFunctions_PCTim::kIdSetHourSpin);
  for (int step = 0; step < 7; ++step) spin->UpButton()->click();
  QApplication::processEvents();
  const PCTimEntry* channel = sheet_.Archive().FindEntryById(1, 1);
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->programme.bytes[12], 7);
  EXPECT_EQ(page.Summary()->GetCellText(1, 1), "07:00");
  EXPECT_EQ(page.Summary()->GetCellText(1, 3), "00:00");
}

TEST_F(DomoticSheetTest, RootSelectedDisablesTimerAndChannelControls) {
  Page_DomoticFunctions_PCTim& page = sheet_.TimerTab();
  page.Tree()->setCurrentItem(page.Tree()->topLevelItem(0));
  for (const int id : {Page_DomoticFunctions_PCTim::kIdEnable, Page_DomoticFunctions_PCTim::kIdDay,
                       Page_DomoticFunctions_PCTim::kIdMonday, Page_DomoticFunctions_PCTim::kIdSetHour,
                       Page_DomoticFunctions_PCTim::kIdResetMinuteSpin, Page_DomoticFunctions_PCTim::kIdSummary,
                       Page_DomoticFunctions_PCTim::kIdFestivities})
    EXPECT_FALSE(page.GetControl(id)->isEnabled()) << id;
  page.Tree()->setCurrentItem(page.Tree()->topLevelItem(0)->child(1));
  EXPECT_TRUE(page.GetControl(Page_DomoticFunctions_PCTim::kIdMonday)->isEnabled());
  EXPECT_FALSE(page.GetControl(Page_DomoticFunctions_PCTim::kIdSetHour)->isEnabled());
}

TEST_F(DomoticSheetTest, LinkStateEnablesTheControllerButtons) {
  struct Case {
    Page_DomoticFunctions_Base* page;
    std::vector<int> buttons;
  };
  const Case cases[] = {
      {&sheet_.ClockTab(), {Page_DomoticFunctions_RTC::kIdSet}},
      {&sheet_.TimerTab(), {Page_DomoticFunctions_PCTim::kIdReload, Page_DomoticFunctions_PCTim::kIdSend}},
      {&sheet_.FestivityTab(),
       {Page_DomoticFunctions_Festivities::kIdLoad, Page_DomoticFunctions_Festivities::kIdSave}},
  };
  for (const Case& c : cases) {
    for (const int online : {0, 1, 0}) {
      GetPLCStatus().online = online;
      c.page->Tick();
      EXPECT_EQ(c.page->Lamp()->GetState(), online);
      for (const int id : c.buttons) EXPECT_EQ(c.page->GetControl(id)->isEnabled(), online == 1) << id;
    }
  }
}

TEST_F(DomoticSheetTest, OnlyTheActivePagePolls) {
  EXPECT_TRUE(sheet_.ClockTab().IsPolling());
  EXPECT_FALSE(sheet_.TimerTab().IsPolling());
  sheet_.SetActivePage(1);
  EXPECT_FALSE(sheet_.ClockTab().IsPolling());
  EXPECT_TRUE(sheet_.TimerTab().IsPolling());
  sheet_.CloseAllPages();
  EXPECT_FALSE(sheet_.TimerTab().IsPolling());
}

TEST_F(DomoticSheetTest, ClockDayListFollowsMonthAndYear) {
  Page_DomoticFunctions_RTC& page = sheet_.ClockTab();
  auto* days = Control<QComboBox>(page, Page_DomoticFunctions_RTC::kIdDay);
  page.SelectComboItemByData(Page_DomoticFunctions_RTC::kIdMonth, 1);
  page.AdjustDays();
  page.SelectComboItemByData(Page_DomoticFunctions_RTC::kIdDay, 31);
  const struct {
    int year, month, count;
    const char* selected;
  } steps[] = {{2024, 2, 29, "29"}, {2023, 2, 28, "28"}, {2023, 3, 31, "28"}};
  for (const auto& s : steps) {
    page.SelectComboItemByData(Page_DomoticFunctions_RTC::kIdYear, s.year);
    page.SelectComboItemByData(Page_DomoticFunctions_RTC::kIdMonth, s.month);
    page.AdjustDays();
    EXPECT_EQ(days->count(), s.count) << s.year << "/" << s.month;
    EXPECT_EQ(days->currentText().toStdString(), s.selected);
  }
}

TEST_F(DomoticSheetTest, ClockSetQueuesOneWrite) {
  Drain();
  Click(sheet_.ClockTab(), Page_DomoticFunctions_RTC::kIdSet);
  EXPECT_EQ(Drain(), (std::vector<uint16_t>{6}));
}

TEST_F(DomoticSheetTest, FestivityAddAppendsARowUntilTheTableIsFull) {
  Page_DomoticFunctions_Festivities& page = sheet_.FestivityTab();
  const int before = page.List()->GetRowCount();
  Click(page, Page_DomoticFunctions_Festivities::kIdAdd);
  ASSERT_EQ(page.List()->GetRowCount(), before + 1);
  EXPECT_EQ(page.List()->GetCellText(before, 0), "Festivity" + std::to_string(before + 1));
  while (page.List()->GetRowCount() < 80) Click(page, Page_DomoticFunctions_Festivities::kIdAdd);
  EXPECT_TRUE(shown_.empty());
  Click(page, Page_DomoticFunctions_Festivities::kIdAdd);
  EXPECT_EQ(shown_, std::vector<std::string>{FestivityTable::kFullText});
  EXPECT_EQ(page.List()->GetRowCount(), 80);
}

TEST_F(DomoticSheetTest, RegisteredInTheDialogTable) {
  ScopedDialog scoped(kDialogClockTimers);
  RegisterDomoticDialogs();
  EXPECT_TRUE(GetDialogTable().IsRegistered(kDialogClockTimers));
}

}  // namespace
