// The frame as the program shows it on the tests' 1280 x 1024 screen: named as the
// program names itself and maximised with the default pane layout. The titles the X
// server holds for the frame and for the dialogs its keys open are their own texts,
// nothing more. No text of the toolbars, the panes' captions and tabs, the status
// bar's panes or the debug diagram's bar is cut short or covered, nor shows its '&'
// wrongly, in the default layout and beside one side pane; the debug bar's texts are
// as large as the dialogs' and its controls share one row. In the default layout the
// Watches, Library and Performance Monitor panes, each brought to the front by its
// tab, show their controls, captions and pies whole. A component's property dialog
// shows its command buttons' words in its own font, whole.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "commons/os/dispatcher.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtText.h"
#include "platform/qt/tests/ControlsUnderTheMouse.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/MnemonicsShownWrongly.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "platform/qt/tests/TextsThatDoNotFit.h"
#include "platform/qt/tests/WindowManagerWindow.h"
#include "platform/qt/tests/WindowsMade.h"
#include "qzstudio/controls/qt/CPieChartCtrl.h"
#include "qzstudio/controls/qt/MultiPurposeButton.h"
#include "qzstudio/controls/qt/ScrollingDockPane.h"
#include "qzstudio/controls/qt/WidgetGeometry.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/librarybar/qt/kQC_LibraryDockBar.h"
#include "qzstudio/mainframe/StatusBarTexts.h"
#include "qzstudio/mainframe/qt/tests/FrameWindowFixture.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/sheeteditor/WordMonitor.h"
#include "qzstudio/sheeteditor/qt/SchemaDebugBar.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/threads/qt/PerformanceMonitorPane.h"
#include "qzstudio/watches/qt/WatchWindow.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

using platform::testing::ClickControl;
using platform::testing::ControlsCutOff;
using platform::testing::FieldsThatDoNotFit;
using platform::testing::ImageTolerance;
using platform::testing::MatchesGolden;
using platform::testing::MnemonicsShownWrongly;
using platform::testing::ScreenOf;
using platform::testing::TestDataPath;
using platform::testing::TextsThatDoNotFit;
using platform::testing::VisibleRect;
using platform::testing::WindowsMade;
using platform::testing::WindowTitleShown;

// The smallest text the window shows: the dialogs' 8-point font, 11 pixels.
constexpr int kSmallestTextPixels = 11;
// A controller's link on a port of its own, as the simulated controller's is: the
// longest connection text the status bar shows.
constexpr uint16_t kLinkPort = 40123;

// The combo box's texts that do not fit, each of its entries shown in turn.
std::vector<std::string> EntriesThatDoNotFit(QComboBox& combo) {
  std::vector<std::string> faults;
  const int chosen = combo.currentIndex();
  for (int index = 0; index < combo.count(); ++index) {
    combo.setCurrentIndex(index);
    for (std::string& fault : TextsThatDoNotFit(combo)) faults.push_back(std::move(fault));
  }
  combo.setCurrentIndex(chosen);
  return faults;
}

QString Corners(const QRect& r) { return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// The items of a scroll pane's layout at or below `node` (group frames, controls,
// texts) and the captions it paints that reach past `client`.
void ItemsOutside(const LayoutNode& node, const QRect& client, const QPoint& scroll, const QFontMetrics& metrics,
                  std::vector<std::string>& faults) {
  const QRect item = ToQRect(node.rect).translated(-scroll);
  if (node.kind != 'R' && !client.contains(item))
    faults.push_back(node.name + " at " + Corners(item).toStdString() + " outside " + Corners(client).toStdString());
  const QString caption = platform::ToQString(node.caption);
  const QRect text =
      QRect(QPoint(node.captionRect.left, node.captionRect.top), metrics.size(0, caption)).translated(-scroll);
  if (node.HasCaption() && !client.contains(text))
    faults.push_back("\"" + node.caption + "\" at " + Corners(text).toStdString() + " outside " +
                     Corners(client).toStdString());
  for (const auto& row : node.rows) {
    for (const auto& child : row->items) ItemsOutside(*child, client, scroll, metrics, faults);
  }
}

// What a scroll pane leaves unseen of what it lays out: the items and captions of its
// layout outside the part of it that the window shows beside its scroll bars, and the
// discs of its pies outside what the pane shows of their charts.
std::vector<std::string> ItemsCutOff(ScrollPane& pane) {
  const QRect bars(0, 0, pane.HorizontalBar()->width(), pane.VerticalBar()->height());
  const QRect client = bars & VisibleRect(pane).translated(-pane.mapTo(pane.window(), QPoint()));
  std::vector<std::string> faults;
  ItemsOutside(*pane.GetRootNode(), client, QPoint(pane.GetScrollX(), pane.GetScrollY()),
               QFontMetrics(platform::ToQFont(pane.Layout().GetFont())), faults);
  for (QWidget* child : pane.findChildren<QWidget*>()) {
    auto* pie = dynamic_cast<CPieChartCtrl*>(child);
    if (pie == nullptr) continue;
    pie->repaint();  // a chart places its disc when it paints
    const QRect shown = ToQRect(pie->Model().PieRect()).translated(pie->mapTo(&pane, QPoint()));
    if (!(client & pie->geometry()).contains(shown))
      faults.push_back(pie->objectName().toStdString() + "'s disc at " + Corners(shown).toStdString() + " outside " +
                       Corners(client & pie->geometry()).toStdString());
  }
  return faults;
}

class FrameTextsWindowTest : public ::testing::Test, protected qztest::FrameWindowFixture {
 protected:
  FrameTextsWindowTest() { RegisterConfigurationDialogs(); }  // as the program does

  // The frame as the program shows it: maximised on the screen, active.
  void Maximise() {
    frame_->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    frame_->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
  }
  // The debug diagram of the sample's sheet, as a run on the controller opens it.
  SchemaDebugBar* OpenDebugBar() {
    WorkspaceItem* item = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
    if (item == nullptr || frame_->OpenDebugDocument(item) != 1 || frame_->GetDebugDocument() == nullptr)
      return nullptr;
    auto* debug = static_cast<SchemaEditorFrame*>(frame_->GetDocumentFrame(frame_->GetDebugDocument()));
    if (!qztest::PumpUntil([debug] { return debug->GetView().IsPainted(); })) return nullptr;
    return debug->GetDebugBar();
  }
  // Every fault of the frame's texts, and of the debug bar's fields and fonts.
  std::vector<std::string> Faults(SchemaDebugBar& bar) {
    QApplication::processEvents();
    std::vector<std::string> faults = TextsThatDoNotFit(*frame_);
    for (QWidget* part : BarsAndPanes(bar)) {
      for (std::string& fault : ControlsCutOff(*part)) faults.push_back(std::move(fault));
    }
    for (std::string& fault : FieldsThatDoNotFit(bar)) faults.push_back(std::move(fault));
    for (std::string& fault : MnemonicsShownWrongly(*frame_)) faults.push_back(std::move(fault));
    for (const QWidget* control : bar.findChildren<QWidget*>()) {
      const int pixels = QFontInfo(control->font()).pixelSize();
      if (control->isVisible() && pixels < kSmallestTextPixels)
        faults.push_back(std::string(control->metaObject()->className()) + " writes " + std::to_string(pixels) +
                         " pixels high");
    }
    if (bar.BandHeight() != SchemaDebugBar::kOneRowBand) faults.push_back("the debug bar takes two rows");
    // The Write button's word in the font it is drawn with.
    MultiPurposeButton& write = bar.WriteButton();
    if (write.fontMetrics().horizontalAdvance("Write") > write.width())
      faults.push_back("the Write button cuts its word");
    return faults;
  }
  // A side pane brought to the front as a user brings it, by a click on its tab, once
  // the screen shows it.
  bool BringToFront(const QDockWidget& pane) {
    for (QTabBar* tabs : frame_->findChildren<QTabBar*>()) {
      for (int index = 0; tabs->isVisible() && index < tabs->count(); ++index) {
        if (tabs->tabText(index) != pane.windowTitle()) continue;
        if (!ClickControl(tabs, tabs->tabRect(index).center())) return false;
        if (!qztest::PumpUntil([&pane] { return !VisibleRect(pane).isEmpty(); })) return false;
        ScreenOf(pane);
        return true;
      }
    }
    return false;
  }
  // Every fault of a side pane's texts and controls, its combo boxes showing each of
  // their entries, and of what its scroll pane lays out.
  static std::vector<std::string> PaneFaults(ScrollingDockPane& pane) {
    std::vector<std::string> faults = TextsThatDoNotFit(pane);
    for (std::string& fault : ControlsCutOff(pane)) faults.push_back(std::move(fault));
    for (std::string& fault : ItemsCutOff(*pane.Pane())) faults.push_back(std::move(fault));
    for (QComboBox* combo : pane.findChildren<QComboBox*>()) {
      for (std::string& fault : EntriesThatDoNotFit(*combo)) faults.push_back(std::move(fault));
    }
    return faults;
  }
  // The toolbars, the panes, the status bar and the debug bar.
  std::vector<QWidget*> BarsAndPanes(SchemaDebugBar& bar) const {
    std::vector<QWidget*> parts{frame_->statusBar(), &bar};
    for (QToolBar* toolbar : frame_->findChildren<QToolBar*>()) parts.push_back(toolbar);
    for (QDockWidget* pane : frame_->findChildren<QDockWidget*>()) parts.push_back(pane);
    return parts;
  }
  // A read of the word monitor, answered as the live-control thread answers it.
  static void AnswerRead(uint16_t value) {
    uint8_t reply[8] = {};
    reply[6] = static_cast<uint8_t>(value & 0xFF);
    reply[7] = static_cast<uint8_t>(value >> 8);
    GetDispatcher().Post(WordMonitor::kSubscriber, SUBSCRIBER_LIVECONTROL, WordMonitor::kReadReply, reply,
                         sizeof reply);
  }
};

TEST_F(FrameTextsWindowTest, TheFrameAndTheDialogsItsKeysOpenShowTheirOwnTitles) {
  Maximise();
  const std::string workspace = OpenSample("counter");
  ASSERT_FALSE(workspace.empty());
  ASSERT_TRUE(qztest::PumpUntil([this] { return !WindowTitleShown(*frame_).empty(); }));
  EXPECT_EQ(WindowTitleShown(*frame_), std::string(kProductName) + " - " + workspace);

  // The commands of the dialogs registered after the frame was made are enabled by its
  // next update.
  ASSERT_TRUE(qztest::PumpUntil([this] { return frame_->FindAction(kCmdPort)->isEnabled(); }));
  struct Opener {
    QKeyCombination keys;
    const char* title;
  };
  const Opener openers[] = {{Qt::CTRL | Qt::Key_F6, "Port Configuration"},
                            {Qt::SHIFT | Qt::Key_F3, "Find"},
                            {Qt::CTRL | Qt::Key_N, "New Workspace"},
                            {Qt::CTRL | Qt::ALT | Qt::Key_C, "Crash Project File Recover"}};
  for (const Opener& opener : openers) {
    std::string shown;
    {
      const WindowsMade made;
      ScopedModalScript script([&](QDialog& dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        qztest::PumpUntil([&] { return !(shown = WindowTitleShown(dialog)).empty(); });
        // One window for the window manager, put on the screen at the size it shows.
        EXPECT_EQ(made.TimesMade(dialog), 1) << opener.title;
        EXPECT_EQ(made.SizesShown(dialog), std::vector<QSize>{dialog.size()}) << opener.title;
        dialog.reject();
      });
      QTest::keyClick(frame_->windowHandle(), opener.keys.key(), opener.keys.keyboardModifiers());
    }
    EXPECT_EQ(shown, opener.title);
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame_));
  }
}

// The controller on a port of its own (the longest connection text), the debug
// diagram open: its bar in one row with every selector's entries, the widest counts
// and every form of a read value whole; a sheet chosen in its selector tells so in
// the status bar. Then the same beside the WorkSpace pane alone.
TEST_F(FrameTextsWindowTest, NoTextOfTheBarsPanesOrStatusBarIsCut) {
  Maximise();
  UseLinkController(kLinkPort);
  ASSERT_FALSE(OpenSample("counter").empty());
  SchemaDebugBar* bar = OpenDebugBar();
  ASSERT_NE(bar, nullptr);
  const auto look = [&](const char* where) {
    for (const std::string& fault : Faults(*bar)) ADD_FAILURE() << where << ": " << fault;
  };

  // A sheet chosen in the sheet selector as a person chooses it.
  ASSERT_TRUE(ClickControl(&bar->SheetSelector()));
  ASSERT_TRUE(qztest::PumpUntil([] { return QApplication::activePopupWidget() != nullptr; }));
  QTest::keyClick(bar->SheetSelector().view(), Qt::Key_Return);
  ASSERT_TRUE(
      qztest::PumpUntil([this] { return frame_->StatusPane(kPaneActivity)->text() == "Changing debug document..."; }));
  bar->ShowCycles(WordMonitor::kCyclesFlag, 0x80000000u);  // "-2147483648 Cycles"
  look("default layout");

  for (ide::kQC_ComboBox* selector : {&bar->OverlaySelector(), &bar->FormatSelector()}) {
    for (const std::string& fault : EntriesThatDoNotFit(*selector)) ADD_FAILURE() << fault;
  }
  ScrollingDockPane* const sidePanes[] = {frame_->GetWatchPane(), frame_->GetLibraryPane(),
                                          frame_->GetPerformancePane()};
  for (ScrollingDockPane* pane : sidePanes) {
    const std::string title = pane->windowTitle().toStdString();
    ASSERT_TRUE(BringToFront(*pane)) << title;
    for (const std::string& fault : PaneFaults(*pane)) ADD_FAILURE() << title << ": " << fault;
  }
  ide::kQC_ComboBox& format = bar->FormatSelector();
  const int chosen = format.currentIndex();
  for (int index = 0; index < format.count(); ++index) {
    format.setCurrentIndex(index);
    for (const uint16_t value : {uint16_t{0}, uint16_t{0x8000}, uint16_t{0xFFFF}}) {
      bar->ReadValue().clear();
      AnswerRead(value);
      ASSERT_TRUE(qztest::PumpUntil([bar] { return !bar->ReadValue().text().isEmpty(); }));
      for (std::string& fault : FieldsThatDoNotFit(*bar))
        ADD_FAILURE() << format.currentText().toStdString() << ": " << fault;
    }
  }
  format.setCurrentIndex(chosen);

  for (const int id : {kLibraryPaneId, kPerformancePaneId}) frame_->FindPaneById(id)->close();
  ASSERT_TRUE(qztest::PumpUntil([this] { return !frame_->FindPaneById(kLibraryPaneId)->isVisible(); }));
  look("beside the WorkSpace pane");
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

// The counter block of the counter sample double-clicked in the window: its property
// dialog, named by its own caption, holds every control whole, and its OK and Cancel
// write their words in the dialog's font, as the picture shows.
TEST_F(FrameTextsWindowTest, APropertyDialogsButtonsWriteInItsOwnFont) {
  Maximise();
  SchemaEditorDoc* document = OpenFirstSheet("counter");
  ASSERT_NE(document, nullptr);
  SchemaEditorView& view = ViewOf(document);
  const SchemaComponent* counter = qztest::FindComponent(*document->GetSheet(), "CTU", "C1");
  ASSERT_NE(counter, nullptr);

  bool looked = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QDialog* dialog = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* shown = qobject_cast<QDialog*>(window); shown != nullptr && shown->isVisible()) dialog = shown;
    }
    if (looked || dialog == nullptr || !QTest::qWaitForWindowExposed(dialog)) return;
    looked = true;
    EXPECT_TRUE(qztest::PumpUntil([&] { return !WindowTitleShown(*dialog).empty(); }));
    EXPECT_EQ(WindowTitleShown(*dialog), dialog->windowTitle().toStdString());
    for (const QWidget* control : dialog->findChildren<QWidget*>()) {
      const QRect whole(control->mapTo(dialog, QPoint()), control->size());
      if (control->isVisible() && VisibleRect(*control) != whole)
        ADD_FAILURE() << control->metaObject()->className() << " reaches past the dialog";
    }
    EXPECT_TRUE(MatchesGolden(ScreenOf(*dialog), TestDataPath("property_dialog_counter.png"), ImageTolerance{24, 60}));
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
  });
  watch.start(50);
  platform::Rect extent;
  counter->GetExtent(extent, nullptr);
  const platform::Point centre =
      view.Geometry().SheetToDevice({(extent.left + extent.right) / 2, (extent.top + extent.bottom) / 2});
  QWindow* window = frame_->windowHandle();
  const QPoint at = InFrame(view, centre);
  QTest::mouseClick(window, Qt::LeftButton, {}, at);
  platform::testing::Settle();
  QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
  QTest::mouseClick(window, Qt::LeftButton, {}, at);
  EXPECT_TRUE(qztest::PumpUntil([&] { return looked; }));
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

}  // namespace
