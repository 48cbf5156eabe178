// The whole road in the main frame's real window, against the simulated controller's
// link program on this machine: its loopback UDP address and port typed into the LAN
// page of Project > Port... (Ctrl+F6); a copy of the counter sample opened through Open
// Workspace, its preset literal changed from 3 to 2 in the literal's property dialog
// and saved with Ctrl+S; F10 compiles with the real compiler and toolchain, connects,
// synchronises, downloads and runs, and opens the debug document; the counter's watch
// added from its block menu; the debug bar's word monitor gives two rising edges on the
// count input, the watch counts them and the coil's LED lights (the unedited program
// would need three); the reset input clears both; F8 stops, Disconnect and Close
// Workspace end the road. The same sample runs with F10 on the link program's
// pseudo-terminal typed into the serial page. Beside it: watches that outlive the
// sheet's window and the run; F10 in a second workspace opened while online; a sheet
// opened, clicked and left through Cancel that stays clean; a property change undone
// and redone as one step; a sample of the data folder edited, built and run as the
// user's own copy, the data folder untouched; the blinker's timer row reading as its
// label and its coil row turning with its lamp; the watches of a workspace made with
// Ctrl+N or opened, which are that workspace's alone; a rung drawn from scratch whose
// contact, changed in its dialog, keeps its pins joined to its wires; a word constant
// given its value in its dialog and wired to an assignment, whose memory word reads
// that value on the controller; the simulated controller the IDE started, killed while
// the counter runs on it, its link ended with one box that says so and a new one
// started by the very next F10 or Connect; a script whose loop never ends, stopped by
// the controller's watchdog and told in the Output pane after the run's own lines, run
// again and told again, mended and run; the Performance pane's cycle rates and the
// status bar's bracket, true rates of the program's own run after F10, after F8 and F10
// and after F8 and F7; an F10 whose simulated controller is killed during the build,
// right after the link or during the download, and an F7 whose controller ends before
// the run is answered, told failed and why, the status bar agreeing with the box; an
// F10 to a LAN port where nothing listens, stopped at the connection; the user's Abort
// of a download, told once, the link left usable; F10, F9, F6 and F5 typed while F10's
// chain downloads, greyed and starting nothing, the chain running the program; Connect
// beside a sheet changed since its build, told in words, with the contact whose address
// the controller lacks drawn without a value; the sheet held while the counter runs and
// the status bar saying why, and File > Close Workspace disconnecting first; Sheet
// properties from the menu of the running sheet and of its debug diagram.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSplashScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include "commons/os/LinkControllerChild.h"
#include "commons/records/LittleEndian.h"
#include "data/SampleSheets.h"
#include "dialogmodel/kQC_PropertyDialog.h"
#include "fbdc/fbdc.h"
#include "platform/Format.h"
#include "platform/qt/QtBitmap.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/tests/ControlsUnderTheMouse.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "plclink/LinkSettings.h"
#include "plclink/tests/ForwardingLinkUi.h"
#include "propdialogs/DialogMessages.h"
#include "propdialogs/PropertyDialogWindow.h"
#include "propdialogs/kQC_PropertyDialogEngine.h"
#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptEditorFrame.h"
#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptEditorView.h"
#include "qzstudio/build/ArmBuild.h"
#include "qzstudio/controls/qt/MultiPurposeButton.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/NameEntryRules.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/dialogs/qt/DlgPorts.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/librarybar/qt/kQC_LibraryDockBar.h"
#include "qzstudio/librarybar/qt/kQShortcutBar.h"
#include "qzstudio/mainframe/StatusBarTexts.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"
#include "qzstudio/plclink/PLCControl.h"
#include "qzstudio/plclink/PLCControlLayer.h"
#include "qzstudio/plclink/qt/QtLinkUi.h"
#include "qzstudio/schemaeditor/NodeManager.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaReference.h"
#include "qzstudio/serialize/ProjectConfigurationFile.h"
#include "qzstudio/sheeteditor/qt/SchemaAnimation.h"
#include "qzstudio/sheeteditor/qt/SchemaDebugBar.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/threads/LiveControlThread.h"
#include "qzstudio/threads/ProcessController.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/threads/qt/PerformanceMonitorPane.h"
#include "qzstudio/watches/PlcRequestLayer.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "qzstudio/watches/qt/WatchWindow.h"
#include "qzstudio/workspacepane/WorkSpaceBarWnd.h"
#include "symengine/ResourcePlugItem.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/compnent/ShowFieldItem.h"
#include "symengine/kQC_Plugs.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "testsupport/ProcessGone.h"
#include "testsupport/WholeFile.h"

namespace {

using platform::testing::ClickControl;
using platform::testing::ImageTolerance;
using platform::testing::MatchesGolden;
using platform::testing::TestDataPath;
using qztest::FindComponent;
using qztest::PumpFor;

constexpr int kBuildMs = 120000;
constexpr int kControllerMs = 30000;

// Clicks as the window system delivers them to the widget's window.
void Click(QWidget* widget, Qt::MouseButton button, QPoint at) {
  QWindow* window = widget->window()->windowHandle();
  QTest::mouseClick(window, button, {}, window->mapFromGlobal(widget->mapToGlobal(at)));
}

// Keys typed into the window: the window system hands them to its focused widget.
void Type(QWidget* window, const std::string& text) {
  for (const char c : text) QTest::keyClick(window->windowHandle(), c);
}

// Keys typed into the window over what its focused field holds (Ctrl+A selects it).
void TypeOver(QWidget* window, const std::string& text) {
  QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
  Type(window, text);
}

// A double click: a click, the pause between a person's clicks in which the window
// handles it and repaints, and a second click within the double-click time, which the
// window system turns into press, release, double click and release.
void DoubleClick(QWidget* widget, QPoint at) {
  Click(widget, Qt::LeftButton, at);
  platform::testing::Settle();
  QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
  Click(widget, Qt::LeftButton, at);
}

// The point of the view's viewport over the sheet point.
QPoint ViewportPoint(SchemaEditorView& view, platform::Point at) {
  const platform::Point d = view.Geometry().SheetToDevice(at);
  return QPoint(d.x, d.y);
}

// The point of the view's viewport over the centre of the component.
QPoint CentreOf(SchemaEditorView& view, const SchemaComponent& component) {
  platform::Rect extent;
  component.GetExtent(extent, nullptr);
  return ViewportPoint(view, {(extent.left + extent.right) / 2, (extent.top + extent.bottom) / 2});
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

// While it lives, every message box is answered Yes and its text kept.
class BoxesAnsweredYes {
 public:
  explicit BoxesAnsweredYes(std::vector<std::string>& asked)
      : previous_(platform::SetMessageHandler(
            [&asked](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
              asked.push_back(text);
              return int{platform::kAnswerYes};
            })) {}
  ~BoxesAnsweredYes() { platform::SetMessageHandler(previous_); }
  BoxesAnsweredYes(const BoxesAnsweredYes&) = delete;
  BoxesAnsweredYes& operator=(const BoxesAnsweredYes&) = delete;

 private:
  platform::MessageHandler previous_;
};

// The run state the connection pane's activity string shows: 'R', 'S' or 0.
char RunStateIn(const QString& connection) {
  const QRegularExpressionMatch activity = QRegularExpression("\\(_*([RS])_*\\)").match(connection);
  return activity.hasMatch() ? activity.captured(1).at(0).toLatin1() : '\0';
}

// While it lives, the program's own message boxes show. A box that tells (its button
// OK) is kept with what the status bar's activity and connection panes showed as it
// came, its text goes to `shown` too, and OK is clicked where it shows; a question
// (Yes, No), such as whether to save before a build, is answered Yes there.
class BoxesBesideTheStatusBar : public QObject {
 public:
  struct Box {
    std::string text;
    QString activity;
    QString connection;
  };
  BoxesBesideTheStatusBar(CMainFrame& frame, std::vector<std::string>& shown)
      : frame_(frame), shown_(shown), previous_(platform::SetMessageHandler({})) {
    platform::InstallQtMessageHandler(&frame);
    connect(&poll_, &QTimer::timeout, this, [this] { Answer(); });
    poll_.start(20);
  }
  ~BoxesBesideTheStatusBar() override { platform::SetMessageHandler(previous_); }
  BoxesBesideTheStatusBar(const BoxesBesideTheStatusBar&) = delete;
  BoxesBesideTheStatusBar& operator=(const BoxesBesideTheStatusBar&) = delete;
  const std::vector<Box>& Boxes() const { return boxes_; }

 private:
  void Answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (busy_ || box == nullptr || box == last_ || !box->isVisible()) return;
    busy_ = true;
    last_ = box;
    QAbstractButton* answer = box->button(QMessageBox::Yes);
    if (answer == nullptr) {
      boxes_.push_back({box->text().toStdString(), frame_.StatusPane(kPaneActivity)->text(),
                        frame_.StatusPane(kPaneConnection)->text()});
      shown_.push_back(box->text().toStdString());
      answer = box->button(QMessageBox::Ok);
    }
    EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
    if (box->isVisible()) {
      EXPECT_TRUE(ClickControl(answer));
    }
    busy_ = false;
  }

  CMainFrame& frame_;
  std::vector<std::string>& shown_;
  platform::MessageHandler previous_;
  QTimer poll_;
  QPointer<QMessageBox> last_;
  bool busy_ = false;
  std::vector<Box> boxes_;
};

class FrameRoadTest : public ::testing::Test, protected qztest::FrameFixture {
 protected:
  ~FrameRoadTest() override { CloseWorkspaceAndGoOffline(); }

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
    return RunStateIn(frame_->StatusPane(kPaneConnection)->text());
  }
  // Project > Port... opened with its keys; `user` plays the person on the sheet in
  // its window, then OK is clicked where it is.
  void EditPorts(const std::function<void(DlgPorts&)>& user) {
    // The program registers the dialogs before its frame starts; registered here, the
    // Port command is offered at once, not from the frame's next tick.
    RegisterConfigurationDialogs();
    frame_->UpdateCommandStates();
    bool played = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      DlgPorts* sheet = nullptr;
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* ports = dynamic_cast<DlgPorts*>(window); ports != nullptr && ports->isVisible()) sheet = ports;
      }
      if (played || sheet == nullptr || !sheet->isActiveWindow()) return;
      played = true;
      user(*sheet);
      EXPECT_TRUE(ClickControl(sheet->GetControl(kIdOk)));
    });
    watch.start(50);
    Keys(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_TRUE(played);
  }
  // The sheet's tab of that page, clicked.
  static void ChooseTab(DlgPorts& sheet, int page) {
    auto* bar = sheet.findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(ClickControl(bar, bar->tabRect(page).center()));
    EXPECT_EQ(sheet.GetActivePageIndex(), page);
  }
  // Keys typed into the frame's window: the window system hands them to the window's
  // focus, and the window's shortcuts take theirs first.
  void Keys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
    QTest::keyClick(frame_->windowHandle(), key, modifiers);
  }
  // The key of `command` typed once the frame offers the command: the end of the
  // command before it (a run's, a stop's) may come after the state it shows.
  void KeysOf(uint16_t command, Qt::Key key) {
    ASSERT_TRUE(PumpFor(kControllerMs, [&] {
      frame_->UpdateCommandStates();
      return frame_->FindAction(command)->isEnabled();
    })) << command;
    Keys(key);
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
    platform::testing::Settle();
    return GrabLedNow(view);
  }
  // The same, as the screen shows it now.
  QImage GrabLedNow(SchemaEditorView& view) {
    for (const SchemaAnimation::Item& item : SchemaAnimation::Snapshot()) {
      if ((item.flags & SchemaAnimation::kLedItem) == 0 || item.component->symbolName != kQC_String("OUTPUT")) continue;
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
  // A double click on the item's node in the workspace tree; the document it opens
  // (null when none opens).
  QZ3BaseDoc* DoubleClickNode(WorkspaceItem* item) {
    auto* pane = dynamic_cast<WorkSpaceBarWnd*>(frame_->FindPaneById(kWorkSpacePaneId));
    if (item == nullptr || pane == nullptr) return nullptr;
    WorkSpaceTreeCtrl& tree = pane->GetTree();
    QTreeWidgetItem* row = tree.ItemOf(item->treeNode);
    if (row == nullptr) return nullptr;
    tree.scrollToItem(row);
    const QRect label = tree.visualItemRect(row);
    DoubleClick(tree.viewport(), QPoint(label.left() + tree.iconSize().width() + 12, label.center().y()));
    return PumpFor(5000, [&] { return item->document != nullptr; }) ? item->document : nullptr;
  }
  // A double click on the node of the workspace's first sheet; its document, painted
  // (null when it does not open).
  SchemaEditorDoc* DoubleClickSheetNode() {
    auto* document = dynamic_cast<SchemaEditorDoc*>(DoubleClickNode(ProcessTool::FirstSheetItem()));
    if (document == nullptr || !PumpFor(5000, [&] { return ViewOf(document).IsPainted(); })) return nullptr;
    return document;
  }
  // A click at the end of the script's line `line` (from 0), where a user puts the
  // caret, then `keys` typed into the editor.
  void TypeIntoScript(BasicScriptEditorView& editor, int line, const std::function<void(QWidget*)>& keys) {
    const long position = editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    const QPoint end(static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position)),
                     static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position)) +
                         editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line) / 2);
    Click(editor.viewport(), Qt::LeftButton, end + QPoint(4, 0));
    ASSERT_TRUE(PumpFor(5000, [&] { return QApplication::focusWidget() == &editor; }));
    keys(editor.window());
  }
  // How many times the Output pane tells that the controller's watchdog stopped the
  // program.
  int WatchdogStops() const {
    const std::string text = OutputText();
    int count = 0;
    for (std::size_t at = text.find(kWatchdogWords); at != std::string::npos; at = text.find(kWatchdogWords, at + 1))
      ++count;
    return count;
  }
  static constexpr const char* kWatchdogWords = "The PLC's watchdog stopped the program: one of its cycles did not end";
  // Open Workspace with the chooser on a copy of the sample, then its sheet opened
  // from its node.
  SchemaEditorDoc* OpenSampleSheet(const char* sample) { return OpenWorkspaceSheet(CopySample(sample)); }
  // Open Workspace with the chooser on that workspace file, then its sheet opened from
  // its node.
  SchemaEditorDoc* OpenWorkspaceSheet(const std::string& workspace) {
    {
      ScopedFileChooserScript chooser([&](const FileChooserRequest&) { return std::optional<std::string>(workspace); });
      frame_->FindAction(kCmdOpenWorkspace)->trigger();
    }
    return DoubleClickSheetNode();
  }
  // What the screen shows of the view's sheet rectangle (edges included, with a unit
  // round it), once the paints have reached it.
  static QImage ShownOnScreen(SchemaEditorView& view, const platform::Rect& area) {
    const platform::Point a = view.Geometry().SheetToDevice({area.left - 1, area.top - 1});
    const platform::Point b = view.Geometry().SheetToDevice({area.right + 2, area.bottom + 2});
    return platform::testing::ScreenOf(*view.viewport()).copy(QRect(QPoint(a.x, a.y), QPoint(b.x - 1, b.y - 1)));
  }
  // A double click at the point of the view; true when a property dialog came, which
  // is then closed with Escape.
  bool DoubleClickOpensAPropertyDialog(SchemaEditorView& view, QPoint at) {
    bool opened = false;
    QTimer dialogWatch;
    QObject::connect(&dialogWatch, &QTimer::timeout, [&] {
      QPointer<PropertyDialogWindow> dialog;
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* shown = qobject_cast<PropertyDialogWindow*>(window); shown != nullptr && shown->isVisible())
          dialog = shown;
      }
      if (opened || dialog == nullptr) return;
      opened = true;  // before the wait, whose events may call this again
      EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
      if (dialog != nullptr) QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    });
    dialogWatch.start(50);
    DoubleClick(view.viewport(), at);
    return opened;
  }
  // A double click on the component; in the property dialog it opens, `keys` are
  // typed into the dialog's text field. False when no dialog came.
  bool InPropertyDialog(SchemaEditorView& view, const SchemaComponent& component,
                        const std::function<void(QLineEdit*)>& keys) {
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
      typed = true;
      keys(entry);
    });
    dialogWatch.start(50);
    DoubleClick(view.viewport(), CentreOf(view, component));
    return typed;
  }
  // A double click on the component; in the property dialog it opens, the field of
  // the parameter clicked where it is, `keys` typed into the dialog's window and its
  // OK button clicked. False when no dialog came.
  bool TypeIntoField(SchemaEditorView& view, const SchemaComponent& component, const char* parameter,
                     const std::string& keys) {
    bool typed = false;
    const DialogControlList& controls = component.GetData()->GetSymbol()->GetPropertyDialog()->GetControls();
    QTimer dialogWatch;
    QObject::connect(&dialogWatch, &QTimer::timeout, [&] {
      PropertyDialogWindow* dialog = nullptr;
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* shown = qobject_cast<PropertyDialogWindow*>(window); shown != nullptr && shown->isVisible())
          dialog = shown;
      }
      if (typed || dialog == nullptr) return;
      typed = true;
      kQC_PropertyDialogEngine& engine = *dialog->Engine();
      const int index = engine.LocateControl(parameter);
      QWidget* field = index >= 0 ? engine.GetEntry(index)->window.data() : nullptr;
      QWidget* ok = nullptr;
      for (int i = 0; i < controls.GetCount(); ++i) {
        if (controls.Get(i)->GetWinData().commandValue == PDCMD_OK)
          ok = engine.WindowOfHandle(
              static_cast<uint32_t>(reinterpret_cast<uintptr_t>(controls.Get(i)->GetWindowHandle())));
      }
      if (field == nullptr || ok == nullptr) {
        ADD_FAILURE() << "no field " << parameter << " or no OK button";
        return QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
      }
      Click(field, Qt::LeftButton, field->rect().center());
      Type(dialog, keys);
      Click(ok, Qt::LeftButton, ok->rect().center());
    });
    dialogWatch.start(50);
    DoubleClick(view.viewport(), CentreOf(view, component));
    return typed;
  }
  // The counter's preset literal, 3, double-clicked: 2 typed over the 3 in its
  // property dialog and OK. False when there was no literal or no dialog.
  bool TypeTwoOverThePreset(SchemaEditorView& view, SchemaEditor& sheet) {
    const SchemaComponent* literal = FindComponent(sheet, "IDENT", "3");
    return literal != nullptr && InPropertyDialog(view, *literal, [](QLineEdit* entry) {
             QTest::keyClick(entry, Qt::Key_End);
             QTest::keyClick(entry, Qt::Key_Backspace);
             QTest::keyClick(entry, Qt::Key_2);
             QTest::keyClick(entry, Qt::Key_Return);
           });
  }
  // The block's menu opened as a user does (a click selects it, the right button
  // opens its menu), at its centre.
  std::vector<std::string> BlockMenu(SchemaEditorView& view, const SchemaComponent& block, int choose,
                                     bool* chosen = nullptr) {
    return MenuAt(view, CentreOf(view, block), choose, chosen);
  }
  // The menu of what lies at the point of the view's viewport, opened as a user does:
  // a click there selects it, the right button there opens its menu. The texts of its
  // items, greyed ones marked (none when no menu opened), and the command `choose`
  // taken when it is there and enabled (`chosen` tells whether it was).
  std::vector<std::string> MenuAt(SchemaEditorView& view, QPoint at, int choose, bool* chosen = nullptr) {
    std::vector<std::string> items;
    bool done = false;
    QTimer menuWatch;
    QObject::connect(&menuWatch, &QTimer::timeout, [&] {
      // The menu found first, then taken: the command it runs may free other windows.
      QMenu* menu = nullptr;
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* shown = qobject_cast<QMenu*>(window); shown != nullptr && shown->isVisible()) menu = shown;
      }
      if (done || menu == nullptr) return;
      done = true;
      QAction* taken = nullptr;
      for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        items.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " (grey)"));
        if (action->data().toInt() == choose && action->isEnabled()) taken = action;
      }
      if (chosen != nullptr) *chosen = taken != nullptr;
      if (taken != nullptr) {
        Click(menu, Qt::LeftButton, menu->actionGeometry(taken).center());
      } else {
        menu->close();
      }
    });
    menuWatch.start(50);
    Click(view.viewport(), Qt::LeftButton, at);
    platform::testing::Settle();
    Click(view.viewport(), Qt::RightButton, at);
    return items;
  }
  // The component's reference label.
  static const SchemaReference& LabelOf(SchemaEditor& sheet, const SchemaComponent& component) {
    return *static_cast<const SchemaReference*>(
        sheet.FindGroupMember(component.GetDatabaseIndex(), SchemaReference::kOrderWord));
  }
  // Where a user right-clicks a value block's box: on its reference label, at the
  // label's middle, and in its lower part, three quarters down the box below it.
  static std::vector<std::pair<const char*, platform::Point>> ValueBoxPoints(SchemaEditor& sheet,
                                                                             const SchemaComponent& block) {
    platform::Rect label;
    LabelOf(sheet, block).GetExtent(label, nullptr);
    const platform::Rect box = block.GetDrawnArea();
    const int32_t middle = (label.left + label.right) / 2;
    return {{"label", {middle, (label.top + label.bottom) / 2}},
            {"lower part", {middle, box.top + (box.bottom - box.top) * 3 / 4}}};
  }
  // The texts of the items of a menu, greyed or not.
  static std::vector<std::string> Texts(std::vector<std::string> items) {
    for (std::string& item : items) item = item.substr(0, item.find(" (grey)"));
    return items;
  }
  // The point of the view's viewport on the ink of the star that the label of a block
  // without a reference draws below and right of its anchor, two pixels off the
  // star's middle, as the screen shows it; none when no ink is there.
  static std::optional<QPoint> OnTheStar(SchemaEditorView& view, const SchemaReference& label,
                                         const SchemaComponent& block) {
    const QImage screen = platform::testing::ScreenOf(*view.viewport());
    const platform::Point anchor = label.PickPoint(0);
    const QPoint from = ViewportPoint(view, anchor);
    const QPoint to = ViewportPoint(view, {anchor.x + 12, block.GetDrawnArea().top}) - QPoint(0, 1);
    // The star's grey ink, not the frame's blue nor the outline's navy.
    const auto dark = [&screen](QPoint p) {
      const QRgb c = screen.rect().contains(p) ? screen.pixel(p) : qRgb(255, 255, 255);
      return qMax(qMax(qRed(c), qGreen(c)), qBlue(c)) < 0xC0 && std::abs(qRed(c) - qBlue(c)) < 0x30;
    };
    // A stroke of the star, not a lone dot of the grid.
    const auto ink = [&dark](QPoint p) {
      int around = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) around += (dx != 0 || dy != 0) && dark(p + QPoint(dx, dy)) ? 1 : 0;
      }
      return dark(p) && around > 0;
    };
    QRect drawn;
    for (int y = from.y(); y <= to.y(); ++y) {
      for (int x = from.x(); x <= to.x(); ++x) {
        if (ink({x, y})) drawn |= QRect(x, y, 1, 1);
      }
    }
    if (drawn.isEmpty()) return std::nullopt;
    const QPoint middle = drawn.center();
    for (const QPoint off : {QPoint(2, 0), QPoint(-2, 0), QPoint(0, 2), QPoint(0, -2), QPoint(2, 2), QPoint(-2, 2),
                             QPoint(2, -2), QPoint(-2, -2)}) {
      if (ink(middle + off)) return middle + off;
    }
    return std::nullopt;
  }
  // The primary objects of the selection, a component taken through its label
  // included (a component with its label counting once).
  static std::vector<uint16_t> SelectedPrimaries(SchemaEditor& sheet) {
    std::vector<uint16_t> primaries;
    for (int p = 0; p < sheet.GetSelectionCount(); ++p) {
      const uint16_t index = sheet.GetSelectionObjectIndex(p);
      if (sheet.IsPrimary(index)) primaries.push_back(index);
    }
    return primaries;
  }
  // The items of every component's menu.
  static inline const std::vector<std::string> kComponentMenu = {
      "Copy",         "Delete",          "Properties",        "Add Watch",
      "Remove Watch", "Change I/O Type", "Change I/O Status", "Change Value"};
  // The component's menu with the command chosen; false when it did not offer it.
  bool ChooseInComponentMenu(SchemaEditorView& view, const SchemaComponent& component, int command) {
    bool chosen = false;
    BlockMenu(view, component, command, &chosen);
    return chosen;
  }
  // The watch rows' texts of a column.
  std::vector<std::string> WatchColumn(int column) const {
    std::vector<std::string> texts;
    kQC_ListCtrl* list = frame_->GetWatchPane()->List();
    for (int row = 0; row < list->topLevelItemCount(); ++row)
      texts.push_back(list->topLevelItem(row)->text(column).toStdString());
    return texts;
  }
  // The close button of the document's tab in the document area, clicked.
  void CloseByItsTab(QZ3BaseDoc* document) {
    auto* area = frame_->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    auto* tabs = area->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(tabs, nullptr);
    const int index = static_cast<int>(area->subWindowList().indexOf(frame_->GetDocumentFrame(document)));
    ASSERT_GE(index, 0);
    QWidget* close = tabs->tabButton(index, QTabBar::RightSide);
    ASSERT_NE(close, nullptr);
    Click(close, Qt::LeftButton, close->rect().center());
  }
  // The frame widened, as a user does, so that the debug bar's word monitor is on
  // the screen; the link program's loopback address and port typed into the LAN page
  // of the port settings as a person does.
  void ShowOnline(const LinkControllerChild& controller) {
    ASSERT_NE(controller.Port(), 0) << controller.FirstLine();
    ShowOnLan(controller.Port());
  }
  // The same with the loopback address and that UDP port.
  void ShowOnLan(uint16_t port) {
    frame_->resize(1240, 900);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
    frame_->ActivatePaneTab();
    InstallPLCControlLayer();
    EditPorts([&](DlgPorts& sheet) {
      ChooseTab(sheet, kLanPageIndex);
      kQC_PropertyPage& lan = *sheet.GetPage(kLanPageIndex);
      EXPECT_TRUE(ClickControl(lan.GetControl(DlgPorts_Page_Lan::kIdUseLan)));
      EXPECT_TRUE(ClickControl(lan.GetControl(DlgPorts_Page_Lan::kIdAddress)));
      TypeOver(&sheet, "127.0.0.1");
      EXPECT_TRUE(ClickControl(lan.GetControl(DlgPorts_Page_Lan::kIdPort)));
      TypeOver(&sheet, std::to_string(port));
    });
  }
  // F8 stops the program, Disconnect ends the link.
  void StopAndDisconnect() {
    KeysOf(kCmdStop, Qt::Key_F8);
    EXPECT_TRUE(PumpFor(kControllerMs, [&] { return ShownRunState() == 'S'; }));
    frame_->FindAction(kCmdDisconnect)->trigger();
    EXPECT_TRUE(
        PumpFor(kControllerMs, [] { return GetPLCStatus().GetConnectState() == 0 && !RunningProcessMask_Any(); }));
  }
  // F10, then the run on the controller with the debug document.
  bool CompileDownloadRun() {
    Keys(Qt::Key_F10);
    return PumpFor(kBuildMs, [&] { return ShownRunState() == 'R' && frame_->GetDebugDocument() != nullptr; });
  }
  int WatchRows() const { return frame_->GetWatchPane()->List()->GetRowCount(); }
  // Once the Output pane holds the line `told` and, after it, the status bar's activity
  // pane says "Ready" (the frame's ticks show both; awaited), whether the frame offers
  // every one of the commands.
  bool OffersAtReady(const std::string& told, std::initializer_list<uint16_t> commands) {
    const QLabel& activity = *frame_->StatusPane(kPaneActivity);
    const auto shown = [&] { return OutputText().find(told + "\n") != std::string::npos; };
    if (!PumpFor(kControllerMs, shown) || !PumpFor(kControllerMs, [&] { return activity.text() == "Ready"; }))
      return false;
    return std::all_of(commands.begin(), commands.end(),
                       [this](uint16_t id) { return frame_->FindAction(id)->isEnabled(); });
  }
  // As the box showed, the status bar's activity pane said `told` and its connection
  // pane showed the controller stopped.
  static void ExpectStoppedBeside(const BoxesBesideTheStatusBar::Box& box, const std::string& told) {
    EXPECT_EQ(box.activity.toStdString(), told);
    EXPECT_EQ(RunStateIn(box.connection), 'S') << box.connection.toStdString();
  }
  // The ended controller at that loopback UDP port named neither in the connection pane
  // as the box showed it nor in the connection pane now.
  void ExpectAddressGone(const BoxesBesideTheStatusBar::Box& box, int port) const {
    const QString address = QString("127.0.0.1:%1 ").arg(port);
    EXPECT_FALSE(box.connection.contains(address)) << box.connection.toStdString();
    EXPECT_FALSE(frame_->StatusPane(kPaneConnection)->text().contains(address));
  }
  // The link's window "Communicating with PLC" while it shows, else null.
  static QDialog* LinkWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(window);
      if (dialog != nullptr && dialog->isVisible() && dialog->windowTitle() == "Communicating with PLC") return dialog;
    }
    return nullptr;
  }
  // The status line of the link's window.
  static QString LinkStatus(const QDialog& window) {
    const auto* status = window.findChild<QLabel*>(QString::number(QtLinkUi::kIdStatus));
    return status != nullptr ? status->text() : QString();
  }
  // The objects of the sheet that are alive now.
  static int LiveObjects(SchemaEditor& sheet) {
    int count = 0;
    uint16_t index = 0;
    for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
         item = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime))
      ++count;
    return count;
  }
  // The command chosen as a person does: a click on its menu's title in the menu bar,
  // then one on its item in the menu that drops down. False when it is not there.
  bool ChooseFromMenuBar(const QString& title, uint16_t command) {
    QMenuBar* bar = frame_->menuBar();
    QMenu* menu = nullptr;
    for (QAction* entry : bar->actions()) {
      if (entry->text() == title) menu = entry->menu();
    }
    QAction* item = frame_->FindAction(command);
    if (menu == nullptr || item == nullptr || !menu->actions().contains(item)) return false;
    Click(bar, Qt::LeftButton, bar->actionGeometry(menu->menuAction()).center());
    if (!PumpFor(5000, [&] { return menu->isVisible(); })) return false;
    Click(menu, Qt::LeftButton, menu->actionGeometry(item).center());
    return true;
  }
  // Whether the frame's splash window has gone (the user starts then), awaited.
  static bool SplashGone() {
    return PumpFor(10000, [] {
      const QWidgetList windows = QApplication::topLevelWidgets();
      return std::none_of(windows.begin(), windows.end(),
                          [](QWidget* w) { return qobject_cast<QSplashScreen*>(w) != nullptr && w->isVisible(); });
    });
  }
  // The point of the frame's window over the sheet point of the view.
  QPoint WindowPoint(SchemaEditorView& view, platform::Point at) const {
    const platform::Point d = view.Geometry().SheetToDevice(at);
    return frame_->windowHandle()->mapFromGlobal(view.viewport()->mapToGlobal(QPoint(d.x, d.y)));
  }
  // The toolbar button of the command, clicked; false when no toolbar shows it.
  bool ToolbarClick(int command) {
    QAction* action = frame_->FindAction(command);
    for (QToolBar* bar : frame_->findChildren<QToolBar*>()) {
      if (QWidget* button = bar->widgetForAction(action); button != nullptr && button->isVisible())
        return Click(button, Qt::LeftButton, button->rect().center()), true;
    }
    return false;
  }
  // The component the place tool holds put down by a click on the sheet at `at`, then
  // the pointer tool taken from the toolbar.
  void PlaceAt(SchemaEditorView& view, platform::Point at) {
    ASSERT_TRUE(PumpFor(5000, [&view] { return view.GetSheetTool() == SchemaEditorView::kPlaceComponent; }));
    QWindow* window = frame_->windowHandle();
    QTest::mouseMove(window, WindowPoint(view, at) - QPoint(6, 3));
    QTest::mouseMove(window, WindowPoint(view, at));
    QTest::mouseClick(window, Qt::LeftButton, {}, WindowPoint(view, at));
    ASSERT_TRUE(ToolbarClick(kCmdPointer));
  }
  // The symbol's cell of the Library pane clicked (the pane scrolled to it with its
  // arrow), then a click on the sheet at `at`.
  void PlaceFromLibrary(SchemaEditorView& view, const char* symbol, platform::Point at) {
    kQC_LibraryDockBar& pane = *frame_->GetLibraryPane();
    pane.raise();
    kQShortcutBar& bar = pane.Bar();
    ASSERT_TRUE(PumpFor(5000, [&bar] { return bar.isVisible() && bar.Model().IsLaidOut(); }));
    auto* scroll = bar.findChild<QScrollBar*>();
    ASSERT_NE(scroll, nullptr);
    std::optional<platform::Rect> cell;
    for (int step = 0; step < 100; ++step) {
      cell = bar.Model().CellRect(bar.Model().FindItem(symbol));
      if (cell && cell->bottom <= bar.height()) break;
      Click(scroll, Qt::LeftButton, QPoint(scroll->width() / 2, scroll->height() - scroll->width() / 2));
    }
    ASSERT_TRUE(cell.has_value()) << symbol;
    Click(&bar, Qt::LeftButton, QPoint(cell->left + 4, cell->top + 4));
    PlaceAt(view, at);
  }
  // Wires drawn with the wire tool from the toolbar, each dragged from its first sheet
  // point to its second; then the pointer tool.
  void DrawWires(SchemaEditorView& view, std::initializer_list<std::pair<platform::Point, platform::Point>> wires) {
    ASSERT_TRUE(ToolbarClick(kCmdPlaceWire));
    QWindow* window = frame_->windowHandle();
    for (const auto& [from, to] : wires) {
      QTest::mouseMove(window, WindowPoint(view, from));
      QTest::mousePress(window, Qt::LeftButton, {}, WindowPoint(view, from));
      QTest::mouseMove(window, WindowPoint(view, {(from.x + to.x) / 2, from.y}));
      QTest::mouseMove(window, WindowPoint(view, to));
      QTest::mouseRelease(window, Qt::LeftButton, {}, WindowPoint(view, to));
    }
    ASSERT_TRUE(ToolbarClick(kCmdPointer));
  }
  // The sheet point of the component's pin.
  static platform::Point PinPoint(const SchemaComponent& component, const char* name) {
    const kQC_Plugs* plug =
        GetSymbolLibrary()->GetNetPlugBySymbolNameAndPlugName(component.symbolName.GetSafeString(), name);
    const platform::Point origin = component.PickPoint(0);
    return plug != nullptr ? platform::Point{origin.x + plug->record.x, origin.y + plug->record.y} : origin;
  }
  // The start-stop sample's sheet leaves this row free.
  static constexpr int32_t kFreeRow = 240;
  // The counter sample's sheet leaves this point free, below its blocks.
  static constexpr platform::Point kCounterFreePoint{200, 232};
  // The scaling sample's sheet leaves this row free, in sight in the frame as it starts.
  static constexpr int32_t kScalingFreeRow = 120;
  // The placed component of the symbol whose origin lies on the row (the copy a
  // dialog's change made of it included), or null.
  static const SchemaComponent* OnRow(SchemaEditor& sheet, const char* symbol, int32_t y) {
    const SchemaComponent* found = nullptr;
    for (const SchemaComponent* c : qztest::ComponentsOf(sheet)) {
      if (std::string(c->symbolName.GetSafeString()) == symbol && c->PickPoint(0).y == y) found = c;
    }
    return found;
  }
  QImage LedImage(SchemaEditorView& view, bool on) const {
    const int index = SchemaAnimation::LedImage(GetEnvironmentBlock().ani_led_pos, true, on, false);
    return platform::ToQImage(view.GetImageList()[static_cast<std::size_t>(index)]);
  }
};

TEST_F(FrameRoadTest, TheEditedCounterRunsOnTheControllerAndLightsItsCoilAtTwo) {
  ASSERT_TRUE(initialised_);
  LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0"});
  ASSERT_NO_FATAL_FAILURE(ShowOnline(controller));
  const CommSection& comm = GetIDEConfiguration().comm;
  EXPECT_EQ(comm.portType, plclink::kPortUdp);
  EXPECT_EQ(comm.lanAddress, 0x7F000001u);
  EXPECT_EQ(comm.lanPort, controller.Port());
  frame_->UpdateStatusPanes();
  EXPECT_TRUE(frame_->StatusPane(kPaneConnection)
                  ->text()
                  .startsWith(QString("ETH: IP 127.0.0.1:%1 - TNL").arg(controller.Port())))
      << frame_->StatusPane(kPaneConnection)->text().toStdString();

  // 1. Open Workspace on a copy of the sample; a double click on its sheet opens it.
  SchemaEditorDoc* document = OpenSampleSheet("counter");
  ASSERT_NE(document, nullptr);
  SchemaEditorView& view = ViewOf(document);

  // 2. The literal's property dialog: 2 typed over the 3, OK; Ctrl+S saves.
  ASSERT_TRUE(TypeTwoOverThePreset(view, *document->GetSheet()));
  ASSERT_NE(FindComponent(*document->GetSheet(), "IDENT", "2"), nullptr);
  EXPECT_TRUE(document->IsModified());
  Keys(Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(PumpFor(5000, [&] { return !document->IsModified(); }));

  // 3. F10: compile, connect, synchronise, download, run; the debug document opens.
  Keys(Qt::Key_F10);
  EXPECT_EQ(frame_->Process().GetProcessController().QueuedCodes(),
            (std::vector<uint8_t>{PROCESS_COMPILE, PROCESS_CONNECT, PROCESS_SYNC, PROCESS_DOWNLOAD, PROCESS_RUN}));
  ASSERT_TRUE(PumpFor(kBuildMs, [&] { return ShownRunState() == 'R' && frame_->GetDebugDocument() != nullptr; }))
      << OutputText() << ::testing::PrintToString(shown_);
  const std::string build = OutputText();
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
  ASSERT_TRUE(ChooseInComponentMenu(debugView, *counter, kCmdAddWatch));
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
  StopAndDisconnect();
  // The watch added touched the workspace: Close Workspace asks, and is told to save.
  std::vector<std::string> asked;
  {
    const BoxesAnsweredYes answers(asked);
    frame_->FindAction(kCmdCloseWorkspace)->trigger();
  }
  EXPECT_EQ(asked, std::vector<std::string>{"Workspace was touched but not saved,\nwould you save?"});
  WatchManager& animation = GetWatchInfoManager().GetAnimationManager();
  EXPECT_EQ(animation.GetActive(), 0);
  EXPECT_EQ(animation.GetEntries().GetCount(), 0);
  EXPECT_EQ(frame_->GetDebugDocument(), nullptr);
  controller.Kill();
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

// The scaling sample's script given a FOR loop whose counter is set back inside it,
// typed into its editor: F10 builds it and runs it, and its cycle never ends. The
// controller's watchdog stops it, the Output pane says so in plain words and the
// connection pane shows the controller stopped. Run (F7) starts it again, and it is
// stopped and told again; the loop's setting back made a comment in the editor, F10
// downloads the mended program, which runs on until F8 stops it.
TEST_F(FrameRoadTest, AScriptLoopThatNeverEndsIsStoppedByTheControllersWatchdogAndToldInPlainWords) {
  ASSERT_TRUE(initialised_);
  // Its watchdog cuts a cycle off after a tenth of the controller's count of
  // instructions: soon, however slowly a busy machine emulates them.
  LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0", "--max-instructions", "2000000"});
  ASSERT_NO_FATAL_FAILURE(ShowOnline(controller));
  ASSERT_NE(OpenSampleSheet("scaling"), nullptr);
  WorkspaceItem* scriptItem = GetWorkspaceManager().GetItemByType(WSITEM_SCRIPT);
  auto* script = dynamic_cast<BasicScriptEditorDoc*>(DoubleClickNode(scriptItem));
  ASSERT_NE(script, nullptr);
  BasicScriptEditorView& editor = static_cast<BasicScriptEditorFrame*>(frame_->GetDocumentFrame(script))->GetView();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  ASSERT_EQ(editor.text(2).toStdString(), "sub Script(x as Word) as Word\n");
  // Behind the sub's first line: a loop whose counter the loop sets back.
  ASSERT_NO_FATAL_FAILURE(TypeIntoScript(editor, 2, [](QWidget* window) {
    for (const char* line : {"dim i as Integer", "for i = 1 to 10", "i = 1", "next i"}) {
      QTest::keyClick(window->windowHandle(), Qt::Key_Return);
      Type(window, line);
    }
  }));
  ASSERT_EQ(editor.text(5).toStdString(), "i = 1\n") << editor.text().toStdString();
  QTest::keyClick(editor.window()->windowHandle(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(PumpFor(5000, [&] { return !script->IsModified(); }));

  // Each stop is told after the lines of the run it stops: the last thing to read.
  const auto toldLast = [&](int runs) {
    const std::string text = OutputText();
    int told = 0;
    for (std::size_t at = text.find("Run ok..."); at != std::string::npos; at = text.find("Run ok...", at + 1)) ++told;
    EXPECT_EQ(told, runs) << text;
    EXPECT_GT(text.rfind(kWatchdogWords), text.rfind("Run ok...")) << text;
  };
  Keys(Qt::Key_F10);
  ASSERT_TRUE(PumpFor(kBuildMs, [&] { return WatchdogStops() == 1; }))
      << OutputText() << ::testing::PrintToString(shown_);
  toldLast(1);
  EXPECT_TRUE(PumpFor(kControllerMs, [&] { return ShownRunState() == 'S'; }));
  const int32_t polls = GetPLCStatus().polls.load();
  EXPECT_TRUE(PumpFor(kControllerMs, [&] { return GetPLCStatus().polls.load() > polls + 3; }));
  EXPECT_EQ(WatchdogStops(), 1) << "told once";
  frame_->UpdateCommandStates();
  EXPECT_TRUE(frame_->FindAction(kCmdRun)->isEnabled());
  EXPECT_FALSE(frame_->FindAction(kCmdStop)->isEnabled());

  // Run starts it again: stopped again, told again, after the Run's own line.
  KeysOf(kCmdRun, Qt::Key_F7);
  EXPECT_TRUE(PumpFor(kControllerMs, [&] { return WatchdogStops() == 2; }))
      << OutputText() << ::testing::PrintToString(shown_);
  toldLast(2);
  EXPECT_TRUE(PumpFor(kControllerMs, [&] { return ShownRunState() == 'S'; }));
  const int32_t pollsAfterRun = GetPLCStatus().polls.load();
  EXPECT_TRUE(PumpFor(kControllerMs, [&] { return GetPLCStatus().polls.load() > pollsAfterRun + 3; }));
  EXPECT_EQ(WatchdogStops(), 2) << "told once";

  // The setting back made a comment: F10 replaces the program, whose cycles end.
  ASSERT_EQ(DoubleClickNode(scriptItem), script) << "brought to the front";
  ASSERT_TRUE(PumpFor(5000, [&] { return editor.isVisible(); }));
  ASSERT_NO_FATAL_FAILURE(TypeIntoScript(editor, 5, [](QWidget* window) {
    QTest::keyClick(window->windowHandle(), Qt::Key_Home);
    Type(window, "' ");
  }));
  ASSERT_EQ(editor.text(5).toStdString(), "' i = 1\n") << editor.text().toStdString();
  QTest::keyClick(editor.window()->windowHandle(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(PumpFor(5000, [&] { return !script->IsModified(); }));
  ASSERT_TRUE(CompileDownloadRun()) << OutputText();
  const int32_t cycles = GetPLCStatus().GetCycleCounter(0);
  EXPECT_TRUE(PumpFor(kControllerMs, [&] { return GetPLCStatus().GetCycleCounter(0) > cycles + 300; }));
  EXPECT_EQ(ShownRunState(), 'R');
  EXPECT_EQ(WatchdogStops(), 2) << "none more\n" << OutputText();
  StopAndDisconnect();
  controller.Kill();
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

// A watch added from a block's menu stays while its sheet's window is closed with
// the tab's button and opened again, and through F10 and F8: closing a sheet frees
// its components, and that leaves the watches where the project keeps them.
TEST_F(FrameRoadTest, WatchesStayWhenTheSheetClosesAndTheProgramRunsAndStops) {
  LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0"});
  ASSERT_NO_FATAL_FAILURE(ShowOnline(controller));

  SchemaEditorDoc* document = OpenSampleSheet("counter");
  ASSERT_NE(document, nullptr);
  const SchemaComponent* counter = FindComponent(*document->GetSheet(), "CTU", "C1");
  ASSERT_NE(counter, nullptr);
  ASSERT_TRUE(ChooseInComponentMenu(ViewOf(document), *counter, kCmdAddWatch));
  const int rows = WatchRows();
  ASSERT_GT(rows, 0);
  const uint32_t section = GetWatchInfoManager().GetWatchManager().GetEntries().Get(0)->sectionMask;

  CloseByItsTab(document);
  WorkspaceItem* item = ProcessTool::FirstSheetItem();
  ASSERT_TRUE(PumpFor(5000, [&] { return item->document == nullptr; }));
  EXPECT_EQ(WatchRows(), rows) << "closed";
  SchemaEditorDoc* reopened = DoubleClickSheetNode();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(WatchRows(), rows) << "opened again";

  // The watch touched the workspace: F10 asks to save first, and is told to.
  std::vector<std::string> asked;
  bool ran = false;
  {
    const BoxesAnsweredYes answers(asked);
    ran = CompileDownloadRun();
  }
  ASSERT_TRUE(ran) << OutputText() << ::testing::PrintToString(asked);
  EXPECT_EQ(asked.size(), 1u) << ::testing::PrintToString(asked);
  EXPECT_EQ(WatchRows(), rows) << "running";
  EXPECT_TRUE(PumpFor(kControllerMs, [&] { return WatchValue(0) == "0"; })) << WatchValue(0).toStdString();
  StopAndDisconnect();
  EXPECT_EQ(WatchRows(), rows) << "stopped";
  const WatchEntryList& entries = GetWatchInfoManager().GetWatchManager().GetEntries();
  ASSERT_EQ(entries.GetCount(), rows);
  for (int i = 0; i < entries.GetCount(); ++i) EXPECT_EQ(entries.Get(i)->sectionMask, section) << i;
  controller.Kill();
}

// Online with the counter running, Open Workspace on the blinker, its sheet opened
// from its node and F10: the blinker is built, downloaded and run, and its sheet is
// the debug document. The first workspace's debug document went with it.
TEST_F(FrameRoadTest, F10InAWorkspaceOpenedWhileOnlineRunsThatWorkspace) {
  LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0"});
  ASSERT_NO_FATAL_FAILURE(ShowOnline(controller));

  SchemaEditorDoc* counter = OpenSampleSheet("counter");
  ASSERT_NE(counter, nullptr);
  ASSERT_TRUE(CompileDownloadRun()) << OutputText();

  SchemaEditorDoc* blinker = OpenSampleSheet("blinker");
  ASSERT_NE(blinker, nullptr);
  EXPECT_EQ(DebugDocumentCount(), 0) << "the debug document closed with its workspace";
  ASSERT_TRUE(CompileDownloadRun()) << OutputText();
  EXPECT_EQ(DebugDocumentCount(), 1);
  EXPECT_NE(FindComponent(*frame_->GetDebugDocument()->GetSheet(), "TON", "T1"), nullptr);
  EXPECT_EQ(FindComponent(*frame_->GetDebugDocument()->GetSheet(), "CTU", "C1"), nullptr);
  const std::string build = OutputText();
  EXPECT_NE(build.find("Warnings and 0 Errors"), std::string::npos) << build;
  StopAndDisconnect();
  controller.Kill();
}

// A user's copy of the counter sample as an older save stored it (its right rail at X
// 640, the sheet drawing it at 888) with a literal's OUT at 640 wired to an assignment
// right of it, and a literal wired to an assignment right of the drawn rail: opened
// from its node, F10 runs both, as the word monitor reads them.
TEST_F(FrameRoadTest, WhatTheOldRailXAndTheRightOfTheRailHoldRunsAsDrawn) {
  LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0"});
  ASSERT_NO_FATAL_FAILURE(ShowOnline(controller));
  const std::string workspace = CopySample("counter");
  SampleSheet drawing = *SampleSheets::Find("counter");
  const auto store = [&drawing](const char* value, const char* word, int32_t x, int32_t assignX, int32_t y) {
    drawing.parts.push_back({"IDENT", value, x, y});
    drawing.parts.push_back({"ASSIGN", word, assignX, y});
    const int assign = static_cast<int>(drawing.parts.size()) - 1;
    drawing.wires.push_back({assign - 1, "OUT", assign, "IN", 0});
  };
  store("104", "%MW24", 592, 720, 264);
  store("7", "%MW130", 896, 960, 320);
  const std::string file = std::filesystem::path(workspace).replace_extension("dfb").string();
  ASSERT_TRUE(SampleSheets::Write(drawing, *GetSymbolLibrary(), file));
  qztest::Bytes bytes = qztest::ReadFileBytes(file);
  bytes.at(68) = 640 & 0xFF;
  bytes.at(69) = 640 >> 8;
  qztest::WriteFileBytes(file, bytes);

  SchemaEditorDoc* document = OpenWorkspaceSheet(workspace);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->GetSheet()->GetNodeManager().GetRightRail(), 888) << "the rail the sheet draws";
  ASSERT_TRUE(CompileDownloadRun()) << OutputText();
  auto* debugFrame = static_cast<SchemaEditorFrame*>(frame_->GetDocumentFrame(frame_->GetDebugDocument()));
  SchemaDebugBar& bar = *debugFrame->GetDebugBar();
  for (const auto& [word, value] : {std::pair{"24", "104"}, std::pair{"130", "7"}}) {
    Click(&bar.WordNumber(), Qt::LeftButton, bar.WordNumber().rect().center());
    bar.WordNumber().selectAll();
    QTest::keyClicks(&bar.WordNumber(), word);
    EXPECT_TRUE(PumpFor(kControllerMs, [&bar, value = value] { return bar.ReadValue().text() == value; }))
        << "word " << word << " reads " << bar.ReadValue().text().toStdString();
  }
  StopAndDisconnect();
  controller.Kill();
}

// A sheet opened from its node, clicked, its literal's dialog opened and cancelled
// with Escape, saved with Ctrl+S and closed with its tab's button, then the
// workspace closed: no change was made, so nothing is marked modified, the file
// keeps its bytes and nothing asks to save.
TEST_F(FrameRoadTest, ASheetOpenedAndLeftWithoutAChangeStaysClean) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  frame_->ActivatePaneTab();
  SchemaEditorDoc* document = OpenSampleSheet("counter");
  ASSERT_NE(document, nullptr);
  const std::string file = ProcessTool::FirstSheetItem()->filePath;
  const std::string bytes = qztest::ReadWholeFile(file);
  EXPECT_FALSE(document->IsModified()) << "opened";
  EXPECT_EQ(GetWorkspaceManager().IsModified(), 0) << "opened";
  SchemaEditorView& view = ViewOf(document);
  const SchemaComponent* counter = FindComponent(*document->GetSheet(), "CTU", "C1");
  ASSERT_NE(counter, nullptr);
  Click(view.viewport(), Qt::LeftButton, CentreOf(view, *counter));
  EXPECT_FALSE(document->IsModified()) << "a click only selects";
  const SchemaComponent* literal = FindComponent(*document->GetSheet(), "IDENT", "3");
  ASSERT_NE(literal, nullptr);
  ASSERT_TRUE(InPropertyDialog(view, *literal, [](QLineEdit* entry) {
    QTest::keyClick(entry, Qt::Key_Backspace);
    QTest::keyClick(entry, Qt::Key_Escape);
  }));
  EXPECT_NE(FindComponent(*document->GetSheet(), "IDENT", "3"), nullptr);
  EXPECT_FALSE(document->IsModified()) << "cancelled";
  Keys(Qt::Key_S, Qt::ControlModifier);
  platform::testing::Settle();
  EXPECT_TRUE(qztest::ReadWholeFile(file) == bytes) << "the file was written again";

  std::vector<std::string> asked;
  {
    const BoxesAnsweredYes answers(asked);
    CloseByItsTab(document);
    EXPECT_TRUE(PumpFor(5000, [] { return ProcessTool::FirstSheetItem()->document == nullptr; }));
    frame_->FindAction(kCmdCloseWorkspace)->trigger();
  }
  EXPECT_TRUE(asked.empty()) << ::testing::PrintToString(asked);
  EXPECT_TRUE(qztest::ReadWholeFile(file) == bytes) << "the file was written again";
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

// The value blocks of the samples, their boxes framing their labels (the blinker's
// duration literals, the scaling sample's read of a variable and its assignment),
// double-clicked where the boxes are drawn, at their middle and at their upper right
// corner: each double click opens the block's property dialog.
TEST_F(FrameRoadTest, AValueBlockDoubleClickedAnywhereOnItsBoxOpensItsDialog) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  frame_->ActivatePaneTab();
  const std::set<std::string> valueBlocks = {"IDENT32", "READVAR", "ASSIGN"};
  int tried = 0;
  for (const char* sample : {"blinker", "scaling"}) {
    SchemaEditorDoc* document = OpenSampleSheet(sample);
    ASSERT_NE(document, nullptr) << sample;
    SchemaEditorView& view = ViewOf(document);
    for (const SchemaComponent* block : qztest::ComponentsOf(*document->GetSheet())) {
      const std::string symbol = block->symbolName.GetSafeString();
      if (valueBlocks.count(symbol) == 0) continue;
      // The box as drawn, without the square of the pin at its side.
      const platform::Rect box = block->GetDrawnArea().Inflated(-2);
      const std::pair<const char*, platform::Point> points[] = {
          {"middle", {(box.left + box.right) / 2, (box.top + box.bottom) / 2}},
          {"upper right", {box.right - 2, box.top + 2}}};
      for (const auto& [where, point] : points) {
        ++tried;
        EXPECT_TRUE(DoubleClickOpensAPropertyDialog(view, ViewportPoint(view, point)))
            << sample << ": " << symbol << " " << block->reference.GetSafeString() << " at its " << where;
      }
    }
  }
  EXPECT_EQ(tried, 8);
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

// A counter and a latch put on the scaling sample's free row from the Library pane
// have no reference yet: each label draws a star. The star answers the pointer over
// its ink, as a label answers over its text: a click two pixels off the star's middle
// selects its block alone, and a double click there opens the block's property dialog.
TEST_F(FrameRoadTest, TheStarOfABlockWithoutAReferenceAnswersAClickAndADoubleClickOnItsInk) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  ASSERT_TRUE(SplashGone());
  SchemaEditorDoc* document = OpenSampleSheet("scaling");
  ASSERT_NE(document, nullptr);
  SchemaEditor& sheet = *document->GetSheet();
  SchemaEditorView& view = ViewOf(document);
  const std::pair<const char*, platform::Point> blocks[] = {{"CTU", {48, kScalingFreeRow}},
                                                            {"RS", {200, kScalingFreeRow}}};
  for (const auto& [symbol, at] : blocks) ASSERT_NO_FATAL_FAILURE(PlaceFromLibrary(view, symbol, at));
  for (const auto& [symbol, at] : blocks) {
    const SchemaComponent* block = OnRow(sheet, symbol, kScalingFreeRow);
    ASSERT_NE(block, nullptr) << symbol;
    const SchemaReference& label = LabelOf(sheet, *block);
    EXPECT_STREQ(label.GetText(), "") << symbol;
    Keys(Qt::Key_Escape);  // nothing selected
    const std::optional<QPoint> star = OnTheStar(view, label, *block);
    ASSERT_TRUE(star.has_value()) << symbol;
    Click(view.viewport(), Qt::LeftButton, *star);
    EXPECT_EQ(SelectedPrimaries(sheet), std::vector<uint16_t>{block->GetDatabaseIndex()}) << symbol;
    Keys(Qt::Key_Escape);
    EXPECT_TRUE(DoubleClickOpensAPropertyDialog(view, *star)) << symbol;
  }
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

// The value blocks of the scaling sample (its read of a variable and its assignment)
// and a word constant put beside them with its keys, each clicked and right-clicked
// where the box is drawn, on its reference label and in its lower part: each time the
// block's own component menu opens, as on every other block, with Change Value
// greyed while no program runs.
TEST_F(FrameRoadTest, AValueBlockRightClickedAnywhereOnItsBoxOpensItsComponentMenu) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  ASSERT_TRUE(SplashGone());
  SchemaEditorDoc* document = OpenSampleSheet("scaling");
  ASSERT_NE(document, nullptr);
  SchemaEditor& sheet = *document->GetSheet();
  SchemaEditorView& view = ViewOf(document);
  // The sheet clicked under the blocks, where the constant goes, so that it takes the keys.
  const platform::Point free{48, kScalingFreeRow};
  QTest::mouseClick(frame_->windowHandle(), Qt::LeftButton, {}, WindowPoint(view, free));
  ASSERT_TRUE(PumpFor(5000, [&] { return view.isAncestorOf(QApplication::focusWidget()) || view.hasFocus(); }));
  Keys(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_NO_FATAL_FAILURE(PlaceAt(view, free));
  for (const char* symbol : {"READVAR", "ASSIGN", "CONST"}) {
    const SchemaComponent* block = FindComponent(sheet, symbol, nullptr);
    ASSERT_NE(block, nullptr) << symbol;
    for (const auto& [where, point] : ValueBoxPoints(sheet, *block)) {
      const std::vector<std::string> items = MenuAt(view, ViewportPoint(view, point), 0);
      EXPECT_EQ(Texts(items), kComponentMenu)
          << symbol << " at its " << where << ": " << ::testing::PrintToString(items);
      EXPECT_THAT(items, ::testing::Contains("Change Value (grey)")) << symbol << " at its " << where;
    }
  }
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

// The same on the scaling sample's debug diagram while it runs on the simulated
// controller: a click on the box selects the block there too, and the right button
// on the label and in the box's lower part opens its component menu. Change Value is
// offered for the read of the variable, a variable reader, and greyed for the
// assignment, which writes its variable.
TEST_F(FrameRoadTest, OnTheRunningDebugDiagramAValueBlockRightClickedOnItsBoxOpensItsComponentMenu) {
  ASSERT_TRUE(initialised_);
  LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0"});
  ASSERT_NO_FATAL_FAILURE(ShowOnline(controller));
  ASSERT_TRUE(SplashGone());
  ASSERT_NE(OpenSampleSheet("scaling"), nullptr);
  ASSERT_TRUE(CompileDownloadRun()) << OutputText() << ::testing::PrintToString(shown_);
  SchemaEditorDoc* debug = frame_->GetDebugDocument();
  SchemaEditorView& view = ViewOf(debug);
  ASSERT_TRUE(PumpFor(kControllerMs, [&] { return view.IsPainted(); }));
  const std::pair<const char*, const char*> blocks[] = {{"READVAR", "Change Value"}, {"ASSIGN", "Change Value (grey)"}};
  for (const auto& [symbol, changeValue] : blocks) {
    const SchemaComponent* block = FindComponent(*debug->GetSheet(), symbol, nullptr);
    ASSERT_NE(block, nullptr) << symbol;
    for (const auto& [where, point] : ValueBoxPoints(*debug->GetSheet(), *block)) {
      const std::vector<std::string> items = MenuAt(view, ViewportPoint(view, point), 0);
      EXPECT_EQ(Texts(items), kComponentMenu)
          << symbol << " at its " << where << ": " << ::testing::PrintToString(items);
      EXPECT_THAT(items, ::testing::Contains(changeValue)) << symbol << " at its " << where;
    }
  }
  StopAndDisconnect();
  controller.Kill();
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

// A sample opened from the data folder is the user's own copy: Ctrl+O's chooser starts
// in his samples folder and is answered with the sample of the data folder; the
// window names his copy, whose sheet, opened from its node, is edited and saved with
// Ctrl+S; F10 builds, downloads and runs it, F8 stops it, and Disconnect and Close
// Workspace are chosen from their menus. To the end nothing below the data folder
// changed (no file added or gone, none written), and the user's copy holds the edit
// and the build's output.
TEST_F(FrameRoadTest, ASampleOpenedFromTheDataFolderIsEditedBuiltAndRunAsTheUsersCopy) {
  const auto before = qztest::FilesBelow(data_);
  LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0"});
  ASSERT_NO_FATAL_FAILURE(ShowOnline(controller));
  const std::string copy = folder_.path() + "documents/qzstudio/samples/counter/";
  std::vector<std::string> startedIn;
  {
    ScopedFileChooserScript chooser([&](const FileChooserRequest& request) {
      startedIn.push_back(request.folder);
      return std::optional<std::string>(data_ + "samples/counter/counter.qzw");
    });
    Keys(Qt::Key_O, Qt::ControlModifier);
  }
  EXPECT_EQ(startedIn, std::vector<std::string>{folder_.path() + "documents/qzstudio/samples/"});
  EXPECT_EQ(frame_->windowTitle().toStdString(), "Tarvex - " + copy + "counter.qzw");
  SchemaEditorDoc* document = DoubleClickSheetNode();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(ProcessTool::FirstSheetItem()->filePath, copy + "counter.dfb");
  ASSERT_TRUE(TypeTwoOverThePreset(ViewOf(document), *document->GetSheet()));
  Keys(Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(PumpFor(5000, [&] { return !document->IsModified(); }));

  std::vector<std::string> asked;
  {
    const BoxesAnsweredYes answers(asked);
    const bool ran = CompileDownloadRun();
    EXPECT_TRUE(ran) << OutputText() << ::testing::PrintToString(asked);
    if (ran) {
      KeysOf(kCmdStop, Qt::Key_F8);
      EXPECT_TRUE(PumpFor(kControllerMs, [&] { return ShownRunState() == 'S'; }));
    }
    EXPECT_TRUE(ChooseFromMenuBar("&Online", kCmdDisconnect));
    EXPECT_TRUE(
        PumpFor(kControllerMs, [] { return GetPLCStatus().GetConnectState() == 0 && !RunningProcessMask_Any(); }));
    EXPECT_TRUE(ChooseFromMenuBar("&File", kCmdCloseWorkspace));
  }
  EXPECT_TRUE(frame_->GetDocuments().empty() || PumpFor(5000, [&] { return frame_->GetDocuments().empty(); }));
  controller.Kill();

  EXPECT_EQ(qztest::FilesBelow(data_), before);
  SchemaEditor saved;
  saved.SetLibrary(GetSymbolLibrary());
  SheetFileSize size;
  EXPECT_EQ(WorkspaceManager::ReadSheetFile(saved, (copy + "counter.dfb").c_str(), size), 1);
  EXPECT_NE(FindComponent(saved, "IDENT", "2"), nullptr);
  EXPECT_EQ(FindComponent(saved, "IDENT", "3"), nullptr);
  for (const char* output : {"Out/counter.hex", "link.cmd", "prjinfar.xml"})
    EXPECT_TRUE(std::filesystem::is_regular_file(copy + output)) << output;
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

// The literal's value changed in its property dialog is one step: Ctrl+Z shows the
// literal as it was (one literal, one label), Ctrl+Y the change again.
TEST_F(FrameRoadTest, APropertyChangeIsOneStepOfUndoAndRedo) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  frame_->ActivatePaneTab();
  SchemaEditorDoc* document = OpenSampleSheet("counter");
  ASSERT_NE(document, nullptr);
  SchemaEditor& sheet = *document->GetSheet();
  SchemaEditorView& view = ViewOf(document);
  const int objects = LiveObjects(sheet);
  ASSERT_TRUE(TypeTwoOverThePreset(view, sheet));
  const struct {
    Qt::Key key;  // Qt::Key_unknown: the dialog's change itself
    const char* shown;
    const char* gone;
  } steps[] = {{Qt::Key_unknown, "2", "3"}, {Qt::Key_Z, "3", "2"}, {Qt::Key_Y, "2", "3"}, {Qt::Key_Z, "3", "2"}};
  for (const auto& step : steps) {
    if (step.key != Qt::Key_unknown) Keys(step.key, Qt::ControlModifier);
    SCOPED_TRACE(step.shown);
    EXPECT_NE(FindComponent(sheet, "IDENT", step.shown), nullptr);
    EXPECT_EQ(FindComponent(sheet, "IDENT", step.gone), nullptr);
    EXPECT_EQ(LiveObjects(sheet), objects) << "one literal and one label";
    EXPECT_TRUE(document->IsModified());
  }
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

// The link program's pseudo-terminal typed into the serial page's port field: F10
// builds, downloads and runs the sample over it, F8 stops it.
TEST_F(FrameRoadTest, TheCounterRunsOverThePseudoTerminalTypedIntoTheSerialPage) {
  // The frame tells its initialisation once a process (the first test of this program
  // saw it), which brings the WorkSpace pane to the front: done here as it does.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  frame_->ActivatePaneTab();
  InstallPLCControlLayer();
  LinkControllerChild controller(PLCSIM_LINK, {"--pty"});
  const std::string line = controller.FirstLine();
  ASSERT_EQ(line.rfind("pty: /dev/", 0), 0u) << line;
  const std::string device = line.substr(5);
  EditPorts([&](DlgPorts& sheet) {
    ChooseTab(sheet, kSerialPageIndex);
    kQC_PropertyPage& serial = *sheet.GetPage(kSerialPageIndex);
    EXPECT_EQ(serial.GetCheck(DlgPorts_Page_CommPort::kIdUseSerial), 1);
    // The field, left of the list's arrow.
    QWidget* port = serial.GetControl(DlgPorts_Page_CommPort::kIdPort);
    EXPECT_TRUE(ClickControl(port, QPoint(20, port->height() / 2)));
    TypeOver(&sheet, device);
  });
  EXPECT_EQ(GetIDEConfiguration().comm.portType, plclink::kPortSerial);
  EXPECT_EQ(std::string(GetIDEConfiguration().comm.serialDevice.GetSafeString()), device);
  frame_->UpdateStatusPanes();
  EXPECT_TRUE(frame_->StatusPane(kPaneConnection)->text().startsWith(QString::fromStdString(device + ": 38400 N81")))
      << frame_->StatusPane(kPaneConnection)->text().toStdString();

  ASSERT_NE(OpenSampleSheet("counter"), nullptr);
  Keys(Qt::Key_F10);
  ASSERT_TRUE(PumpFor(kBuildMs, [&] { return ShownRunState() == 'R' && frame_->GetDebugDocument() != nullptr; }))
      << OutputText() << ::testing::PrintToString(shown_);
  EXPECT_TRUE(PumpFor(kControllerMs, [] { return GetWatchInfoManager().GetAnimationManager().GetActive() == 1; }));
  StopAndDisconnect();
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

// The blinker runs on the controller: Add Watch on its timer, its coil and its
// contact on the coil's output bit gives a row each, with the timer's elapsed time
// and the bits' states; "Change I/O Status" on the enabling contact sets its input
// in the controller, and the coil's watch then blinks.
TEST_F(FrameRoadTest, TheBlinkersTimerCoilAndContactAreWatchedAndItsInputForced) {
  ASSERT_TRUE(initialised_);
  LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0"});
  ASSERT_NO_FATAL_FAILURE(ShowOnline(controller));
  ASSERT_FALSE(OpenSample("blinker").empty());
  ASSERT_EQ(frame_->ExecuteCommand(kCmdCompileDownloadRun), 1);
  ASSERT_TRUE(PumpFor(kBuildMs, [&] { return ShownRunState() == 'R' && frame_->GetDebugDocument() != nullptr; }))
      << OutputText() << ::testing::PrintToString(shown_);
  SchemaEditorDoc* debug = frame_->GetDebugDocument();
  SchemaEditorView& view = ViewOf(debug);
  ASSERT_TRUE(PumpFor(kControllerMs, [&] { return view.IsPainted(); }));

  const SchemaComponent* timer = FindComponent(*debug->GetSheet(), "TON", "T1");
  const SchemaComponent* coil = FindComponent(*debug->GetSheet(), "OUTPUT", "%QX80.0");
  const SchemaComponent* held = FindComponent(*debug->GetSheet(), "NCINPUT", "%QX80.0");
  const SchemaComponent* enable = FindComponent(*debug->GetSheet(), "INPUT", "%IX0.0");
  ASSERT_TRUE(timer && coil && held && enable);
  for (const SchemaComponent* block : {timer, coil, held}) {
    const std::vector<std::string> items = BlockMenu(view, *block, kCmdAddWatch);
    EXPECT_NE(std::find(items.begin(), items.end(), "Add Watch"), items.end()) << ::testing::PrintToString(items);
  }
  ASSERT_TRUE(PumpFor(kControllerMs, [&] { return WatchColumn(4).size() == 3; }))
      << ::testing::PrintToString(WatchColumn(4));
  EXPECT_EQ(WatchColumn(4), (std::vector<std::string>{"TON", "OUTPUT", "NCINPUT"}));
  EXPECT_EQ(WatchColumn(6), (std::vector<std::string>{"DURATION32", "BOOL", "BOOL"}));
  // The values arrive: the timer stands at 0 and the coil is off while nothing enables it.
  ASSERT_TRUE(PumpFor(kControllerMs, [&] {
    return WatchColumn(1) == std::vector<std::string>{"T#0MS", "FALSE", "FALSE"};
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
  const std::vector<std::string> items = BlockMenu(view, *enable, kCmdChangeIoStatus);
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
    KeysOf(kCmdRun, Qt::Key_F7);
    EXPECT_TRUE(PumpFor(kControllerMs, [&] { return ShownRunState() == 'R'; })) << round;
    KeysOf(kCmdStop, Qt::Key_F8);
    EXPECT_TRUE(PumpFor(kControllerMs, [&] { return ShownRunState() == 'S'; })) << round;
  }
  EXPECT_EQ(frame_->ExecuteCommand(kCmdDisconnect), 1);
  EXPECT_TRUE(
      PumpFor(kControllerMs, [] { return GetPLCStatus().GetConnectState() == 0 && !RunningProcessMask_Any(); }));
  controller.Kill();
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

// A rung drawn from scratch as a user draws it: a contact and a coil picked in the
// Library pane and put on the sheet with clicks, wired from the rail to the contact
// and from the contact to the coil with the wire tool of the toolbar; the contact
// double-clicked and given its address in its property dialog. The contact that the
// dialog's change made has its own pins, joined to the wires and drawn connected
// (the node square in the "Node OK" colour), as the coil's pin is; dragged a grid
// step off the wires its pins and the wires' ends are drawn unconnected, and back
// on them connected again.
TEST_F(FrameRoadTest, AWiredContactStaysConnectedAfterItsPropertyDialog) {
  frame_->setGeometry(0, 0, 1280, 1024);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  frame_->ActivatePaneTab();
  ASSERT_TRUE(SplashGone());
  SchemaEditorDoc* document = OpenSampleSheet("start_stop");
  ASSERT_NE(document, nullptr);
  SchemaEditor& sheet = *document->GetSheet();
  SchemaEditorView& view = ViewOf(document);
  QWindow* window = frame_->windowHandle();
  const auto device = [&](platform::Point sheetPoint) { return WindowPoint(view, sheetPoint); };
  const auto onRungAt = [&](const char* symbol, int32_t y) { return OnRow(sheet, symbol, y); };
  const auto onRung = [&](const char* symbol) { return onRungAt(symbol, kFreeRow); };
  const auto pin = &PinPoint;
  ASSERT_NO_FATAL_FAILURE(PlaceFromLibrary(view, "INPUT", {48, kFreeRow}));
  ASSERT_NO_FATAL_FAILURE(PlaceFromLibrary(view, "OUTPUT", {144, kFreeRow}));
  const SchemaComponent* contact = onRung("INPUT");
  const SchemaComponent* coil = onRung("OUTPUT");
  ASSERT_TRUE(contact != nullptr && coil != nullptr);
  const platform::Point rail{0, pin(*contact, "IN").y};
  ASSERT_NO_FATAL_FAILURE(
      DrawWires(view, {std::pair{rail, pin(*contact, "IN")}, std::pair{pin(*contact, "OUT"), pin(*coil, "IN")}}));
  ASSERT_TRUE(InPropertyDialog(view, *contact, [](QLineEdit* entry) {
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(entry, "%IX0.2");
    QTest::keyClick(entry, Qt::Key_Return);
  }));
  contact = onRung("INPUT");
  coil = onRung("OUTPUT");
  ASSERT_TRUE(contact != nullptr && coil != nullptr);
  EXPECT_EQ(std::string(contact->reference.GetSafeString()), "%IX0.2");

  // What the screen shows at the middle of each of the rung's pins.
  const platform::Color connected = document->GetBackView().GetColor(13);
  const platform::Color unconnected = document->GetBackView().GetColor(14);
  const auto pinsShow = [&](platform::Color colour, std::vector<std::pair<const SchemaComponent*, const char*>> pins,
                            std::vector<platform::Point> wireEnds) {
    platform::testing::Settle();
    const QImage screen = frame_->screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    for (const auto& [component, name] : pins) wireEnds.push_back(pin(*component, name));
    for (const platform::Point& at : wireEnds) {
      const QPoint shown = window->mapToGlobal(device(at));
      EXPECT_EQ(platform::testing::PixelAt(screen, shown.x(), shown.y()), colour) << at.x << "," << at.y;
    }
  };
  // The contact as the dialog left it: its pins are its own nodes, joined to the
  // wires, and drawn so.
  int ownPins = 0;
  NodeManager& nodes = sheet.GetNodeManager();
  for (int slot = 0; slot < nodes.GetNodeCount(); ++slot) {
    const SchemaNode& node = *nodes.GetNode(static_cast<uint16_t>(slot));
    if (!(node.flags & NodeManager::kInUse) || node.kind != NodeManager::kPlug ||
        sheet.GetObject(node.object) != contact)
      continue;
    ++ownPins;
    EXPECT_TRUE(node.flags & NodeManager::kResolved) << "pin " << node.plug;
    EXPECT_FALSE(node.flags & NodeManager::kDangling) << "pin " << node.plug;
  }
  EXPECT_EQ(ownPins, 2);
  pinsShow(connected, {{contact, "IN"}, {contact, "OUT"}, {coil, "IN"}}, {});
  const std::vector<platform::Point> wireEnds = {pin(*contact, "IN"), pin(*contact, "OUT")};
  // Dragged a grid step down, off the wires' ends, its pins and the wires' ends are
  // unconnected; dragged back, connected again.
  for (const int32_t dy : {8, -8}) {
    const platform::Point from = contact->GetCenter();
    QTest::mouseClick(window, Qt::LeftButton, {}, device(from));  // its press next is no double click
    platform::testing::Settle();
    QTest::mousePress(window, Qt::LeftButton, {}, device(from));
    QTest::mouseMove(window, device({from.x, from.y + dy / 2}));
    QTest::mouseMove(window, device({from.x, from.y + dy}));
    QTest::mouseRelease(window, Qt::LeftButton, {}, device({from.x, from.y + dy}));
    const SchemaComponent* moved = nullptr;
    for (int32_t y : {kFreeRow + 8, kFreeRow}) moved = moved != nullptr ? moved : onRungAt("INPUT", y);
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->PickPoint(0).y, contact->PickPoint(0).y + dy);
    contact = moved;
    SCOPED_TRACE(dy > 0 ? "off the wires" : "back on them");
    pinsShow(dy > 0 ? unconnected : connected, {{contact, "IN"}, {contact, "OUT"}},
             dy > 0 ? wireEnds : std::vector<platform::Point>{});
  }
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
  document->SetModifiedFlag(false);
}

// A word constant placed with Ctrl+Shift+K on the start-stop sample's free row and an
// assignment placed from the Library pane beside it, wired to it; a double click on
// the constant opens its dialog, where its value field takes 5 and OK keeps it, and
// the assignment's dialog takes %MW20. The constant's box shows 5, on the sheet and
// on the debug diagram. Ctrl+S, F10: the program built with the constant runs on the
// simulated controller, whose word 20 the debug bar's word monitor reads as 5.
TEST_F(FrameRoadTest, AConstantSetInItsDialogReachesTheControllersMemoryWord) {
  ASSERT_TRUE(initialised_);
  LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0"});
  ASSERT_NO_FATAL_FAILURE(ShowOnline(controller));
  ASSERT_TRUE(SplashGone());
  SchemaEditorDoc* document = OpenSampleSheet("start_stop");
  ASSERT_NE(document, nullptr);
  SchemaEditor& sheet = *document->GetSheet();
  SchemaEditorView& view = ViewOf(document);

  // 1. The sheet clicked where the constant goes, so that it takes the keys; the
  //    constant from its keys, the assignment from the Library pane, a wire.
  QTest::mouseClick(frame_->windowHandle(), Qt::LeftButton, {}, WindowPoint(view, {48, kFreeRow}));
  ASSERT_TRUE(PumpFor(5000, [&] { return view.isAncestorOf(QApplication::focusWidget()) || view.hasFocus(); }));
  Keys(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_NO_FATAL_FAILURE(PlaceAt(view, {48, kFreeRow}));
  ASSERT_NO_FATAL_FAILURE(PlaceFromLibrary(view, "ASSIGN", {160, kFreeRow}));
  const SchemaComponent* constant = OnRow(sheet, "CONST", kFreeRow);
  const SchemaComponent* assign = OnRow(sheet, "ASSIGN", kFreeRow);
  ASSERT_TRUE(constant != nullptr && assign != nullptr);
  ASSERT_NO_FATAL_FAILURE(DrawWires(view, {std::pair{PinPoint(*constant, "OUT"), PinPoint(*assign, "IN")}}));

  // 2. The assignment's word, then the constant's value, typed into their dialogs.
  ASSERT_TRUE(InPropertyDialog(view, *assign, [](QLineEdit* entry) {
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(entry, "%MW20");
    QTest::keyClick(entry, Qt::Key_Return);
  }));
  ASSERT_TRUE(TypeIntoField(view, *OnRow(sheet, "CONST", kFreeRow), "VALUE", "5"));
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
  constant = OnRow(sheet, "CONST", kFreeRow);
  ASSERT_NE(constant, nullptr);
  // Its box shows the value, 5, once nothing is selected.
  Keys(Qt::Key_Escape);
  EXPECT_TRUE(MatchesGolden(ShownOnScreen(view, constant->GetDrawnArea()), TestDataPath("road_constant_5.png"),
                            ImageTolerance{24, 20}));
  const ComponentV200& data = *constant->GetData();
  const ResourcePlugItem* value = data.GetSymbol()->GetResourcePlugItemList()->SearchResourceItemByName("VALUE");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(DecodeLittleEndian<uint16_t>(data.GetDataPointer() + value->offset), 5);
  Keys(Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(PumpFor(5000, [&] { return !document->IsModified(); }));

  // 3. F10; word 20 typed into the word monitor of the debug bar reads 5.
  ASSERT_TRUE(CompileDownloadRun()) << OutputText();
  const std::string build = OutputText();
  EXPECT_EQ(build.find("ERROR"), std::string::npos) << build;
  auto& debugFrame = *static_cast<SchemaEditorFrame*>(frame_->GetDocumentFrame(frame_->GetDebugDocument()));
  const SchemaComponent* shownConstant = FindComponent(*frame_->GetDebugDocument()->GetSheet(), "CONST", nullptr);
  ASSERT_NE(shownConstant, nullptr);
  EXPECT_TRUE(MatchesGolden(ShownOnScreen(debugFrame.GetView(), shownConstant->GetDrawnArea()),
                            TestDataPath("road_constant_5_debug.png"), ImageTolerance{24, 20}))
      << "on the debug diagram";
  SchemaDebugBar& bar = *debugFrame.GetDebugBar();
  ide::kQC_EditEx& word = bar.WordNumber();
  Click(&word, Qt::LeftButton, word.rect().center());
  ASSERT_TRUE(PumpFor(5000, [&] { return QApplication::focusWidget() == &word; }));
  TypeOver(frame_, "20");
  EXPECT_EQ(word.text(), "20");
  EXPECT_TRUE(PumpFor(kControllerMs, [&] { return bar.ReadValue().text() == "5"; }))
      << bar.ReadValue().text().toStdString();

  StopAndDisconnect();
  controller.Kill();
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

}  // namespace

namespace {

// The name dialogs of New Workspace and New FBD/DFB, answered with a name in the
// private folder.
class ScriptedNames {
 public:
  explicit ScriptedNames(std::string folder) : folder_(std::move(folder)) {}
  std::string next;

 private:
  int Answer(NameEntry& entry, const char* extension) {
    entry.name = next;
    entry.folder = folder_;
    entry.fileName = NewFileName(folder_, next, extension);
    return QDialog::Accepted;
  }
  std::string folder_;
  ScopedDialog workspace_{kDialogNewWorkspace,
                          DialogTable::Runner<NameEntry>([this](QWidget*, NameEntry& e) { return Answer(e, "qzw"); })};
  ScopedDialog sheet_{kDialogNewSheet,
                      DialogTable::Runner<NameEntry>([this](QWidget*, NameEntry& e) { return Answer(e, "dfb"); })};
};

class FrameWatchesTest : public FrameRoadTest {
 protected:
  FrameWatchesTest() {
    // Every question (save the workspace touched by its watches?) answered Yes.
    fixture_ = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          shown_.push_back(text);
          return int{platform::kAnswerYes};
        });
  }
  ~FrameWatchesTest() override { platform::SetMessageHandler(fixture_); }

  // The symbol chosen in the Library pane and placed with the place tool by a click
  // at that sheet point.
  void PlaceBlock(SchemaEditorView& view, const char* symbol, platform::Point at) {
    ASSERT_GE(SelectLibraryComponentByName(symbol), 0) << symbol;
    ASSERT_TRUE(view.SelectToolCommand(kCmdPlaceComponent)) << symbol;
    const platform::Point d = view.Geometry().SheetToDevice(at);
    QWindow* window = view.window()->windowHandle();
    QTest::mouseMove(window, window->mapFromGlobal(view.viewport()->mapToGlobal(QPoint(d.x, d.y))));
    Click(view.viewport(), Qt::LeftButton, QPoint(d.x, d.y));
    view.SelectPointerTool();
  }
  // The Save Workspace menu item.
  void SaveWorkspace() { frame_->FindAction(kCmdSaveWorkspace)->trigger(); }
  // The watches the project configuration file beside the workspace file holds.
  static int SavedWatches(const std::string& workspace) {
    AliasVariableList variables;
    WatchManager watches;
    PinPropertiesList pins;
    ArchivePlus tree;
    ConfigurationArchive archive(tree);
    ProjectConfiguration project{variables, watches, pins, archive, {}};
    std::filesystem::path path(workspace);
    path.replace_extension("pcf");
    if (ProjectConfigurationFile_Load(path.c_str(), project) != 1) return -1;
    return watches.GetEntries().GetCount();
  }

  platform::MessageHandler fixture_;
};

// The blinker's timer and coil watched from their menus and the workspace saved;
// Ctrl+N makes a new workspace: its Watches pane is empty and the project file it
// saves holds no watch. On its new sheet a timer and its companions placed from the
// Library pane as in the blinker: Add Watch on the timer (placed without a reference)
// gives its row, and chosen again says in one line that the timer is watched
// already.
TEST_F(FrameWatchesTest, ANewWorkspaceStartsWithoutTheWatchesOfTheOneBefore) {
  // Widened as a user does, so that the blinker's coil is on the screen.
  frame_->resize(1240, 900);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  frame_->ActivatePaneTab();
  SchemaEditorDoc* blinker = OpenSampleSheet("blinker");
  ASSERT_NE(blinker, nullptr);
  for (const auto& [symbol, reference] : {std::pair{"TON", "T1"}, std::pair{"OUTPUT", "%QX80.0"}}) {
    const SchemaComponent* block = FindComponent(*blinker->GetSheet(), symbol, reference);
    ASSERT_NE(block, nullptr) << reference;
    ASSERT_TRUE(ChooseInComponentMenu(ViewOf(blinker), *block, kCmdAddWatch)) << reference;
  }
  ASSERT_EQ(WatchColumn(2), (std::vector<std::string>{"T1", "%QX80.0"}));

  ScriptedNames names(folder_.path());
  names.next = "plant";
  shown_.clear();
  Keys(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(shown_, std::vector<std::string>{"Workspace was touched but not saved,\nwould you save?"});
  const std::string plant = GetWorkspaceState().GetProjectFile().GetSafeString();
  ASSERT_EQ(plant, folder_.path() + "plant.qzw");
  EXPECT_EQ(WatchRows(), 0);
  EXPECT_EQ(GetWatchInfoManager().GetWatchManager().GetEntries().GetCount(), 0);
  EXPECT_EQ(frame_->GetWatchPane()->SectionCombo()->currentText().toStdString(), "Watch Section");
  SaveWorkspace();
  EXPECT_EQ(SavedWatches(plant), 0);

  names.next = "plant1";
  const WorkspaceItem* sources = GetWorkspaceManager().GetItemByType(WSITEM_SOURCE_FOLDER);
  ASSERT_NE(sources, nullptr);
  frame_->Send(kCmdNewSheet, 0, static_cast<intptr_t>(sources->treeNode));
  WorkspaceItem* item = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
  ASSERT_TRUE(item != nullptr && item->document != nullptr);
  auto* sheet = static_cast<SchemaEditorDoc*>(item->document);
  SchemaEditorView& view = ViewOf(sheet);
  ASSERT_TRUE(PumpFor(5000, [&] { return view.IsPainted(); }));
  for (const auto& [symbol, at] :
       {std::pair{"INPUT", platform::Point{16, 32}}, std::pair{"NCINPUT", platform::Point{96, 32}},
        std::pair{"TON", platform::Point{176, 32}}})
    ASSERT_NO_FATAL_FAILURE(PlaceBlock(view, symbol, at));
  const SchemaComponent* timer = FindComponent(*sheet->GetSheet(), "TON", nullptr);
  ASSERT_NE(timer, nullptr);
  shown_.clear();
  ASSERT_TRUE(ChooseInComponentMenu(view, *timer, kCmdAddWatch));
  ASSERT_TRUE(PumpFor(5000, [&] { return WatchRows() == 1; })) << ::testing::PrintToString(shown_);
  EXPECT_EQ(WatchColumn(4), std::vector<std::string>{"TON"});
  EXPECT_EQ(WatchColumn(5), std::vector<std::string>{"ET"});
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
  ASSERT_TRUE(ChooseInComponentMenu(view, *timer, kCmdAddWatch));
  EXPECT_EQ(shown_, std::vector<std::string>{"TON is already watched in this section"});
  EXPECT_EQ(WatchRows(), 1);
}

// Open Workspace on a copy of the counter with its counter watched and saved, then on
// the blinker, which has no watch, then on the blinker with its timer watched, then
// on the counter again: the Watches pane shows the watches of the workspace opened,
// and no others.
TEST_F(FrameWatchesTest, OpeningAWorkspaceShowsItsWatchesAlone) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  frame_->ActivatePaneTab();
  const std::string counter = CopySample("counter"), blinker = CopySample("blinker");
  SchemaEditorDoc* document = OpenWorkspaceSheet(counter);
  ASSERT_NE(document, nullptr);
  ASSERT_TRUE(
      ChooseInComponentMenu(ViewOf(document), *FindComponent(*document->GetSheet(), "CTU", "C1"), kCmdAddWatch));
  const std::vector<std::string> counterRows = WatchColumn(5);
  ASSERT_FALSE(counterRows.empty());
  SaveWorkspace();

  document = OpenWorkspaceSheet(blinker);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(WatchRows(), 0) << ::testing::PrintToString(WatchColumn(5));
  ASSERT_TRUE(
      ChooseInComponentMenu(ViewOf(document), *FindComponent(*document->GetSheet(), "TON", "T1"), kCmdAddWatch));
  SaveWorkspace();

  for (int round = 0; round < 2; ++round) {
    ASSERT_NE(OpenWorkspaceSheet(counter), nullptr);
    EXPECT_EQ(WatchColumn(5), counterRows) << round;
    EXPECT_EQ(WatchColumn(2), std::vector<std::string>(counterRows.size(), "C1")) << round;
    ASSERT_NE(OpenWorkspaceSheet(blinker), nullptr);
    EXPECT_EQ(WatchColumn(2), std::vector<std::string>{"T1"}) << round;
  }
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

// The blinker runs with its enabling input forced on from the debug bar, its timer and
// its coil watched from their menus. For 50 polls (five seconds), and on until the rows have shown
// three of the timer's values and both of the coil's states, the timer's row reads
// T#...MS as the label under the block does, and the coil's row turns with the lamp
// the screen shows: both show one poll's reading. Each comparison holds the
// live-control thread before it stores its next packet (the animation's entries
// locked) and lets the event loop take every value and paint sent for the packet the
// sheet shows, so that a row drawn late on a busy machine is not taken for one that
// shows another reading; one where a packet came in all the same is left out. A row
// that showed the sheet's readings otherwise would be apart at most of them.
TEST_F(FrameRoadTest, TheTimersRowReadsAsItsLabelAndTheCoilsRowTurnsWithItsLamp) {
  constexpr int32_t kObservedPolls = 50;
  LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0"});
  ASSERT_NO_FATAL_FAILURE(ShowOnline(controller));
  ASSERT_NE(OpenSampleSheet("blinker"), nullptr);
  ASSERT_TRUE(CompileDownloadRun()) << OutputText();
  SchemaEditorDoc* debug = frame_->GetDebugDocument();
  auto* debugFrame = static_cast<SchemaEditorFrame*>(frame_->GetDocumentFrame(debug));
  SchemaEditorView& view = debugFrame->GetView();
  ASSERT_TRUE(PumpFor(kControllerMs, [&] { return view.IsPainted(); }));
  const SchemaComponent* timer = FindComponent(*debug->GetSheet(), "TON", "T1");
  const SchemaComponent* coil = FindComponent(*debug->GetSheet(), "OUTPUT", "%QX80.0");
  ASSERT_TRUE(timer && coil);
  for (const SchemaComponent* block : {timer, coil}) ASSERT_TRUE(ChooseInComponentMenu(view, *block, kCmdAddWatch));
  ASSERT_TRUE(PumpFor(kControllerMs, [&] {
    return WatchColumn(1) == std::vector<std::string>{"T#0MS", "FALSE"};
  })) << ::testing::PrintToString(WatchColumn(1));
  ASSERT_TRUE(Write(*debugFrame->GetDebugBar(), "1"));

  const QImage on = LedImage(view, true), off = LedImage(view, false);
  // What the sheet shows now: the timer's label and the coil's lamp.
  const auto label = [&] {
    const std::vector<uint8_t> packet = GetWatchInfoManager().AnimationPacket();
    std::string text = "-";
    for (const SchemaAnimation::Item& item : SchemaAnimation::Snapshot()) {
      if (item.component == timer && item.field != nullptr)
        SchemaAnimation::BuildValueLabel(text, item, item.field->dataType, packet,
                                         static_cast<uint32_t>(GetEnvironmentBlock().debug_win_num_fmt));
    }
    return text;
  };
  const auto lamp = [&]() -> std::optional<std::string> {
    const QImage grabbed = GrabLedNow(view);
    if (LedShows(grabbed, on, off)) return "TRUE";
    if (LedShows(grabbed, off, on)) return "FALSE";
    return std::nullopt;
  };
  const QRegularExpression duration("^T#[0-9]+MS$");
  std::set<std::string> times, states;
  std::vector<std::string> apart;  // the comparisons where the rows showed another reading
  int readings = 0;                // the timer's labels the sheet has shown
  std::string last;
  const int32_t firstPoll = GetPLCStatus().polls.load();
  while (GetPLCStatus().polls.load() - firstPoll < kObservedPolls || times.size() < 3 || states.size() < 2) {
    // A poll more between two comparisons, so that the live-control thread goes on; a
    // second of the timer takes some ten polls, 300 only a hang.
    const int32_t polls = GetPLCStatus().polls.load();
    ASSERT_LT(polls - firstPoll, 300) << "the timer ran and the coil blinked: " << ::testing::PrintToString(times)
                                      << " " << ::testing::PrintToString(states);
    ASSERT_TRUE(PumpFor(kControllerMs, [&] { return GetPLCStatus().polls.load() > polls; }));
    const auto held = GetWatchInfoManager().GetAnimationManager().LockEntries();
    QApplication::processEvents();
    const std::string before = label();
    QApplication::processEvents();  // what was sent for the sheet's packet, all of it
    const std::vector<std::string> rows = WatchColumn(1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(duration.match(QString::fromStdString(rows[0])).hasMatch()) << rows[0];
    times.insert(rows[0]);
    states.insert(rows[1]);
    const std::string shown = label();
    if (shown != before) continue;  // stored as the hold began: its values are on their way
    if (shown != last) ++readings;
    last = shown;
    const std::optional<std::string> lit = lamp();
    if (rows[0] != shown || (lit && *lit != rows[1]))
      apart.push_back(rows[0] + " " + rows[1] + " | " + shown + " " + lit.value_or("?"));
  }
  EXPECT_LE(apart.size() * 4, static_cast<std::size_t>(readings)) << ::testing::PrintToString(apart);
  EXPECT_EQ(states, (std::set<std::string>{"FALSE", "TRUE"})) << "the coil blinked";
  StopAndDisconnect();
  controller.Kill();
}

// The most cycles a second a true rate of a program on the simulated controller
// reads: it runs 100 a second, and a window of a second or more holds a few more
// than its share at most (a late cycle made up at once).
constexpr int kMostRate = 110;

// A number shown as "<number> <unit>" (the unit read as the pane writes it); none
// for another text.
std::optional<int> ShownNumber(const QString& text, const char* unit) {
  const QRegularExpressionMatch shown =
      QRegularExpression(QString("^(-?\\d+) %1$").arg(QRegularExpression::escape(unit))).match(text);
  return shown.hasMatch() ? std::optional<int>(shown.captured(1).toInt()) : std::nullopt;
}

// The average cycle rate in the status bar's bracket (the connection pane's last
// parentheses); none without it.
std::optional<int> BracketRate(const QString& text) {
  const QRegularExpressionMatch shown = QRegularExpression("\\((-?\\d+)\\)$").match(text);
  return shown.hasMatch() ? std::optional<int>(shown.captured(1).toInt()) : std::nullopt;
}

// Each reading of the cycle rates the window paints, in the Performance pane's rate
// fields and in the status bar's bracket, while it lives: those that a program
// running 100 cycles a second could not give are kept. The pane shows a record's
// figures together, before the window paints any of them.
class PaintedRates : public QObject {
 public:
  PaintedRates(PerformanceMonitorPane& pane, QLabel& connection) : pane_(pane), connection_(connection) {
    for (int field : kRates) pane_.Field(field)->installEventFilter(this);
    connection_.installEventFilter(this);
  }
  ~PaintedRates() override {
    for (int field : kRates) pane_.Field(field)->removeEventFilter(this);
    connection_.removeEventFilter(this);
  }
  PaintedRates(const PaintedRates&) = delete;
  PaintedRates& operator=(const PaintedRates&) = delete;

  int readings = 0;
  std::vector<std::string> wrong;

  // The pane's fastest, slowest and average rates; none while one is no rate.
  static std::optional<std::array<int, 3>> Shown(const PerformanceMonitorPane& pane) {
    std::array<int, 3> rates{};
    for (std::size_t i = 0; i < rates.size(); ++i) {
      const std::optional<int> rate = ShownNumber(pane.Field(kRates[i])->text(), "Cycles/sec");
      if (!rate) return std::nullopt;
      rates[i] = *rate;
    }
    return rates;
  }
  // True rates: all 0 before a second of the run has passed, else in order and no
  // more than the program runs.
  static bool TrueRates(const std::array<int, 3>& r) {
    const auto [fastest, slowest, average] = r;
    return (fastest == 0 && slowest == 0 && average == 0) ||
           (0 <= slowest && slowest <= average && average <= fastest && fastest <= kMostRate);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    ++readings;
    if (watched == &connection_) {
      const std::optional<int> rate = BracketRate(connection_.text());
      if (rate && (*rate < 0 || *rate > kMostRate)) wrong.push_back(connection_.text().toStdString());
      return false;
    }
    const bool empty = pane_.Field(kFieldAverageCycle)->text().isEmpty();  // before the first poll
    const std::optional<std::array<int, 3>> rates = Shown(pane_);
    if (!empty && !(rates && TrueRates(*rates))) {
      std::string texts;
      for (int field : kRates) texts += pane_.Field(field)->text().toStdString() + "; ";
      wrong.push_back(texts);
    }
    return false;
  }

 private:
  static constexpr int kRates[] = {kFieldFastestCycle, kFieldSlowestCycle, kFieldAverageCycle};
  PerformanceMonitorPane& pane_;
  QLabel& connection_;
};

// The Performance pane brought to the front with a click on its tab, and the status
// bar's bracket, while the counter runs on the simulated controller (100 cycles a
// second): after F10, after F8 and F10 (a second download) and after F8 and F7. Once
// a second of each run has passed, both show true rates of its own cycles; no reading
// the window paints on the way is one that the program could not give.
TEST_F(FrameRoadTest, ThePerformanceFiguresAreTrueRatesOfTheRunAfterEachReRun) {
  LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0"});
  ASSERT_NO_FATAL_FAILURE(ShowOnline(controller));
  ASSERT_NE(OpenSampleSheet("counter"), nullptr);
  PerformanceMonitorPane& pane = *frame_->GetPerformancePane();
  QTabBar* tabs = nullptr;
  int tab = -1;
  for (QTabBar* bar : frame_->findChildren<QTabBar*>()) {
    for (int i = 0; i < bar->count(); ++i) {
      if (bar->tabText(i) == "Performance Monitor") std::tie(tabs, tab) = std::pair(bar, i);
    }
  }
  ASSERT_NE(tabs, nullptr);
  Click(tabs, Qt::LeftButton, tabs->tabRect(tab).center());
  ASSERT_TRUE(PumpFor(5000, [&] { return pane.Field(kFieldAverageCycle)->isVisible(); }));
  QLabel& bracket = *frame_->StatusPane(kPaneConnection);
  const PaintedRates painted(pane, bracket);

  const auto count = [&] { return ShownNumber(pane.Field(kFieldCurrentCycle)->text(), "Cycles"); };
  // The count the stopped program shows: a poll or two after the stop it moves no more.
  const auto stopped = [&]() -> int {
    EXPECT_TRUE(PumpFor(kControllerMs, [&] { return ShownRunState() == 'S'; }));
    const int32_t polls = GetPLCStatus().polls.load();
    EXPECT_TRUE(PumpFor(kControllerMs, [&] {
      return GetPLCStatus().polls.load() >= polls + 2 && count() == GetPLCStatus().GetCycleCounter(0);
    }));
    return count().value_or(-1);
  };
  // A reading of the run a second or more after its start (its count past 100, and
  // not the count the run before stopped at): true rates in the pane and the bracket.
  const auto trueRates = [&](const char* after, int stoppedAt) {
    ASSERT_TRUE(PumpFor(kControllerMs, [&] { return count() >= 101 && count() != stoppedAt; }))
        << after << ": " << pane.Field(kFieldCurrentCycle)->text().toStdString();
    const std::optional<std::array<int, 3>> rates = PaintedRates::Shown(pane);
    ASSERT_TRUE(rates) << after;
    EXPECT_TRUE(PaintedRates::TrueRates(*rates) && (*rates)[2] > 0)
        << after << ": " << ::testing::PrintToString(*rates);
    frame_->UpdateStatusPanes();
    const std::optional<int> average = BracketRate(bracket.text());
    EXPECT_TRUE(average && *average > 0 && *average <= kMostRate) << after << ": " << bracket.text().toStdString();
  };

  ASSERT_TRUE(CompileDownloadRun()) << OutputText();
  ASSERT_NO_FATAL_FAILURE(trueRates("F10", -1));
  KeysOf(kCmdStop, Qt::Key_F8);
  int stoppedAt = stopped();
  ASSERT_TRUE(CompileDownloadRun()) << OutputText();
  ASSERT_NO_FATAL_FAILURE(trueRates("F8 and F10", stoppedAt));
  KeysOf(kCmdStop, Qt::Key_F8);
  stoppedAt = stopped();
  KeysOf(kCmdRun, Qt::Key_F7);
  ASSERT_NO_FATAL_FAILURE(trueRates("F8 and F7", stoppedAt));
  EXPECT_GT(painted.readings, 0);
  EXPECT_EQ(painted.wrong, std::vector<std::string>{});
  StopAndDisconnect();
  controller.Kill();
}

// The Output pane's last line naming the simulated controller that answers: its
// process id and port, 0 and 0 without one.
std::pair<int, int> SimulatorNamed(const std::string& output) {
  std::pair<int, int> last{0, 0};
  QRegularExpressionMatchIterator named =
      QRegularExpression(R"(\(plcsim_link, process (\d+)\) answers at 127\.0\.0\.1:(\d+);)")
          .globalMatch(QString::fromStdString(output));
  while (named.hasNext()) {
    const QRegularExpressionMatch line = named.next();
    last = {line.captured(1).toInt(), line.captured(2).toInt()};
  }
  return last;
}

// The Output pane's line telling that the simulated controller `id`, killed
// (SIGKILL), has ended while the configured link reaches it.
std::string KilledLine(int id) {
  return platform::Format(
      "The simulated controller (plcsim_link, process %d) has ended (exit code %d); the next connection starts a new "
      "one.",
      id, 128 + SIGKILL);
}

// The operation-status box of a link that found no controller: the link's result in the
// message table's words.
constexpr char kCantTalk[] = "Can't talk with PLC\n\nERROR CODE=3002";

// The simulated controller the IDE started beside itself, killed (SIGKILL to its
// process id) while the counter runs on it: the Output pane says it ended, it is
// reaped at once (no zombie in /proc), and the link to it ends with that line, which
// one box tells too: the dead address is not asked again and no box tells a broken
// link. The very next F10 builds, downloads and runs on a new one, whose address the
// Output pane and the status bar name; that one killed in turn, Online > Connect
// chosen from the menu connects to a third.
TEST_F(FrameRoadTest, ASimulatedControllerKilledIsReplacedByTheVeryNextF10OrConnect) {
  ASSERT_TRUE(initialised_);
  // As at the program's start, no disconnect was asked for: the Disconnect of an
  // earlier test of this process would take the broken link for one the user ended.
  GetPLCStatus().userDisconnect = 0;
  InstallPLCControlLayer();
  frame_->Process().StartSimulatedController(PLCSIM_LINK);
  const auto [first, firstPort] = SimulatorNamed(OutputText());
  ASSERT_GT(first, 0) << OutputText();
  ASSERT_NE(OpenSampleSheet("counter"), nullptr);
  ASSERT_TRUE(CompileDownloadRun()) << OutputText() << ::testing::PrintToString(shown_);
  frame_->UpdateStatusPanes();
  EXPECT_TRUE(
      frame_->StatusPane(kPaneConnection)->text().startsWith(QString("ETH: IP 127.0.0.1:%1 - TNL").arg(firstPort)))
      << frame_->StatusPane(kPaneConnection)->text().toStdString();

  // Kills the simulated controller `id`: its Output line and the one box of the same
  // words, awaited.
  const auto kill = [&](int id) -> std::string {
    shown_.clear();
    EXPECT_EQ(::kill(id, SIGKILL), 0);
    const std::string ended = KilledLine(id);
    EXPECT_TRUE(PumpFor(kControllerMs, [&] {
      return OutputText().find(ended) != std::string::npos && !shown_.empty();
    })) << OutputText();
    EXPECT_EQ(shown_, std::vector<std::string>{ended});
    EXPECT_TRUE(qztest::ProcessReaped(id));
    EXPECT_EQ(GetPLCStatus().GetConnectState(), 0) << "the link ends with the line";
    EXPECT_FALSE(RunningProcessMask_AnyOf(RUNNING_LIVECONTROL));
    return ended;
  };
  // Since the line `ended` of `gone`: no retries of the dead address and a new
  // simulated controller, which runs and which the status bar names.
  const auto replaced = [&](const std::string& ended, int gone) {
    const std::string all = OutputText();
    const std::string since = all.substr(std::min(all.find(ended), all.size()));
    for (const char* line : {"Waiting for re-connection", "Connection lost"})
      EXPECT_EQ(since.find(line), std::string::npos) << line << since;
    const auto [id, port] = SimulatorNamed(since);
    EXPECT_GT(id, 0) << since;
    EXPECT_NE(id, gone);
    EXPECT_FALSE(qztest::ProcessReaped(id));
    frame_->UpdateStatusPanes();
    EXPECT_TRUE(frame_->StatusPane(kPaneConnection)->text().startsWith(QString("ETH: IP 127.0.0.1:%1 - TNL").arg(port)))
        << frame_->StatusPane(kPaneConnection)->text().toStdString();
    return since;
  };

  const auto killedAt = std::chrono::steady_clock::now();
  const std::string firstEnded = kill(first);
  ASSERT_TRUE(CompileDownloadRun()) << OutputText() << ::testing::PrintToString(shown_);
  RecordProperty(
      "KillToRunningMs",
      static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - killedAt).count()));
  const std::string afterF10 = replaced(firstEnded, first);
  for (const char* line : {"Compiling with 0 Warnings and 0 Errors\n", "Download complete...\n"})
    EXPECT_NE(afterF10.find(line), std::string::npos) << line << afterF10;
  EXPECT_TRUE(PumpFor(kControllerMs, [] { return GetWatchInfoManager().GetAnimationManager().GetActive() == 1; }));
  EXPECT_EQ(shown_, std::vector<std::string>{firstEnded}) << "no other box";

  const int second = SimulatorNamed(afterF10).first;
  const std::string secondEnded = kill(second);
  shown_.clear();
  ASSERT_TRUE(PumpFor(kControllerMs, [&] {
    frame_->UpdateCommandStates();
    return frame_->FindAction(kCmdConnect)->isEnabled();
  }));
  ASSERT_TRUE(ChooseFromMenuBar("&Online", kCmdConnect));
  ASSERT_TRUE(PumpFor(kControllerMs, [&] { return GetPLCStatus().GetConnectState() == 1 && !shown_.empty(); }))
      << OutputText() << ::testing::PrintToString(shown_);
  replaced(secondEnded, second);
  // Connect's own box about the new controller's program, and no other.
  EXPECT_EQ(shown_.size(), 1u) << ::testing::PrintToString(shown_);
  for (const std::string& box : shown_) EXPECT_EQ(box.find("ERROR CODE=3900"), std::string::npos) << box;
  frame_->FindAction(kCmdDisconnect)->trigger();
  EXPECT_TRUE(
      PumpFor(kControllerMs, [] { return GetPLCStatus().GetConnectState() == 0 && !RunningProcessMask_Any(); }));
}

// Between the program and its Output pane while it lives: each line written goes to
// `line` first, on the writer's thread, as it is written.
class OutputWatch : public OutputReceiver {
 public:
  explicit OutputWatch(std::function<void(const std::string&)> line) : line_(std::move(line)), next_(GetOutputWnd()) {
    SetOutputWnd(this);
  }
  ~OutputWatch() override { SetOutputWnd(next_); }
  OutputWatch(const OutputWatch&) = delete;
  OutputWatch& operator=(const OutputWatch&) = delete;
  void AddMessage(char kind, const char* text) override {
    line_(text);
    next_->AddMessage(kind, text);
  }
  void ClearBuild() override { next_->ClearBuild(); }
  void AddTraceLine(char kind, const char* text) override { next_->AddTraceLine(kind, text); }
  void AddAuxLine(char kind, const char* text) override { next_->AddAuxLine(kind, text); }

 private:
  std::function<void(const std::string&)> line_;
  OutputReceiver* next_;
};

// What the build runs as it compiles a sheet, once, on its own thread.
std::function<void()>& SheetCompiling() {
  static std::function<void()> compiling;
  return compiling;
}

unsigned short CompileSheetWatched(const char* commandLine) {
  if (const std::function<void()> compiling = std::exchange(SheetCompiling(), nullptr)) compiling();
  return FBDC_CompilerEntryPoint(commandLine);
}

// The build's sheet compiler while it lives: `compiling` is called once, on the build
// thread, as the build compiles its first sheet; the program's compiler then compiles it.
class SheetCompileWatch {
 public:
  explicit SheetCompileWatch(std::function<void()> compiling) : previous_(GetBuildCompilers().compileSheet) {
    SheetCompiling() = std::move(compiling);
    GetBuildCompilers().compileSheet = CompileSheetWatched;
  }
  ~SheetCompileWatch() {
    GetBuildCompilers().compileSheet = previous_;
    SheetCompiling() = nullptr;
  }
  SheetCompileWatch(const SheetCompileWatch&) = delete;
  SheetCompileWatch& operator=(const SheetCompileWatch&) = delete;

 private:
  unsigned short (*previous_)(const char*);
};

// Between the controller link and its dialogs while it lives: `reached` is called once,
// on the thread of the link's command, as the link shows the status `status` in its
// progress dialog (after the dialog is asked to show it); the command goes on when the
// call returns.
class ProgressWatch : public qztest::ForwardingLinkUi {
 public:
  ProgressWatch(std::string status, std::function<void()> reached)
      : status_(std::move(status)), reached_(std::move(reached)) {}
  // The link's own dialogs again, once no call of the link is inside this one.
  ~ProgressWatch() override {
    Uninstall();
    while (inside_.load() != 0) std::this_thread::yield();
  }
  ProgressWatch(const ProgressWatch&) = delete;
  ProgressWatch& operator=(const ProgressWatch&) = delete;
  void ProgressStatus(const char* text, const char* path, int position) override {
    ++inside_;
    Next().ProgressStatus(text, path, position);
    if (status_ == text && !seen_.exchange(true)) reached_();
    --inside_;
  }

 private:
  const std::string status_;
  std::function<void()> reached_;
  std::atomic<bool> seen_{false};
  std::atomic<int> inside_{0};
};

// The link held at the download's first block until the user has pressed (Release),
// `boundMs` has passed or the test has ended.
class DownloadHeld {
 public:
  explicit DownloadHeld(int boundMs)
      : hold_("Downloading ...", [this, boundMs] {
          reached_ = true;
          const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
          while (!released_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }) {}
  ~DownloadHeld() { Release(); }
  DownloadHeld(const DownloadHeld&) = delete;
  DownloadHeld& operator=(const DownloadHeld&) = delete;
  bool Reached() const { return reached_; }
  void Release() { released_ = true; }

 private:
  std::atomic<bool> reached_{false};
  std::atomic<bool> released_{false};
  ProgressWatch hold_;  // last: taken down first, once released
};

// The simulated controller the IDE started, killed (SIGKILL to its process id) at a
// phase of F10 (given with the program stopped on it), each phase recognised by its own
// event as it happens: the build compiling the sheet; the line of the Output pane that
// names the new controller the chain starts in its place as it connects; the erasing
// that starts the download, shown in the link's progress dialog. Each time the Output
// pane and one box say that the download failed and why in words; when the link
// finds the new controller silent before the frame sees it end, the connection is the
// step that failed: "Cant connect PLC..." and the operation-status box with the link's
// result. As the box shows, the status bar shows what it says and the controller
// stopped, and names no ended controller. Nothing after the kill says the download
// completed or the program runs, nor shows a bare result code; no debug diagram opens;
// once the status bar says "Ready", F10 is offered again.
TEST_F(FrameRoadTest, AnF10WhoseControllerEndsAtAnyPhaseSaysTheDownloadFailedAndWhy) {
  ASSERT_TRUE(initialised_);
  GetPLCStatus().userDisconnect = 0;
  InstallPLCControlLayer();
  enum class At { kNone, kBuild, kNewController, kDownload };
  // The controller named last, and the phase at whose event it is killed; the one
  // killed, and the kill's result once it is sent (-1 before).
  std::atomic<int> named{0}, namedPort{0};
  std::atomic<At> killAt{At::kNone};
  std::atomic<int> killed{0}, killedPort{0}, killResult{-1};
  const auto kill = [&](int id, int port) {
    if (id <= 0 || killed.exchange(id) != 0) return;
    killedPort = port;
    killResult = ::kill(id, SIGKILL);
  };
  const OutputWatch lines([&](const std::string& line) {
    const auto [id, port] = SimulatorNamed(line);
    if (id == 0) return;
    named = id;
    namedPort = port;
    if (killAt == At::kNewController) kill(id, port);
  });
  frame_->Process().StartSimulatedController(PLCSIM_LINK);
  ASSERT_NE(OpenSampleSheet("counter"), nullptr);
  ASSERT_TRUE(CompileDownloadRun()) << OutputText() << ::testing::PrintToString(shown_);
  // F10 is given with the program stopped: F8 first, once the program is seen running.
  ASSERT_TRUE(PumpFor(kControllerMs, [] { return GetWatchInfoManager().GetAnimationManager().GetActive() == 1; }));
  Keys(Qt::Key_F8);
  ASSERT_TRUE(PumpFor(kControllerMs, [&] { return ShownRunState() == 'S'; }));

  const struct {
    const char* name;
    At at;
  } phases[] = {
      {"the build", At::kBuild}, {"right after the link", At::kNewController}, {"the download", At::kDownload}};
  // The box: whether the download found no link, the frame's tick found the controller
  // ended first or the link found it silent first, as the kill fell.
  const QRegularExpression downloadFailed(
      R"(^Download failed: the controller (is not connected \(it has ended or stopped answering\)|has ended|)"
      R"(stopped answering \(code \d+\))\.$)");
  for (const auto& phase : phases) {
    SCOPED_TRACE(phase.name);
    const BoxesBesideTheStatusBar boxes(*frame_, shown_);
    killed = 0;
    killResult = -1;
    killAt = phase.at;
    std::optional<SheetCompileWatch> build;
    if (phase.at == At::kBuild) build.emplace([&] { kill(named, namedPort); });
    std::optional<ProgressWatch> download;
    if (phase.at == At::kDownload) download.emplace("Erasing", [&] { kill(named, namedPort); });
    const std::size_t from = OutputText().size();
    ASSERT_NO_FATAL_FAILURE(KeysOf(kCmdCompileDownloadRun, Qt::Key_F10));
    ASSERT_TRUE(PumpFor(kBuildMs, [&] { return killResult != -1; })) << OutputText();
    killAt = At::kNone;
    ASSERT_EQ(killResult, 0);
    ASSERT_TRUE(PumpFor(kControllerMs, [&] {
      return !boxes.Boxes().empty() && GetPLCStatus().GetConnectState() == 0 && !RunningProcessMask_Any();
    })) << OutputText();
    build.reset();
    download.reset();
    const BoxesBesideTheStatusBar::Box box = boxes.Boxes().front();
    const bool connection = phase.at == At::kNewController && box.text == kCantTalk;
    EXPECT_TRUE(connection || downloadFailed.match(QString::fromStdString(box.text)).hasMatch()) << box.text;
    const std::string told = connection ? "Cant connect PLC..." : box.text;
    ExpectStoppedBeside(box, told);
    // The chain has nothing left to say.
    EXPECT_TRUE(OffersAtReady(told, {kCmdCompileDownloadRun}));
    const std::string all = OutputText();
    const std::string since = all.substr(std::min(from, all.size()));
    EXPECT_NE(since.find(told + "\n"), std::string::npos) << told << "\n" << since;
    for (const char* line : {"Download complete...", "Running PLC...", "(RCODE="})
      EXPECT_EQ(since.find(line), std::string::npos) << line << "\n" << since;
    EXPECT_EQ(boxes.Boxes().size(), 1u) << ::testing::PrintToString(shown_);
    ExpectAddressGone(box, killedPort.load());
    EXPECT_EQ(frame_->GetDebugDocument(), nullptr);
    EXPECT_NE(ShownRunState(), 'R');
  }
}

// The simulated controller the IDE started, stopped (SIGSTOP to its process id) as F7
// is given to the program stopped on it, so that the run is never answered, and
// killed (SIGKILL): the Output pane and one box say that the run failed and why. F10
// then runs the program on a new one; killed while the program runs with no command
// waiting, its end is told in one box too, in the words of the Output pane's line.
// Each time, as the box shows, the status bar shows what it says and the controller
// stopped, and names no ended controller; once it says "Ready", F10 is offered.
TEST_F(FrameRoadTest, AnF7WhoseControllerEndsSaysTheRunFailedAndAnEndWhileItRunsIsToldInABox) {
  ASSERT_TRUE(initialised_);
  GetPLCStatus().userDisconnect = 0;
  InstallPLCControlLayer();
  frame_->Process().StartSimulatedController(PLCSIM_LINK);
  ASSERT_NE(OpenSampleSheet("counter"), nullptr);
  ASSERT_TRUE(CompileDownloadRun()) << OutputText() << ::testing::PrintToString(shown_);
  Keys(Qt::Key_F8);
  ASSERT_TRUE(PumpFor(kControllerMs, [&] {
    frame_->UpdateCommandStates();
    return ShownRunState() == 'S' && frame_->FindAction(kCmdRun)->isEnabled();
  }));
  const BoxesBesideTheStatusBar boxes(*frame_, shown_);
  // The one box since `told` boxes, as the status bar showed it beside it, the Output
  // pane's line of the same words and "Ready" with F10 offered after it; the ended
  // controller at `port` named nowhere in the status bar.
  const auto toldOnce = [&](std::size_t told, const QRegularExpression& text, int port) {
    ASSERT_TRUE(PumpFor(kControllerMs, [&] { return boxes.Boxes().size() > told; })) << OutputText();
    const BoxesBesideTheStatusBar::Box box = boxes.Boxes()[told];
    EXPECT_TRUE(text.match(QString::fromStdString(box.text)).hasMatch()) << box.text;
    ExpectStoppedBeside(box, box.text);
    EXPECT_TRUE(OffersAtReady(box.text, {kCmdCompileDownloadRun}));
    ExpectAddressGone(box, port);
    EXPECT_NE(OutputText().find(box.text + "\n"), std::string::npos) << OutputText();
    EXPECT_EQ(boxes.Boxes().size(), told + 1) << ::testing::PrintToString(shown_);
  };

  const auto [first, firstPort] = SimulatorNamed(OutputText());
  ASSERT_GT(first, 0) << OutputText();
  ASSERT_EQ(::kill(first, SIGSTOP), 0);
  Keys(Qt::Key_F7);
  ASSERT_EQ(::kill(first, SIGKILL), 0);
  toldOnce(0, QRegularExpression(R"(^Run failed: the controller (has ended|stopped answering)\.$)"), firstPort);
  EXPECT_EQ(frame_->GetDebugDocument(), nullptr);

  ASSERT_TRUE(CompileDownloadRun()) << OutputText() << ::testing::PrintToString(shown_);
  ASSERT_TRUE(PumpFor(kControllerMs, [] { return GetWatchInfoManager().GetAnimationManager().GetActive() == 1; }));
  const auto [second, secondPort] = SimulatorNamed(OutputText());
  ASSERT_GT(second, 0) << OutputText();
  ASSERT_NE(second, first);
  ASSERT_EQ(::kill(second, SIGKILL), 0);
  toldOnce(1, QRegularExpression(QRegularExpression::escape(QString::fromStdString(KilledLine(second))) + "$"),
           secondPort);
}

// Project > Port...: the LAN page given 127.0.0.1 and UDP port 9, where nothing
// listens. F10 with no connection builds, then stops at the connection: the Output
// pane says "Cant connect PLC..." and the operation-status box gives the link's result
// in the message table's words, as Online > Connect, chosen from the menu next, does;
// nothing tells of a download. As the box shows, the status bar shows "Cant connect
// PLC..." and the controller stopped; once it says "Ready", the builds are offered.
TEST_F(FrameRoadTest, AnF10ToAPortWhereNothingListensStopsAtTheConnectionAndSaysSo) {
  ASSERT_TRUE(initialised_);
  GetPLCStatus().userDisconnect = 0;
  ASSERT_NO_FATAL_FAILURE(ShowOnLan(9));
  ASSERT_NE(OpenSampleSheet("counter"), nullptr);
  const BoxesBesideTheStatusBar boxes(*frame_, shown_);
  ASSERT_NO_FATAL_FAILURE(KeysOf(kCmdCompileDownloadRun, Qt::Key_F10));
  ASSERT_TRUE(PumpFor(kBuildMs, [&] { return !boxes.Boxes().empty(); })) << OutputText();
  EXPECT_TRUE(
      OffersAtReady("Cant connect PLC...", {kCmdCompile, kCmdCompileDownload, kCmdCompileDownloadRun, kCmdConnect}))
      << OutputText();
  const std::string all = OutputText();
  for (const char* line : {"Compiling with 0 Warnings and 0 Errors\n", "Cant connect PLC...\n"})
    EXPECT_NE(all.find(line), std::string::npos) << line << all;
  for (const char* line : {"Download failed", "Downloading...", "Download complete...", "Running PLC..."})
    EXPECT_EQ(all.find(line), std::string::npos) << line << "\n" << all;

  ASSERT_TRUE(ChooseFromMenuBar("&Online", kCmdConnect));
  ASSERT_TRUE(PumpFor(kControllerMs, [&] { return boxes.Boxes().size() == 2; })) << OutputText();
  EXPECT_TRUE(
      OffersAtReady("Cant connect PLC...", {kCmdCompile, kCmdCompileDownload, kCmdCompileDownloadRun, kCmdConnect}));
  EXPECT_EQ(boxes.Boxes().size(), 2u) << ::testing::PrintToString(shown_);
  for (const BoxesBesideTheStatusBar::Box& box : boxes.Boxes()) {
    EXPECT_EQ(box.text, kCantTalk);
    ExpectStoppedBeside(box, "Cant connect PLC...");
  }
  EXPECT_EQ(GetPLCStatus().GetConnectState(), 0);
}

// F10, the link held at the download's first block until the user has pressed: while
// the link's "Communicating with PLC" window shows the download going, the user presses
// Return there, its default button being Abort; the next time he clicks
// Abort where it shows, the time after he types Escape, the window's cancel command.
// Each time the Output pane and one box tell, in words, that the download was aborted
// as he asked; as the box shows, the status bar shows it too and the controller
// stopped. Nothing says that the download completed, that the program runs, that the
// connection was lost or broke: the link stays connected, and F10 then downloads and
// runs the program.
TEST_F(FrameRoadTest, TheUsersAbortOfTheDownloadIsToldOnceAndTheLinkStaysUsable) {
  ASSERT_TRUE(initialised_);
  LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0"});
  ASSERT_NO_FATAL_FAILURE(ShowOnline(controller));
  ASSERT_NE(OpenSampleSheet("counter"), nullptr);
  const BoxesBesideTheStatusBar boxes(*frame_, shown_);
  const std::string aborted = "Download aborted: Abort was pressed while it ran.";
  // The part of the Output pane's text `all` since its last build ended.
  const auto sinceTheBuild = [](const std::string& all) {
    return all.substr(std::min(all.rfind("Compiling with 0 Warnings and 0 Errors\n"), all.size()));
  };
  // The keys typed into the window, activated as the window system does when the user
  // turns to it.
  const auto typed = [](Qt::Key key) {
    return [key](QDialog& window) {
      window.activateWindow();
      ASSERT_TRUE(qztest::PumpUntilActive(window));
      QTest::keyClick(window.windowHandle(), key);
    };
  };
  const struct {
    const char* name;
    std::function<void(QDialog&)> press;
  } ways[] = {
      {"Return, its default button", typed(Qt::Key_Return)},
      {"a click on Abort",
       [](QDialog& window) {
         auto* abort = window.findChild<QPushButton*>(QString::number(QtLinkUi::kIdAbort));
         ASSERT_NE(abort, nullptr);
         EXPECT_TRUE(ClickControl(abort));
       }},
      {"Escape, its cancel command", typed(Qt::Key_Escape)},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const std::size_t told = boxes.Boxes().size();
    DownloadHeld held(kControllerMs);
    ASSERT_NO_FATAL_FAILURE(KeysOf(kCmdCompileDownloadRun, Qt::Key_F10));
    QPointer<QDialog> window;
    ASSERT_TRUE(PumpFor(kBuildMs, [&] {
      window = LinkWindow();
      return window != nullptr && LinkStatus(*window) == "Downloading ...";
    })) << OutputText();
    ASSERT_NO_FATAL_FAILURE(way.press(*window));
    held.Release();
    ASSERT_TRUE(PumpFor(kControllerMs, [&] { return boxes.Boxes().size() > told; })) << OutputText();
    EXPECT_TRUE(OffersAtReady(aborted, {kCmdCompileDownloadRun}));
    ASSERT_EQ(boxes.Boxes().size(), told + 1) << ::testing::PrintToString(shown_);
    const BoxesBesideTheStatusBar::Box& box = boxes.Boxes().back();
    EXPECT_EQ(box.text, aborted);
    ExpectStoppedBeside(box, aborted);
    EXPECT_EQ(GetPLCStatus().GetConnectState(), 1);
    // The Output pane since this F10's build ended.
    const std::string all = OutputText();
    const std::string since = sinceTheBuild(all);
    const std::size_t line = since.find(aborted + "\n");
    EXPECT_NE(line, std::string::npos) << all;
    EXPECT_EQ(since.rfind(aborted + "\n"), line) << "told once\n" << since;
    for (const char* other :
         {"Download complete...", "Running PLC...", "Waiting for re-connection", "Connection lost", "(RCODE="})
      EXPECT_EQ(since.find(other), std::string::npos) << other << "\n" << since;
  }
  ASSERT_TRUE(CompileDownloadRun()) << OutputText() << ::testing::PrintToString(shown_);
  const std::string last = sinceTheBuild(OutputText());
  EXPECT_NE(last.find("Download complete...\n"), std::string::npos) << last;
  for (const char* line : {"Waiting for re-connection", "Connection lost", "Run failed"})
    EXPECT_EQ(last.find(line), std::string::npos) << line << "\n" << last;
  EXPECT_EQ(shown_, std::vector<std::string>(std::size(ways), aborted));
  StopAndDisconnect();
  controller.Kill();
}

// F10, the link held at the download's first block until the user has pressed: while
// the chain downloads, F10, F9, F6 and F5 are greyed in the menu and the toolbar, and
// typed into the frame's window (F10 clicked on the toolbar too) they start nothing: no
// compiling window, no second build or download. Disconnect stays offered. Let go, the
// first chain downloads once and runs the program, with no box; F10 is offered again.
TEST_F(FrameRoadTest, F10AndF5TypedWhileTheChainDownloadsStartNothingAndTheProgramRuns) {
  ASSERT_TRUE(initialised_);
  LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0"});
  ASSERT_NO_FATAL_FAILURE(ShowOnline(controller));
  ASSERT_NE(OpenSampleSheet("counter"), nullptr);
  const BoxesBesideTheStatusBar boxes(*frame_, shown_);
  DownloadHeld held(kBuildMs);
  const std::size_t from = OutputText().size();
  ASSERT_NO_FATAL_FAILURE(KeysOf(kCmdCompileDownloadRun, Qt::Key_F10));
  ASSERT_TRUE(PumpFor(kBuildMs, [&] { return held.Reached(); })) << OutputText();

  // The commands as the frame's tick shows them, on the menu and on the toolbar.
  frame_->UpdateCommandStates();
  const auto shown = [&](uint16_t command) {
    QAction* action = frame_->FindAction(command);
    for (QToolBar* bar : frame_->findChildren<QToolBar*>()) {
      QWidget* button = bar->widgetForAction(action);
      if (button != nullptr && button->isVisible() && button->isEnabled() != action->isEnabled()) return false;
    }
    return action->isEnabled();
  };
  for (const uint16_t command :
       {kCmdCompileDownloadRun, kCmdCompileDownload, kCmdDownload, kCmdCompile, kCmdSync, kCmdConnect, kCmdRun})
    EXPECT_FALSE(shown(command)) << command;
  EXPECT_TRUE(shown(kCmdDisconnect));
  // The status bar says what the chain does, not "Ready" beside the greyed commands, for
  // longer than a status text's twenty ticks.
  for (int tick = 0; tick < 30; ++tick) frame_->OnTimer();
  EXPECT_EQ(frame_->StatusPane(kPaneActivity)->text().toStdString(), "Downloading...");
  for (const Qt::Key key : {Qt::Key_F10, Qt::Key_F9, Qt::Key_F6, Qt::Key_F5}) {
    Keys(key);
    EXPECT_EQ(frame_->Process().GetCompilingDialog(), nullptr)
        << "a build started by " << QKeySequence(key).toString().toStdString();
  }
  ASSERT_TRUE(ToolbarClick(kCmdCompileDownloadRun));
  EXPECT_EQ(frame_->Process().GetCompilingDialog(), nullptr) << "a build started by the toolbar";
  EXPECT_FALSE(RunningProcessMask_AnyOf(RUNNING_BUILD));
  held.Release();

  ASSERT_TRUE(PumpFor(kControllerMs, [&] {
    return OutputText().find("Run ok...\n", from) != std::string::npos && ShownRunState() == 'R' &&
           frame_->GetDebugDocument() != nullptr;
  })) << OutputText().substr(from);
  const std::string since = OutputText().substr(from);
  for (const char* line : {"Compiling with 0 Warnings and 0 Errors\n", "Downloading...\n", "Download complete...\n",
                           "Running PLC...\n", "Run ok...\n"}) {
    const std::size_t first = since.find(line);
    EXPECT_NE(first, std::string::npos) << line << since;
    EXPECT_EQ(since.rfind(line), first) << "once: " << line << since;
  }
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
  ASSERT_TRUE(PumpFor(kControllerMs, [&] {
    frame_->UpdateCommandStates();
    return shown(kCmdCompileDownloadRun);
  }));
  StopAndDisconnect();
  controller.Kill();
}

// With the counter built, downloaded and running, Online > Disconnect; its contact on
// %IX0.0 given %IX99.99 in its property dialog and not saved; Online > Connect. No box
// tells an internal error, and the Output pane names no source file of the program:
// it tells once in words that %IX99.99 of the contact is no valid address, and that
// the sheet has changed since the program on the controller was built. The debug
// diagram draws the contact without a value.
TEST_F(FrameRoadTest, ConnectBesideASheetChangedSinceItsBuildSpeaksPlainlyAndLightsNothingItCannotRead) {
  ASSERT_TRUE(initialised_);
  GetPLCStatus().userDisconnect = 0;
  InstallPLCControlLayer();
  frame_->Process().StartSimulatedController(PLCSIM_LINK);
  SchemaEditorDoc* document = OpenSampleSheet("counter");
  ASSERT_NE(document, nullptr);
  ASSERT_TRUE(CompileDownloadRun()) << OutputText() << ::testing::PrintToString(shown_);
  ASSERT_TRUE(ChooseFromMenuBar("&Online", kCmdDisconnect));
  ASSERT_TRUE(
      PumpFor(kControllerMs, [] { return GetPLCStatus().GetConnectState() == 0 && !RunningProcessMask_Any(); }));

  SchemaEditorView& view = ViewOf(document);
  const SchemaComponent* contact = FindComponent(*document->GetSheet(), "INPUT", "%IX0.0");
  ASSERT_NE(contact, nullptr);
  ASSERT_TRUE(InPropertyDialog(view, *contact, [](QLineEdit* entry) {
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(entry, "%IX99.99");
    QTest::keyClick(entry, Qt::Key_Return);
  }));
  ASSERT_NE(FindComponent(*document->GetSheet(), "INPUT", "%IX99.99"), nullptr);
  ASSERT_TRUE(document->IsModified());

  shown_.clear();
  const std::size_t from = OutputText().size();
  ASSERT_TRUE(PumpFor(kControllerMs, [&] {
    frame_->UpdateCommandStates();
    return frame_->FindAction(kCmdConnect)->isEnabled();
  }));
  ASSERT_TRUE(ChooseFromMenuBar("&Online", kCmdConnect));
  ASSERT_TRUE(PumpFor(kControllerMs,
                      [&] {
                        return GetPLCStatus().GetConnectState() == 1 && frame_->GetDebugDocument() != nullptr &&
                               !shown_.empty();
                      }))
      << OutputText().substr(from) << ::testing::PrintToString(shown_);
  // Some restarts of the animation, each of which collects its items again: the user
  // widens the frame, and a second later the diagram's animation starts anew.
  const auto collects = [&] {
    const std::string told = OutputText().substr(from);
    int n = 0;
    for (std::size_t at = told.find("Collect, visible="); at != std::string::npos;
         at = told.find("Collect, visible=", at + 1))
      ++n;
    return n;
  };
  for (const int wider : {16, -16}) {
    const int before = collects();
    frame_->resize(frame_->width() + wider, frame_->height());
    EXPECT_TRUE(PumpFor(kControllerMs, [&] { return collects() > before; })) << OutputText().substr(from);
  }
  const std::string since = OutputText().substr(from);
  EXPECT_EQ(shown_, std::vector<std::string>{"Connection OK"});
  for (const char* internal : {"RaiseError", ".cpp", "Internal error"})
    EXPECT_EQ(since.find(internal), std::string::npos) << internal << "\n" << since;
  const std::string noAddress = "No valid address was assigned to %IX99.99 of component INPUT";
  const std::size_t told = since.find(noAddress);
  EXPECT_NE(told, std::string::npos) << since;
  EXPECT_EQ(since.find(noAddress, told + 1), std::string::npos) << "told once\n" << since;
  EXPECT_NE(since.find("has changed since the program on the controller was built: build and download it (F10) to "
                       "see the sheet run."),
            std::string::npos)
      << since;
  SchemaEditorDoc* debug = frame_->GetDebugDocument();
  ASSERT_NE(debug, nullptr);
  const SchemaComponent* shown = FindComponent(*debug->GetSheet(), "INPUT", "%IX99.99");
  ASSERT_NE(shown, nullptr);
  for (const SchemaAnimation::Item& item : SchemaAnimation::Snapshot())
    EXPECT_NE(item.component, shown) << "the contact is drawn with a value";
  document->SetModifiedFlag(false);
}

// The counter run with F10: a double click on its literal, on its own sheet brought to
// the front from its node, opens no dialog while the controller runs it, and the status
// bar says why and how to free the sheet. File > Close Workspace, chosen from the menu
// bar, disconnects first: Online > Disconnect and Stop are greyed and the status bar
// shows the controller stopped. The blinker opened next is editable: a double click on
// one of its literals opens the literal's dialog.
TEST_F(FrameRoadTest, CloseWorkspaceDisconnectsFirstAndTheWorkspaceOpenedNextIsEditable) {
  LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0"});
  ASSERT_NO_FATAL_FAILURE(ShowOnline(controller));
  ASSERT_NE(OpenSampleSheet("counter"), nullptr);
  ASSERT_TRUE(CompileDownloadRun()) << OutputText() << ::testing::PrintToString(shown_);
  SchemaEditorDoc* counter = DoubleClickSheetNode();
  ASSERT_NE(counter, nullptr);
  const SchemaComponent* preset = FindComponent(*counter->GetSheet(), "IDENT", "3");
  ASSERT_NE(preset, nullptr);
  EXPECT_FALSE(DoubleClickOpensAPropertyDialog(ViewOf(counter), CentreOf(ViewOf(counter), *preset)));
  const QString held =
      "The sheet is held while the controller runs the program: stop it (Online > Stop, F8) or disconnect "
      "(Online > Disconnect) to edit it";
  QLabel& activity = *frame_->StatusPane(kPaneActivity);
  EXPECT_TRUE(PumpFor(5000, [&] { return activity.text() == held; })) << activity.text().toStdString();

  ASSERT_TRUE(ChooseFromMenuBar("&File", kCmdCloseWorkspace));
  EXPECT_TRUE(
      PumpFor(kControllerMs, [] { return GetPLCStatus().GetConnectState() == 0 && !RunningProcessMask_Any(); }));
  frame_->UpdateCommandStates();
  EXPECT_FALSE(frame_->FindAction(kCmdDisconnect)->isEnabled());
  EXPECT_FALSE(frame_->FindAction(kCmdStop)->isEnabled());
  EXPECT_TRUE(frame_->FindAction(kCmdConnect)->isEnabled());
  EXPECT_EQ(ShownRunState(), 'S');

  SchemaEditorDoc* blinker = OpenSampleSheet("blinker");
  ASSERT_NE(blinker, nullptr);
  const SchemaComponent* duration = FindComponent(*blinker->GetSheet(), "IDENT32", nullptr);
  ASSERT_NE(duration, nullptr);
  EXPECT_TRUE(DoubleClickOpensAPropertyDialog(ViewOf(blinker), CentreOf(ViewOf(blinker), *duration)));
  controller.Kill();
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

// While the counter runs on the controller after F10, "Sheet properties" chosen from
// the menu of the sheet's empty area opens "FBD Page Properties", as the WorkSpace
// tree's item of the sheet does: on the debug diagram with the counter's own sheet
// closed (which opens it), then on the counter's sheet.
TEST_F(FrameRoadTest, SheetPropertiesFromTheSheetsMenuOpensItsDialogWhileTheProgramRuns) {
  LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0"});
  ASSERT_NO_FATAL_FAILURE(ShowOnline(controller));
  SchemaEditorDoc* counter = OpenSampleSheet("counter");
  ASSERT_NE(counter, nullptr);
  CloseByItsTab(counter);
  WorkspaceItem* item = ProcessTool::FirstSheetItem();
  ASSERT_TRUE(PumpFor(5000, [&] { return item->document == nullptr; }));
  ASSERT_TRUE(CompileDownloadRun()) << OutputText() << ::testing::PrintToString(shown_);

  // The dialog, once it shows, is closed with Escape.
  const auto opensPageProperties = [&](SchemaEditorDoc* document) {
    SchemaEditorView& view = ViewOf(document);
    bool opened = false;
    QTimer dialogWatch;
    QObject::connect(&dialogWatch, &QTimer::timeout, [&] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (opened || !window->isVisible() || window->windowTitle() != "FBD Page Properties") continue;
        opened = true;  // before the wait, whose events may call this again
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
      }
    });
    dialogWatch.start(50);
    bool chosen = false;
    const std::vector<std::string> items =
        MenuAt(view, ViewportPoint(view, kCounterFreePoint), kCmdPageProperties, &chosen);
    EXPECT_TRUE(chosen) << ::testing::PrintToString(items);
    return PumpFor(5000, [&] { return opened; });
  };
  SchemaEditorDoc* debug = frame_->GetDebugDocument();
  ASSERT_NE(debug, nullptr);
  ASSERT_TRUE(PumpFor(kControllerMs, [&] { return ViewOf(debug).IsPainted(); }));
  EXPECT_TRUE(opensPageProperties(debug)) << "on the debug diagram";
  EXPECT_NE(item->document, nullptr) << "the sheet opened";
  counter = DoubleClickSheetNode();
  ASSERT_NE(counter, nullptr);
  EXPECT_TRUE(opensPageProperties(counter)) << "on the counter's sheet";
  StopAndDisconnect();
  controller.Kill();
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

}  // namespace
