// The Watches pane: its rows, check boxes and choices from the model, the
// right-click menu through a recording runner, double clicks, the combo boxes and
// the buttons, values that arrive from a worker, and what it looks like.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <map>
#include <thread>

#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/controls/qt/MultiPurposeButton.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/watches/qt/WatchWindow.h"
#include "qzstudio/watches/tests/WatchWindowFixtures.h"

namespace {

using platform::testing::MatchesGolden;
using platform::testing::TestDataPath;

// The pane's size in the main frame's default layout, docked on the left.
constexpr QSize kDockSize(300, 420);

// Each test gets a shown window over a manager with two sections, the default one and "Pumps" with
// id 1. Fill puts its watches into the default section, so "Pumps" stays empty.
class WatchWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qztest::BuildCounterSymbol(symbol);
    // The format and the process mask are global to the test program, so they are reset before the
    // window is built; otherwise a value left by an earlier test would carry over.
    GetEnvironmentBlock().watch_win_num_fmt = 0;
    GetRunningProcessMask() = 0;
    WatchManager& watches = info.GetWatchManager();
    watches.EnsureDefaultSection();
    WatchSection pumps;
    pumps.Set(1, "Pumps", "");
    watches.AddSection(&pumps, 1);
    window = std::make_unique<WatchWindow>(nullptr, "Watches", info, host);
    window->resize(kDockSize);
    window->show();
    // The tests click at real cell positions and grab pictures, which needs a window that is on
    // the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  // The window goes first, while the info, the host and the blocks it works with still exist.
  void TearDown() override {
    window.reset();
    GetEnvironmentBlock().watch_win_num_fmt = 0;
  }

  // Adds two blocks with three watchable members each (PV is not watchable), which makes six rows:
  // 0 to 2 are Q, CV and ET of instance 5, and 3 to 5 the same of instance 6.
  void Fill() {
    for (uint16_t instance : {5, 6}) {
      blocks.push_back(qztest::PlaceBlock(symbol, instance, instance == 5 ? "%MW1000" : "%MW1001"));
      window->Model().AddComponentWatches(1, *blocks.back(), 0);
    }
  }
  // A point in viewport coordinates, four pixels inside the row's left edge; the row must exist
  // and be scrolled into view.
  QPoint RowPoint(int row) const {
    const QRect cell = window->List()->visualItemRect(window->List()->topLevelItem(row));
    return QPoint(cell.left() + 4, cell.center().y());
  }
  // Events run first, so a queued value refresh is already in the picture.
  QImage Picture() {
    QApplication::processEvents();
    return window->grab().toImage();
  }

  // The order of these members matters: they are destroyed from the last to the first, so the
  // symbol outlives the blocks pointing to it, and info and host outlive the window that refers to
  // them.
  SymbolV200 symbol;
  WatchInfoManager info;
  qztest::FakeHost host;
  std::unique_ptr<WatchWindow> window;
  std::vector<std::unique_ptr<SchemaComponent>> blocks;
};

TEST_F(WatchWindowTest, TheListShowsTheModelsRows) {
  Fill();
  kQC_ListCtrl* list = window->List();
  ASSERT_EQ(list->GetRowCount(), 6);
  EXPECT_EQ(list->GetColumnCount(), 13);
  EXPECT_EQ(list->headerItem()->text(10).toStdString(), "Sh,In,Wuc,Wid");
  EXPECT_EQ(list->columnWidth(0), 24);
  EXPECT_EQ(list->columnWidth(7), 400);
  EXPECT_EQ(list->GetCellText(4, 5), "CV");
  // Row data is the instance number times 256 plus the item number: row 4 is CV, item 2 of
  // instance 6, so 1538.
  EXPECT_EQ(list->GetRowData(4), 6 * 256 + 2);
  EXPECT_EQ(list->GetRowStateImage(4), 1) << "ticked";
  EXPECT_EQ(window->SectionCombo()->count(), 2);
  EXPECT_EQ(window->FormatCombo()->GetSelectedData(), uint32_t{WATCHFORMAT_DECIMAL});
}

// Right clicks on a row and beside the rows, and the command each menu chooses.
TEST_F(WatchWindowTest, MenuCommandsThroughTheRecordingRunner) {
  Fill();
  std::map<int, bool> enabled;
  int choose = 0;
  // Replaces the popup's own loop, which would wait for a user. It notes which commands are
  // enabled and returns the action to choose, or null if the menu has none with that number.
  window->SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
    enabled.clear();
    QAction* chosen = nullptr;
    for (QAction* action : menu.actions()) {
      if (action->isSeparator()) continue;
      enabled[action->data().toInt()] = action->isEnabled();
      if (action->data().toInt() == choose) chosen = action;
    }
    return chosen;
  });
  // The cases build on each other. Of six rows, removing row 4 leaves five and selects row 3;
  // switching row 0 keeps five; Remove beside the rows is greyed and changes nothing, although the
  // runner returns it; clearing the section leaves none.
  const struct {
    int row;  // -1: beside the rows
    int command;
    bool rowCommands;
    int rowsAfter;
    int selectedAfter;
  } cases[] = {{4, WATCHCMD_REMOVE, true, 5, 3},
               {0, WATCHCMD_ENABLE, true, 5, 0},
               {-1, WATCHCMD_REMOVE, false, 5, -1},
               {-1, WATCHCMD_CLEAR_SECTION, false, 0, -1}};
  for (const auto& c : cases) {
    choose = c.command;
    // Five pixels above the viewport's bottom edge, which is below the last row as long as the few
    // rows do not fill the list.
    const QPoint at = c.row >= 0 ? RowPoint(c.row) : QPoint(20, window->List()->viewport()->height() - 5);
    QTest::mouseClick(window->List()->viewport(), Qt::RightButton, {}, at);
    // OpenMenu posts the chosen command, so the rows change only once the event loop has run.
    QApplication::processEvents();
    EXPECT_EQ(enabled[WATCHCMD_REMOVE], c.rowCommands) << c.row << " " << c.command;
    EXPECT_EQ(enabled[WATCHCMD_ENABLE], c.rowCommands) << c.row << " " << c.command;
    EXPECT_TRUE(enabled[WATCHCMD_REMOVE_ALL]);
    EXPECT_EQ(window->List()->GetRowCount(), c.rowsAfter) << c.row << " " << c.command;
    if (c.command != WATCHCMD_ENABLE) {
      EXPECT_EQ(window->List()->GetSelectedRow(), c.selectedAfter) << c.row << " " << c.command;
    }
  }
  EXPECT_EQ(host.uploads, 0) << "the live-control thread does not run";
}

TEST_F(WatchWindowTest, WithoutTheDialogsSectionEditAndPropertiesAreGreyed) {
  host.dialogs = false;
  // The fixture's window was built while the dialogs were still available, so its Section Edit
  // button stays enabled, as the last check shows.
  WatchWindow bare(nullptr, "Watches", info, host);
  EXPECT_FALSE(bare.SectionEditButton()->isEnabled());
  Fill();
  // Starts as true, so the test also fails if the menu never opens.
  bool properties = true;
  bare.SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
    for (QAction* action : menu.actions()) {
      if (action->data().toInt() == WATCHCMD_PROPERTIES) properties = action->isEnabled();
    }
    return nullptr;
  });
  bare.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bare));
  // Fill went through the other window's model; this one has to show the section again to pick up
  // the shared watches.
  bare.Model().ShowSection(1, 0);
  const QRect cell = bare.List()->visualItemRect(bare.List()->topLevelItem(0));
  QTest::mouseClick(bare.List()->viewport(), Qt::RightButton, {}, QPoint(cell.left() + 4, cell.center().y()));
  EXPECT_FALSE(properties);
  EXPECT_TRUE(window->SectionEditButton()->isEnabled());
}

TEST_F(WatchWindowTest, SectionEditRunsTheDialogOnACopy) {
  int runs = 0;
  // The script removes "Pumps" and returns 1 to accept, where the fake's default returns 0. One
  // section is then left and the workspace is marked modified once.
  host.sectionsDialog = [&](WatchSectionList& copy) {
    ++runs;
    copy.Remove(copy.IndexOfId(1));
    return 1;
  };
  QTest::mouseClick(window->SectionEditButton(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(window->SectionCombo()->count(), 1);
  EXPECT_EQ(host.modified, 1);
}

TEST_F(WatchWindowTest, ADoubleClickSwitchesTheWatchWithoutAnUpload) {
  Fill();
  // With the mask at 0 no upload is expected anyway, so it is set for the clicks and put back at
  // once because it is global.
  GetRunningProcessMask() = 0x200;
  QTest::mouseClick(window->List()->viewport(), Qt::LeftButton, {}, RowPoint(1));
  QTest::mouseDClick(window->List()->viewport(), Qt::LeftButton, {}, RowPoint(1));
  GetRunningProcessMask() = 0;
  EXPECT_EQ(window->List()->GetRowStateImage(1), 0) << "clear";
  EXPECT_EQ(info.GetWatchManager().GetEntries().Get(1)->kind, 0);
  EXPECT_EQ(host.uploads, 0);
}

// A choice the user makes in a combo box reaches the model; "Hex" stays across
// sections.
TEST_F(WatchWindowTest, TheComboBoxesChooseTheFormatAndTheSection) {
  Fill();
  ide::kQC_ComboBox* formats = window->FormatCombo();
  formats->setCurrentIndex(3);
  // setCurrentIndex does not emit activated, which Qt keeps for choices by the user, so the test
  // emits it itself.
  emit formats->activated(3);
  QApplication::processEvents();
  EXPECT_EQ(GetEnvironmentBlock().watch_win_num_fmt, static_cast<int32_t>(WATCHFORMAT_HEX));
  ide::kQC_ComboBox* sections = window->SectionCombo();
  sections->setCurrentIndex(1);
  emit sections->activated(1);
  QApplication::processEvents();
  EXPECT_EQ(window->Model().GetShownSection(), 1);
  // "Pumps" has no watches, and the rebuild for it must select Hex again.
  EXPECT_EQ(window->List()->GetRowCount(), 0);
  EXPECT_EQ(formats->GetSelectedData(), uint32_t{WATCHFORMAT_HEX});
}

// A value handed over on a worker reaches the list only through the event loop.
TEST_F(WatchWindowTest, ValuesFromAWorkerArriveOnTheUserInterfaceThread) {
  Fill();
  std::thread worker([this] {
    // The entries are locked while a value is handed over, as the caller on a worker does.
    const auto lock = info.GetWatchManager().LockEntries();
    window->Model().SetValueText(1, "777");
  });
  worker.join();
  // The worker has finished, yet the cell still shows its placeholder because the refresh is only
  // queued.
  EXPECT_EQ(window->List()->GetCellText(1, 1), " ***** ");
  QApplication::processEvents();
  EXPECT_EQ(window->List()->GetCellText(1, 1), "777");
}

TEST_F(WatchWindowTest, EmptyAndFilledAtTheDockSize) {
  EXPECT_TRUE(MatchesGolden(Picture(), TestDataPath("watch_window_empty.png"), {24, 200}));
  Fill();
  // Only row 1 gets a value; the picture shows it because Picture runs the queued refresh before
  // grabbing.
  window->Model().SetValueText(1, "1234");
  EXPECT_TRUE(MatchesGolden(Picture(), TestDataPath("watch_window_filled.png"), {24, 200}));
}

}  // namespace
