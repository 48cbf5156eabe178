// The whole road in the main frame's real window, against the simulated controller's
// link program on loopback UDP: a copy of the counter sample opened through Open
// Workspace, its preset literal changed from 3 to 2 in the literal's property dialog
// and saved with Ctrl+S; F10 compiles with the real compiler and toolchain, connects,
// synchronises, downloads and runs, and opens the debug document; the counter's
// watch added from its block menu; the debug bar's word monitor gives two rising
// edges on the count input, the watch counts them and the coil's LED lights (the
// unedited program would need three); the reset input clears both; F8 stops,
// Disconnect and Close Workspace end the road.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/QtBitmap.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/controls/qt/MultiPurposeButton.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/mainframe/FrameCommands.h"
#include "qzstudio/mainframe/StatusBarTexts.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"
#include "qzstudio/plclink/PLCControl.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/sheeteditor/qt/SchemaAnimation.h"
#include "qzstudio/sheeteditor/qt/SchemaDebugBar.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/sheeteditor/qt/tests/AnimatedLamp.h"
#include "qzstudio/threads/LiveControlThread.h"
#include "qzstudio/threads/ProcessController.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/watches/PlcRequestLayer.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "qzstudio/watches/qt/WatchWindow.h"
#include "qzstudio/workspacepane/WorkSpaceBarWnd.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "testsupport/LinkControllerChild.h"

namespace {

using platform::testing::ImageTolerance;
using platform::testing::MatchesGolden;
using platform::testing::TestDataPath;
using qztest::PumpFor;

constexpr int kBuildMs = 120000;
constexpr int kControllerMs = 30000;
constexpr int kAddWatch = 32846;  // the block menu's "Add watch"

// The placed component of that symbol and reference, or null.
const SchemaComponent* FindComponent(SchemaEditor& sheet, const char* symbol, const char* reference) {
  uint16_t index = 0;
  for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
       item = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
    const auto* component = dynamic_cast<const SchemaComponent*>(item->object);
    if (component != nullptr && std::string(component->symbolName.GetSafeString()) == symbol &&
        std::string(component->reference.GetSafeString()) == reference)
      return component;
  }
  return nullptr;
}

// Clicks as the window system delivers them to the widget's window.
void Click(QWidget* widget, Qt::MouseButton button, QPoint at) {
  QWindow* window = widget->window()->windowHandle();
  QTest::mouseClick(window, button, {}, window->mapFromGlobal(widget->mapToGlobal(at)));
}

// A double click: a click, the pause between a person's clicks in which the window
// repaints, and a second click within the double-click time, which the window
// system turns into press, release, double click and release.
void DoubleClick(QWidget* widget, QPoint at) {
  Click(widget, Qt::LeftButton, at);
  QTest::qWait(100);
  QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
  Click(widget, Qt::LeftButton, at);
}

// The point of the view's viewport over the centre of the component.
QPoint CentreOf(SchemaEditorView& view, const SchemaComponent& component) {
  platform::Rect extent;
  component.GetExtent(extent, nullptr);
  const platform::Point d =
      view.Geometry().SheetToDevice({(extent.left + extent.right) / 2, (extent.top + extent.bottom) / 2});
  return QPoint(d.x, d.y);
}

// Whether the LED grabbed from the screen is the image: the pixels where the on and
// off images differ (the lamp itself; the rest is transparent or frame) agree with
// it within the channel tolerance, all but a few.
bool LedShows(const QImage& grabbed, const QImage& image, const QImage& other) {
  constexpr int kChannel = 40;
  int lamp = 0, differing = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == other.pixel(x, y)) continue;
      ++lamp;
      const QRgb a = grabbed.pixel(x, y), b = image.pixel(x, y);
      if (std::abs(qRed(a) - qRed(b)) > kChannel || std::abs(qGreen(a) - qGreen(b)) > kChannel ||
          std::abs(qBlue(a) - qBlue(b)) > kChannel)
        ++differing;
    }
  }
  return lamp > 0 && differing * 10 <= lamp;
}

class FrameRoadTest : public ::testing::Test, protected qztest::FrameFixture {
 protected:
  ~FrameRoadTest() override {
    StopLiveControlThread();
    PLCControl_Disconnect();
    SetPlcRequestLayer(nullptr);
    RunningProcessMask_Set(0);
  }

  // The frame widened, as a user does, so that the debug bar's word monitor is on
  // the screen, with the controller's link program as the port settings name it.
  std::unique_ptr<qztest::LinkControllerChild> ShowFrameWithController() {
    frame_->resize(1240, 900);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame_));
    frame_->ActivatePaneTab();
    auto controller =
        std::make_unique<qztest::LinkControllerChild>(PLCSIM_LINK, std::vector<std::string>{"--udp", "127.0.0.1:0"});
    if (controller->Port() == 0) return nullptr;
    UseLinkController(controller->Port());
    return controller;
  }
  SchemaEditorView& ViewOf(QZ3BaseDoc* document) const {
    return static_cast<SchemaEditorFrame*>(frame_->GetDocumentFrame(document))->GetView();
  }
  int DebugDocumentCount() const {
    int count = 0;
    for (QZ3BaseDoc* document : frame_->GetDocuments()) {
      auto* sheet = dynamic_cast<SchemaEditorDoc*>(document);
      if (sheet != nullptr && sheet->GetMode() == SchemaEditorDoc::kDebug) ++count;
    }
    return count;
  }
  // The run state the connection pane's activity string shows: 'R', 'S' or 0.
  char ShownRunState() {
    frame_->UpdateStatusPanes();
    const QRegularExpressionMatch activity =
        QRegularExpression("\\(_*([RS])_*\\)").match(frame_->StatusPane(kPaneConnection)->text());
    return activity.hasMatch() ? activity.captured(1).at(0).toLatin1() : '\0';
  }
  // Keys into the frame's window, which has the focus.
  void Keys(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
    QTest::keyClick(target, key, modifiers);
  }
  // The watch row's value column; empty without the row.
  QString WatchValue(int row) const {
    QTreeWidgetItem* item = frame_->GetWatchPane()->List()->topLevelItem(row);
    return item != nullptr ? item->text(1) : QString();
  }
  // The debug bar's word monitor: the word and the value typed in, Write clicked,
  // and the monitor's read-back of the word awaited.
  bool Write(SchemaDebugBar& bar, const char* value) {
    for (auto [edit, text] : {std::pair{&bar.WordNumber(), "0"}, std::pair{&bar.ValueToWrite(), value}}) {
      Click(edit, Qt::LeftButton, edit->rect().center());
      edit->selectAll();
      QTest::keyClicks(edit, text);
    }
    QTest::mouseClick(&bar.WriteButton(), Qt::LeftButton);
    return PumpFor(kControllerMs, [&] { return bar.ReadValue().text() == value; });
  }
  // The screen's 32 x 32 pixels under the coil's LED.
  QImage GrabLed(SchemaEditorView& view) {
    QTest::qWait(300);  // the paints reach the X server
    for (const SchemaAnimation::Item& item : SchemaAnimation::Snapshot()) {
      if ((item.flags & SchemaAnimation::kLedItem) == 0) continue;
      const platform::Point offset = SchemaAnimation::LedOffset(GetEnvironmentBlock().ani_led_pos);
      const platform::Point d = view.Geometry().SheetToDevice({item.centre.x + offset.x, item.centre.y + offset.y});
      const QPoint at = view.viewport()->mapToGlobal(QPoint(d.x, d.y));
      const int size = SchemaAnimation::kLedSize;
      return frame_->screen()
          ->grabWindow(0, at.x() - size / 2, at.y() - size / 2, size, size)
          .toImage()
          .convertToFormat(QImage::Format_RGB32);
    }
    return {};
  }
  // The block's menu opened as a user does (a click selects it, the right button
  // opens its menu): the texts of its items, greyed ones marked, and the command
  // `choose` taken when it is there and enabled.
  std::vector<std::string> BlockMenu(SchemaEditorView& view, const SchemaComponent& block, int choose) {
    std::vector<std::string> items;
    bool done = false;
    QTimer menuWatch;
    QObject::connect(&menuWatch, &QTimer::timeout, [&] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(window);
        if (done || menu == nullptr || !menu->isVisible()) continue;
        done = true;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
          if (action->isSeparator()) continue;
          items.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " (grey)"));
          if (action->data().toInt() == choose && action->isEnabled()) chosen = action;
        }
        if (chosen != nullptr) {
          Click(menu, Qt::LeftButton, menu->actionGeometry(chosen).center());
        } else {
          menu->close();
        }
      }
    });
    menuWatch.start(50);
    Click(view.viewport(), Qt::LeftButton, CentreOf(view, block));
    QTest::qWait(100);
    Click(view.viewport(), Qt::RightButton, CentreOf(view, block));
    return items;
  }
  // The watch rows' texts of a column.
  std::vector<std::string> WatchColumn(int column) const {
    std::vector<std::string> texts;
    kQC_ListCtrl* list = frame_->GetWatchPane()->List();
    for (int row = 0; row < list->topLevelItemCount(); ++row)
      texts.push_back(list->topLevelItem(row)->text(column).toStdString());
    return texts;
  }
  QImage LedImage(SchemaEditorView& view, bool on) const {
    const int index = SchemaAnimation::LedImage(GetEnvironmentBlock().ani_led_pos, true, on, false);
    return platform::ToQImage(view.GetImageList()[static_cast<std::size_t>(index)]);
  }
};

TEST_F(FrameRoadTest, TheEditedCounterRunsOnTheControllerAndLightsItsCoilAtTwo) {
  ASSERT_TRUE(initialised_);
  const std::unique_ptr<qztest::LinkControllerChild> controller = ShowFrameWithController();
  ASSERT_NE(controller, nullptr);
  // Coils are drawn with a LED on the debug diagram.
  SymbolV200* coil = GetSymbolLibrary()->GetSymbolByName("OUTPUT", nullptr);
  ASSERT_NE(coil, nullptr);
  animtest::MarkAnimatedLamp(*coil, animtest::LampAddress::kMapped);

  // 1. Open Workspace on a copy of the sample; a double click on its sheet opens it.
  const std::string workspace = CopySample("counter");
  {
    ScopedFileChooserScript chooser([&](const FileChooserRequest&) { return std::optional<std::string>(workspace); });
    frame_->FindAction(kCmdOpenWorkspace)->trigger();
  }
  WorkspaceItem* item = CMainFrame::FirstSheetItem();
  ASSERT_NE(item, nullptr);
  auto* pane = dynamic_cast<WorkSpaceBarWnd*>(frame_->FindPaneById(kWorkSpacePaneId));
  ASSERT_NE(pane, nullptr);
  WorkSpaceTreeCtrl& tree = pane->GetTree();
  QTreeWidgetItem* row = tree.ItemOf(item->treeNode);
  ASSERT_NE(row, nullptr);
  tree.scrollToItem(row);
  const QRect label = tree.visualItemRect(row);
  DoubleClick(tree.viewport(), QPoint(label.left() + tree.iconSize().width() + 12, label.center().y()));
  ASSERT_TRUE(PumpFor(5000, [&] { return item->document != nullptr; }));
  auto* document = dynamic_cast<SchemaEditorDoc*>(item->document);
  ASSERT_NE(document, nullptr);
  SchemaEditorView& view = ViewOf(document);
  ASSERT_TRUE(PumpFor(5000, [&] { return view.IsPainted(); }));

  // 2. The literal's property dialog: 2 typed over the 3, OK; Ctrl+S saves.
  const SchemaComponent* literal = FindComponent(*document->GetSheet(), "IDENT", "3");
  ASSERT_NE(literal, nullptr);
  bool typed = false;
  QTimer dialogWatch;
  QObject::connect(&dialogWatch, &QTimer::timeout, [&] {
    QLineEdit* entry = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window != frame_ && window->isVisible() && window->findChild<QLineEdit*>() != nullptr)
        entry = window->findChild<QLineEdit*>();
    }
    if (typed || entry == nullptr) return;
    Click(entry, Qt::LeftButton, entry->rect().center());
    QTest::keyClick(entry, Qt::Key_End);
    QTest::keyClick(entry, Qt::Key_Backspace);
    QTest::keyClick(entry, Qt::Key_2);
    typed = true;
    QTest::keyClick(entry, Qt::Key_Return);
  });
  dialogWatch.start(50);
  DoubleClick(view.viewport(), CentreOf(view, *literal));
  ASSERT_TRUE(typed);
  ASSERT_NE(FindComponent(*document->GetSheet(), "IDENT", "2"), nullptr);
  EXPECT_TRUE(document->IsModified());
  Keys(&view, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(PumpFor(5000, [&] { return !document->IsModified(); }));

  // 3. F10: compile, connect, synchronise, download, run; the debug document opens.
  Keys(&view, Qt::Key_F10);
  EXPECT_EQ(frame_->GetProcessController().QueuedCodes(),
            (std::vector<uint8_t>{PROCESS_COMPILE, PROCESS_CONNECT, PROCESS_SYNC, PROCESS_DOWNLOAD, PROCESS_RUN}));
  ASSERT_TRUE(PumpFor(kBuildMs, [&] { return ShownRunState() == 'R' && frame_->GetDebugDocument() != nullptr; }))
      << frame_->GetOutputPane()->BuildWindow().GetAllText() << ::testing::PrintToString(shown_);
  const std::string build = frame_->GetOutputPane()->BuildWindow().GetAllText();
  EXPECT_NE(build.find("Warnings and 0 Errors"), std::string::npos) << build;
  EXPECT_EQ(build.find("ERROR"), std::string::npos) << build;
  EXPECT_EQ(DebugDocumentCount(), 1);
  SchemaEditorDoc* debug = frame_->GetDebugDocument();
  EXPECT_EQ(debug->GetMode(), SchemaEditorDoc::kDebug);
  EXPECT_EQ(debug->GetTitle(), "Debug");
  auto* debugFrame = static_cast<SchemaEditorFrame*>(frame_->GetDocumentFrame(debug));
  SchemaDebugBar& bar = *debugFrame->GetDebugBar();
  EXPECT_EQ(bar.SheetSelector().count(), 1);
  SchemaEditorView& debugView = debugFrame->GetView();
  ASSERT_TRUE(PumpFor(kControllerMs, [] { return GetWatchInfoManager().GetAnimationManager().GetActive() == 1; }));

  // 4. "Add watch" from the counter's block menu: its row shows the count, 0.
  const SchemaComponent* counter = FindComponent(*debug->GetSheet(), "CTU", "C1");
  ASSERT_NE(counter, nullptr);
  bool chosen = false;
  int ticks = 0;
  QTimer menuWatch;
  QObject::connect(&menuWatch, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* menu = qobject_cast<QMenu*>(window);
      if (chosen || menu == nullptr || !menu->isVisible()) continue;
      for (QAction* action : menu->actions()) {
        if (action->data().toInt() != kAddWatch) continue;
        chosen = true;
        Click(menu, Qt::LeftButton, menu->actionGeometry(action).center());
      }
      if (!chosen && ++ticks > 100) menu->close();  // no hang on a menu without the command
    }
  });
  menuWatch.start(50);
  // Selected with a click, then its menu.
  Click(debugView.viewport(), Qt::LeftButton, CentreOf(debugView, *counter));
  QTest::qWait(100);
  Click(debugView.viewport(), Qt::RightButton, CentreOf(debugView, *counter));
  ASSERT_TRUE(chosen);
  menuWatch.stop();
  ASSERT_TRUE(PumpFor(kControllerMs, [&] { return WatchValue(0) == "0"; })) << WatchValue(0).toStdString();
  EXPECT_EQ(frame_->GetWatchPane()->List()->GetRowCount(), 1);

  // 5. Two rising edges on %IX0.0 count to the edited preset: the LED lights.
  struct Step {
    const char* word;
    const char* count;  // the watch row after the write; null: unchanged
  };
  for (const Step& s : {Step{"1", "1"}, Step{"0", nullptr}, Step{"1", "2"}, Step{"0", nullptr}}) {
    ASSERT_TRUE(Write(bar, s.word)) << s.word << " read " << bar.ReadValue().text().toStdString() << " word "
                                    << bar.WordNumber().text().toStdString() << " value "
                                    << bar.ValueToWrite().text().toStdString() << " watch "
                                    << WatchValue(0).toStdString();
    if (s.count != nullptr) {
      EXPECT_TRUE(PumpFor(kControllerMs, [&] { return WatchValue(0) == s.count; })) << WatchValue(0).toStdString();
    }
  }
  const QImage on = LedImage(debugView, true), off = LedImage(debugView, false);
  QImage led;
  EXPECT_TRUE(PumpFor(kControllerMs, [&] { return LedShows(led = GrabLed(debugView), on, off); }));
  EXPECT_TRUE(MatchesGolden(led, TestDataPath("road_counter_led_on.png"), ImageTolerance{24, 40}));
  // The reset input clears the count and the coil.
  ASSERT_TRUE(Write(bar, "2"));
  EXPECT_TRUE(PumpFor(kControllerMs, [&] { return WatchValue(0) == "0"; })) << WatchValue(0).toStdString();
  EXPECT_TRUE(PumpFor(kControllerMs, [&] { return LedShows(GrabLed(debugView), off, on); }));

  // 6. F8 stops; Disconnect, Close Workspace: the animation off and empty.
  Keys(&debugView, Qt::Key_F8);
  EXPECT_TRUE(PumpFor(kControllerMs, [&] { return ShownRunState() == 'S'; }));
  frame_->FindAction(kCmdDisconnect)->trigger();
  EXPECT_TRUE(
      PumpFor(kControllerMs, [] { return GetPLCStatus().GetConnectState() == 0 && !RunningProcessMask_Any(); }));
  // The watch added touched the workspace: Close Workspace asks, and is told to save.
  std::vector<std::string> asked;
  const platform::MessageHandler fixture = platform::SetMessageHandler(
      [&](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
        asked.push_back(text);
        return int{platform::kAnswerYes};
      });
  frame_->FindAction(kCmdCloseWorkspace)->trigger();
  platform::SetMessageHandler(fixture);
  EXPECT_EQ(asked, std::vector<std::string>{"Workspace was touched but not saved,\nwould you save?"});
  WatchManager& animation = GetWatchInfoManager().GetAnimationManager();
  EXPECT_EQ(animation.GetActive(), 0);
  EXPECT_EQ(animation.GetEntries().GetCount(), 0);
  EXPECT_EQ(frame_->GetDebugDocument(), nullptr);
  controller->Kill();
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

}  // namespace

namespace {

constexpr int kChangeIoStatus = 32849;

// The blinker runs on the controller: Add Watch on its timer, its coil and its
// contact on the coil's output bit gives a row each, with the timer's elapsed time
// and the bits' states; "Change I/O Status" on the enabling contact sets its input
// in the controller, and the coil's watch then blinks.
TEST_F(FrameRoadTest, TheBlinkersTimerCoilAndContactAreWatchedAndItsInputForced) {
  ASSERT_TRUE(initialised_);
  RegisterConfigurationDialogs();  // as the program does
  const std::unique_ptr<qztest::LinkControllerChild> controller = ShowFrameWithController();
  ASSERT_NE(controller, nullptr);
  ASSERT_FALSE(OpenSample("blinker").empty());
  ASSERT_EQ(frame_->ExecuteCommand(kCmdCompileDownloadRun), 1);
  ASSERT_TRUE(PumpFor(kBuildMs, [&] { return ShownRunState() == 'R' && frame_->GetDebugDocument() != nullptr; }))
      << frame_->GetOutputPane()->BuildWindow().GetAllText() << ::testing::PrintToString(shown_);
  SchemaEditorDoc* debug = frame_->GetDebugDocument();
  SchemaEditorView& view = static_cast<SchemaEditorFrame*>(frame_->GetDocumentFrame(debug))->GetView();
  ASSERT_TRUE(PumpFor(kControllerMs, [&] { return view.IsPainted(); }));

  const SchemaComponent* timer = FindComponent(*debug->GetSheet(), "TON", "T1");
  const SchemaComponent* coil = FindComponent(*debug->GetSheet(), "OUTPUT", "%QX80.0");
  const SchemaComponent* held = FindComponent(*debug->GetSheet(), "NCINPUT", "%QX80.0");
  const SchemaComponent* enable = FindComponent(*debug->GetSheet(), "INPUT", "%IX0.0");
  ASSERT_TRUE(timer && coil && held && enable);
  for (const SchemaComponent* block : {timer, coil, held}) {
    const std::vector<std::string> items = BlockMenu(view, *block, kAddWatch);
    EXPECT_NE(std::find(items.begin(), items.end(), "Add Watch"), items.end()) << ::testing::PrintToString(items);
  }
  ASSERT_TRUE(PumpFor(kControllerMs, [&] { return WatchColumn(4).size() == 3; }))
      << ::testing::PrintToString(WatchColumn(4));
  EXPECT_EQ(WatchColumn(4), (std::vector<std::string>{"TON", "OUTPUT", "NCINPUT"}));
  EXPECT_EQ(WatchColumn(6), (std::vector<std::string>{"DURATION32", "BOOL", "BOOL"}));
  // The values arrive: the timer stands at 0 and the coil is off while nothing enables it.
  ASSERT_TRUE(PumpFor(kControllerMs, [&] {
    return WatchColumn(1) == std::vector<std::string>{"0", "FALSE", "FALSE"};
  })) << ::testing::PrintToString(WatchColumn(1));

  // The enabling contact forced on through its menu: SET and Apply in its dialog, then
  // Close.
  bool applied = false, closed = false;
  QTimer dialogWatch;
  QObject::connect(&dialogWatch, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (closed || window->windowTitle() != "Change I/O Status" || !window->isVisible()) continue;
      const QList<QRadioButton*> states = window->findChildren<QRadioButton*>();
      QAbstractButton* set = states.isEmpty() ? nullptr : states.front();  // "Assert input (SET)"
      QAbstractButton *apply = nullptr, *close = nullptr;
      for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->text() == "Apply") apply = button;
        if (button->text() == "Close") close = button;
      }
      if (set == nullptr || apply == nullptr || close == nullptr) continue;
      // The buttons of the modal dialog take their clicks themselves.
      if (!applied) {
        QTest::mouseClick(set, Qt::LeftButton);
        QTest::mouseClick(apply, Qt::LeftButton);
        applied = true;
      } else {
        QTest::mouseClick(close, Qt::LeftButton);
        closed = true;
      }
    }
  });
  dialogWatch.start(50);
  const std::vector<std::string> items = BlockMenu(view, *enable, kChangeIoStatus);
  EXPECT_NE(std::find(items.begin(), items.end(), "Change I/O Status"), items.end()) << ::testing::PrintToString(items);
  ASSERT_TRUE(PumpFor(kControllerMs, [&] { return closed; }));
  dialogWatch.stop();
  // The blinker blinks: its coil goes on, and off again.
  EXPECT_TRUE(PumpFor(kControllerMs, [&] { return WatchColumn(1).size() == 3 && WatchColumn(1)[1] == "TRUE"; }))
      << ::testing::PrintToString(WatchColumn(1));
  EXPECT_TRUE(PumpFor(kControllerMs, [&] { return WatchColumn(1)[1] == "FALSE"; }));

  EXPECT_EQ(frame_->ExecuteCommand(kCmdStop), 1);
  EXPECT_TRUE(PumpFor(kControllerMs, [&] { return ShownRunState() == 'S'; }));
  // The program that Compile & Download & Run left on the controller runs again with
  // F7 and stops with F8, typed into the frame (the stop closed the debug diagram), as
  // often as the user likes.
  for (int round = 0; round < 2; ++round) {
    frame_->OnTimer();
    ASSERT_TRUE(frame_->FindAction(kCmdRun)->isEnabled()) << round;
    Keys(frame_, Qt::Key_F7);
    EXPECT_TRUE(PumpFor(kControllerMs, [&] { return ShownRunState() == 'R'; })) << round;
    Keys(frame_, Qt::Key_F8);
    EXPECT_TRUE(PumpFor(kControllerMs, [&] { return ShownRunState() == 'S'; })) << round;
  }
  EXPECT_EQ(frame_->ExecuteCommand(kCmdDisconnect), 1);
  EXPECT_TRUE(
      PumpFor(kControllerMs, [] { return GetPLCStatus().GetConnectState() == 0 && !RunningProcessMask_Any(); }));
  controller->Kill();
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

}  // namespace
