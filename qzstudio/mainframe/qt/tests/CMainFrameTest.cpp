/*
 * Drives the main window in-process, the way a user and its timer would, and checks what can be
 * seen afterwards: panes, toolbars, menus, status texts, traces and the saved configuration. The
 * frame tests share a fixture that holds a frame ready for each test, run commands through
 * ExecuteCommand and call OnTimer by hand, because queued output and status texts reach the window
 * only at a tick. Modal dialogs are answered by a script that must be installed before the command
 * that opens them. Posted work is awaited by pumping events. Configuration, controller status,
 * dispatcher and the compile exchange are process-wide, so tests that change them put back what
 * later ones could trip over.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "commons/os/dispatcher.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/MessageBox.h"
#include "qzstudio/controls/qt/MultiPurposeButton.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/CompilerMessages.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/AboutText.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/dialogs/qt/DCompiling.h"
#include "qzstudio/dialogs/qt/DEnvironmentConfig.h"
#include "qzstudio/dialogs/qt/DlgPorts.h"
#include "qzstudio/dockingpanes/QZToolBar.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/mainframe/ToolbarTable.h"
#include "qzstudio/mainframe/qt/MDIClientWindow.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"
#include "qzstudio/messageview/COutputWnd.h"
#include "qzstudio/plclink/SessionController.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/threads/qt/PerformanceMonitorPane.h"
#include "qzstudio/watches/WatchData.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "qzstudio/watches/qt/WatchWindow.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "qzstudio/workspace/WorkspaceProjectFile.h"
#include "testsupport/ScopedEnvironment.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"
#include "xchgqueue/xchgqueue.h"

namespace {

using qztest::PumpUntil;

// gtest builds a new fixture object for each test, so widgets hidden or toggled by one test do not
// reach the next. State outside the frame, such as the controller status or the session
// controller, is not covered by that, and the tests that touch it reset it themselves.
class CMainFrameTest : public ::testing::Test, protected qztest::FrameFixture {
 protected:
  CMainFrameTest() {
    // These are EXPECT checks because gtest's fatal ASSERT macros return from the function, which
    // a constructor does not allow. A failed check here is reported, but the test body still runs.
    EXPECT_EQ(created_, 0);
    EXPECT_TRUE(initialised_);
  }

  // The pane pointer is used unchecked, so the id has to be one the status bar holds.
  QString PaneText(int id) const { return frame_->StatusPane(id)->text(); }
  // Takes a copy of the Build tab's text, oldest line first. Lines pushed afterwards do not appear
  // in it, and lines still queued are missing until OnTimer has moved them into the window.
  std::vector<std::string> BuildLines() const {
    std::vector<std::string> lines;
    kQC_OutputWindow& build = frame_->GetOutputPane()->BuildWindow();
    for (int i = 0; i < build.Model().GetLineCount(); ++i) lines.push_back(build.GetLine(i)->text);
    return lines;
  }
  // The tab text in front of the tab bar that holds `tab`.
  QString FrontTabOf(const QString& tab) const {
    // QMainWindow makes its own tab bars for tabbed docks, so they are found by the text they
    // hold. The result equals the text asked for when that tab is the front one; with no bar
    // holding it the result is empty. If two bars held the same text, the first one found would
    // answer.
    for (const QTabBar* bar : frame_->findChildren<QTabBar*>()) {
      for (int i = 0; i < bar->count(); ++i) {
        if (bar->tabText(i) == tab) return bar->tabText(bar->currentIndex());
      }
    }
    return {};
  }
};

// Two pairs of panes share a place as tabs: WorkSpace with Watches on the left and Library with
// Performance on the right. Output has the bottom to itself.
TEST_F(CMainFrameTest, TheDefaultLayoutWithWorkSpaceInFront) {
  const auto area = [this](int id) { return frame_->dockWidgetArea(frame_->FindPaneById(id)); };
  EXPECT_EQ(area(kOutputPaneId), Qt::BottomDockWidgetArea);
  EXPECT_EQ(area(kPerformancePaneId), Qt::RightDockWidgetArea);
  EXPECT_EQ(area(kLibraryPaneId), Qt::RightDockWidgetArea);
  EXPECT_EQ(area(kWorkSpacePaneId), Qt::LeftDockWidgetArea);
  EXPECT_EQ(area(kWatchPaneId), Qt::LeftDockWidgetArea);
  // tabifiedDockWidgets leaves out the dock it is asked about, so a list of one means exactly two
  // panes share the tabs.
  EXPECT_EQ(frame_->tabifiedDockWidgets(frame_->FindPaneById(kWorkSpacePaneId)),
            QList<QDockWidget*>{frame_->FindPaneById(kWatchPaneId)});
  EXPECT_EQ(frame_->tabifiedDockWidgets(frame_->FindPaneById(kLibraryPaneId)),
            QList<QDockWidget*>{frame_->FindPaneById(kPerformancePaneId)});
  EXPECT_EQ(FrontTabOf("Workspace"), "Workspace");  // the WorkSpace pane's caption
  EXPECT_EQ(FrontTabOf("Library"), "Library");
  // An unknown pane id gives null and not a default pane, so callers have to check.
  EXPECT_EQ(frame_->FindPaneById(12345), nullptr);
  // 'X' names no side. The call still returns 1 and the pane stays at the bottom, so the return
  // value does not tell whether a pane moved.
  EXPECT_EQ(frame_->DockPaneToSide(frame_->FindPaneById(kOutputPaneId), 'X'), 1);
  EXPECT_EQ(area(kOutputPaneId), Qt::BottomDockWidgetArea);
}

// The Watches and Performance panes take the places of panes kWatchPaneId and kPerformancePaneId and
// receive the live values and the performance records.
TEST_F(CMainFrameTest, TheWatchAndPerformancePanesReceiveTheOnlineData) {
  WatchWindow* watch = frame_->GetWatchPane();
  PerformanceMonitorPane* performance = frame_->GetPerformancePane();
  ASSERT_NE(watch, nullptr);
  ASSERT_NE(performance, nullptr);
  EXPECT_EQ(frame_->FindPaneById(kWatchPaneId), watch);
  EXPECT_EQ(frame_->FindPaneById(kPerformancePaneId), performance);
  EXPECT_EQ(watch->windowTitle(), "Watches");
  EXPECT_EQ(performance->windowTitle(), "Performance Monitor");
  // The global watch window is the pane's model, not the widget, so code that knows only the
  // global writes to what this pane shows.
  EXPECT_EQ(GetWatchWindow(), &watch->Model());
  PerformanceRecord record;
  // The record carries 12 written bytes with its flag, and the pane shows them as "12 Bytes". The
  // test waits for the text because it need not be there when the update call returns.
  record.flags = PERFORMANCE_WRITTEN;
  record.writtenBytes = 12;
  PerformanceMonitor_Update(record);
  EXPECT_TRUE(PumpUntil([&] { return performance->Figures().Field(kFieldWrittenBytes) == "12 Bytes"; }));
  // Without the sections dialog "Section Edit" is greyed and the opener changes nothing.
  EXPECT_FALSE(watch->SectionEditButton()->isEnabled());
  // The opener returns 1 even with no dialog to show, so the unchanged section count is what
  // proves that nothing happened.
  const int sections = GetWatchInfoManager().GetWatchManager().GetSections().GetCount();
  EXPECT_EQ(frame_->EditWatchSections(), 1);
  EXPECT_EQ(GetWatchInfoManager().GetWatchManager().GetSections().GetCount(), sections);
}

TEST_F(CMainFrameTest, InitialisationCompleteIsPostedOnceOverRepaintsAndResizes) {
  // Widths run from 900 to 980 in steps of 20, each with a forced repaint. Handling the events
  // inside the loop lets the posted message run, so a second post from a later paint would be
  // counted too.
  for (int i = 0; i < 5; ++i) {
    frame_->resize(900 + 20 * i, 700);
    frame_->GetMDIClient()->viewport()->repaint();
    QApplication::processEvents();
  }
  EXPECT_EQ(trace_->Count("Posting: USERMSG_IDE_INIT_COMPLETE\n"), 1);
  EXPECT_EQ(trace_->Count("OnIDEInitComplete\n"), 1);
}

// The build, live-control and UI threads trace at once while a test counts the
// lines: every line is kept.
TEST(FrameTraceTest, LinesOfThreadsTracingAtOnceAreAllKept) {
  // Four threads of 20000 lines make 80000, enough for the writers to overlap with each other and
  // with the counting below.
  constexpr int kThreads = 4, kLines = 20000;
  qztest::TraceRecorder recorder(nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kLines; ++i) recorder.AddTraceLine('B', "line\n");
    });
  }
  // While the writers run, the count can be anything up to 80000, so only the upper bound is
  // checked. The reading itself matters here: it has to work while lines are being added.
  for (int i = 0; i < 200; ++i) EXPECT_LE(recorder.Count("line\n"), kThreads * kLines);
  // The exact counts below hold only once all writers have finished. Joining also has to come
  // before the vector is destroyed, since destroying a joinable std::thread ends the program.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(recorder.Count("line\n"), kThreads * kLines);
  EXPECT_EQ(recorder.Lines().size(), static_cast<std::size_t>(kThreads * kLines));
}

// A thread that traces after the frame is gone finds no Output pane to write to.
TEST(FrameTraceTest, NoOutputPaneOutlivesItsFrame) {
  {
    // The fixture is used as a plain local object, so the end of the block destroys the frame
    // while the test goes on and can look at the global pointer afterwards.
    const qztest::FrameFixture frame;
    ASSERT_NE(GetOutputWnd(), nullptr);
  }
  EXPECT_EQ(GetOutputWnd(), nullptr);
}

TEST_F(CMainFrameTest, TheBackgroundFillsAndTiles) {
  // The grab renders the viewport into an image, so the colours are those really painted. Each
  // pixel is masked with 0xFFFFFF because QImage::pixel returns the alpha in the top byte.
  const QImage image = frame_->GetMDIClient()->viewport()->grab().toImage();
  ASSERT_GT(image.width(), 100);
  EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, MDIClientWindow::kBorderColour & 0xFFFFFF);
  EXPECT_EQ(image.pixel(14, 14) & 0xFFFFFF, MDIClientWindow::kFieldColour & 0xFFFFFF);
  EXPECT_EQ(image.pixel(48, 48) & 0xFFFFFF, 0x182858u);  // the tile's diamond
  // The same colour one tile further right, at 96 + 48 = 144, shows that the picture repeats every
  // 96 pixels and is not stretched.
  EXPECT_EQ(image.pixel(96 + 48, 48) & 0xFFFFFF, 0x182858u);
}

TEST_F(CMainFrameTest, ToolbarsTooltipsAndShowHide) {
  for (const int id : {89, 93, 117, 738}) {
    ASSERT_NE(frame_->FindToolbar(id), nullptr);
    EXPECT_EQ(frame_->toolBarArea(frame_->FindToolbar(id)), Qt::TopToolBarArea);
    // Only the top area is allowed, so a user cannot drag a toolbar to another side of the window.
    EXPECT_EQ(frame_->FindToolbar(id)->allowedAreas(), Qt::TopToolBarArea);
  }
  EXPECT_EQ(frame_->FindToolbar(117)->windowTitle(), "Standard & Edit");
  // Each action keeps its command id in data(). The whole list is compared, so the order of the
  // buttons counts as well; an action without data would show up as 0 and break the match.
  std::vector<int> buttons;
  for (const QAction* action : frame_->FindToolbar(89)->actions()) buttons.push_back(action->data().toInt());
  EXPECT_EQ(buttons,
            (std::vector<int>{kCmdConnect, kCmdDisconnect, kCmdSync, kCmdCompile, kCmdDownload, kCmdRun,
                              kCmdCompileDownloadRun, kCmdPause, kCmdStop, kCmdWatchSectionsEdit, kCmdMonitoring}));
  // The tooltip has two lines, the description first and the command's short name second.
  EXPECT_EQ(frame_->FindAction(kCmdCompile)->toolTip(), "Compiles the project\nCompile");
  // Commands of later work show disabled; the frame's own are enabled.
  EXPECT_FALSE(frame_->FindAction(kCmdPause)->isEnabled());
  EXPECT_TRUE(frame_->FindAction(kCmdViewCompileToolbar)->isEnabled());
  EXPECT_TRUE(frame_->FindAction(kCmdViewCompileToolbar)->isChecked());
  frame_->ExecuteCommand(kCmdViewCompileToolbar);
  // isHidden tells whether the toolbar itself was hidden. isVisible would also depend on whether
  // the frame is on screen.
  EXPECT_TRUE(frame_->FindToolbar(89)->isHidden());
  EXPECT_FALSE(frame_->FindAction(kCmdViewCompileToolbar)->isChecked());
  frame_->ExecuteCommand(kCmdViewCompileToolbar);
  EXPECT_FALSE(frame_->FindToolbar(89)->isHidden());
  EXPECT_TRUE(frame_->FindAction(kCmdViewCompileToolbar)->isChecked());
  EXPECT_EQ(frame_->ExecuteCommand(kCmdPause), 0);  // Pause has no handler
}

// The actions of a menu and its submenus.
void CollectMenuActions(const QMenu& menu, std::vector<QAction*>& out) {
  // Walks the menu depth first. An entry that opens a submenu is not collected itself, only the
  // entries below it, and separators are left out because they carry no text.
  for (QAction* action : menu.actions()) {
    if (action->menu() != nullptr) {
      CollectMenuActions(*action->menu(), out);
    } else if (!action->isSeparator()) {
      out.push_back(action);
    }
  }
}

// Every button of the four toolbars and every item of the menus says what it does in
// its tooltip and its status text: none is empty or reads "???".
TEST_F(CMainFrameTest, EveryToolbarButtonAndMenuItemSaysWhatItDoes) {
  std::vector<QAction*> actions;
  for (const int id : {89, 93, 117, 738}) {
    for (QAction* action : frame_->FindToolbar(id)->actions()) {
      if (!action->isSeparator()) actions.push_back(action);
    }
  }
  // top->menu() is used unchecked, so every entry of the menu bar must open a menu; a plain
  // command placed directly on the bar would crash this test.
  for (QAction* top : frame_->menuBar()->actions()) CollectMenuActions(*top->menu(), actions);
  // Without a lower bound the loop below would pass on an empty list. ASSERT stops the test here
  // if the collecting went wrong.
  ASSERT_GT(actions.size(), 100u);
  for (const QAction* action : actions) {
    const std::string name = action->text().toStdString();
    EXPECT_FALSE(action->toolTip().isEmpty()) << name;
    EXPECT_FALSE(action->toolTip().contains("???")) << name;
    EXPECT_FALSE(action->statusTip().isEmpty()) << name;
    EXPECT_FALSE(action->statusTip().contains("???")) << name;
  }
}

// One name for the product and one for its script language in what a user reads: the
// window's title, every menu and toolbar text, every UI text (the panes' menus and the
// dialogs' labels) and the about box.
TEST_F(CMainFrameTest, OneProductNameAndOneScriptLanguageName) {
  // Gathers all texts into one list first, so that the two patterns below are applied alike to
  // titles, actions, UI texts and the about box.
  std::vector<std::string> texts{frame_->windowTitle().toStdString(), AboutText()};
  for (QAction* action : frame_->findChildren<QAction*>()) {
    for (const QString& text : {action->text(), action->toolTip(), action->statusTip()})
      texts.push_back(text.toStdString());
  }
  for (const QWidget* window : frame_->findChildren<QWidget*>()) texts.push_back(window->windowTitle().toStdString());
  // The counter is an int because a uint16_t would wrap from 0xFFFF to 0 and the loop would never
  // end. A code without a text gives null or the placeholder for that code, and both are left out.
  for (int code = 0; code <= 0xFFFF; ++code) {
    const char* text = GetUiText(static_cast<uint16_t>(code));
    if (text != nullptr && std::string(text) != MissingUiText(static_cast<uint16_t>(code))) texts.push_back(text);
  }
  EXPECT_EQ(frame_->windowTitle(), "Tarvex");
  EXPECT_EQ(GetUiText(kCmdNewScript), std::string("New BrioBASIC Script"));
  const std::regex strayName("qzstudio|Quenby PLC|VantoBASIC|zoRIRIR", std::regex::icase);
  // Needs the start of the text or a character other than "o" before BASIC, so "BrioBASIC" passes
  // and "QuickBASIC" fails. Letter case is ignored, so the ordinary word "basic" fails as well.
  // "VantoBASIC" also has the "o" in front and slips through here, which is why the first pattern
  // names it.
  const std::regex otherBasic("(^|[^o])BASIC", std::regex::icase);  // any BASIC but BrioBASIC
  for (const std::string& text : texts) {
    EXPECT_FALSE(std::regex_search(text, strayName)) << text;
    EXPECT_FALSE(std::regex_search(text, otherBasic)) << text;
  }
  // With a workspace open the title gains more text, but it must still begin with the product
  // name; rfind with position 0 tests just the beginning.
  ASSERT_FALSE(OpenSample("counter").empty());
  EXPECT_EQ(frame_->windowTitle().toStdString().rfind("Tarvex - ", 0), 0u);
}

// Renders an icon at the toolbar's size, so that two icons can be compared by their pixels
// whatever source they were made from.
QImage Picture(const QIcon& icon) { return icon.pixmap(kToolbarImageSize, kToolbarImageSize).toImage(); }

// Icon themes of the machine that differ from the program's: a "breeze" theme of the
// user's own whose images of the commands are red squares, in place before the frame
// is made.
class MachineIconThemes {
 protected:
  // The members below are initialised before this body runs, so XDG_DATA_HOME already points to
  // the temporary folder. Qt looks for icon themes in the "icons" folder under it.
  MachineIconThemes() {
    const std::string theme = data_.path() + "icons/breeze/";
    qztest::WriteWholeFile(theme + "index.theme",
                           "[Icon Theme]\nName=Breeze\nDirectories=actions/22\n\n"
                           "[actions/22]\nSize=22\nType=Fixed\nContext=Actions\n");
    std::filesystem::create_directories(theme + "actions/22");
    for (const ToolbarDefinition& toolbar : ToolbarDefinitions()) {
      for (const uint16_t id : toolbar.buttons) {
        // A command without an image name gives null here. It has to be skipped because adding a
        // null pointer to a std::string is undefined behaviour.
        if (CommandImageName(id) == nullptr) continue;
        qztest::WriteWholeFile(theme + "actions/22/" + CommandImageName(id) + ".svg", kRedSquare);
      }
    }
  }
  // One picture for all commands makes a mix-up visible: a button that took its image from this
  // theme would differ from its own file, and two such buttons would look alike.
  static constexpr const char* kRedSquare =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"22\" height=\"22\">"
      "<rect width=\"22\" height=\"22\" fill=\"#ff0000\"/></svg>";

 private:
  // Declared before home_, which is initialised from its path. Members are destroyed in reverse
  // order, so the folder outlives the environment setting that points to it.
  qztest::TempFolder data_;
  qztest::ScopedEnvironment home_{"XDG_DATA_HOME", data_.path()};
};

// Base classes are constructed from left to right, so the order of this list is what puts the
// theme on disk before the frame loads its icons. Swapping the last two would build the frame
// first and the test would no longer prove anything about foreign themes.
class CMainFrameImagesTest : public ::testing::Test, protected MachineIconThemes, protected qztest::FrameFixture {};

// Every toolbar button shows the image of its command's file in the program's icon
// theme, each command its own (Connect, Compile and Copy alike no more), whatever
// themes the machine has; a menu entry of such a command shows the same; the
// application's icon theme, which message boxes and dialogs draw from, is not changed
// by it.
TEST_F(CMainFrameImagesTest, ToolbarAndMenuImagesComeFromTheProgramsIconTheme) {
  const QString previous = QIcon::themeName();
  const QStringList previousPaths = QIcon::themeSearchPaths();
  std::set<QByteArray> pictures;
  int buttons = 0;
  for (const ToolbarDefinition& toolbar : ToolbarDefinitions()) {
    for (const uint16_t id : toolbar.buttons) {
      // An id of 0 is no command: it has no action to look up and must not enter the count that is
      // compared with the number of pictures.
      if (id == 0) continue;
      ++buttons;
      const std::string file = CommandImageFile(id);
      ASSERT_EQ(file.rfind(kCommandImageFolder, 0), 0u) << id;
      ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file << " is not in the theme";
      const QImage shown = Picture(frame_->FindAction(id)->icon());
      // The expected picture is drawn straight from the file, without any theme lookup, and must
      // match the button's pixel for pixel.
      EXPECT_EQ(shown, Picture(QIcon(QString::fromStdString(file)))) << id << " " << file;
      // QByteArray copies the pixels, so the entry stays valid after `shown` is gone. Equal
      // pictures collapse to one entry, which is how the count after the loops finds commands that
      // look alike. A command placed on two toolbars would be counted twice and fail too.
      pictures.insert(QByteArray(reinterpret_cast<const char*>(shown.constBits()), shown.sizeInBytes()));
    }
  }
  EXPECT_EQ(pictures.size(), static_cast<std::size_t>(buttons)) << "two commands share an image";
  const QList<QAction*> menus = frame_->menuBar()->actions();
  bool compileInMenu = false;
  for (const QAction* menu : menus) {
    // Looks only at the direct entries of each menu, not into submenus, so Compile has to sit at
    // the first level.
    if (menu->menu() == nullptr) continue;
    for (const QAction* entry : menu->menu()->actions()) compileInMenu |= entry->data().toInt() == kCmdCompile;
  }
  EXPECT_TRUE(compileInMenu);
  EXPECT_FALSE(frame_->FindAction(kCmdCompile)->icon().isNull());
  EXPECT_EQ(QIcon::themeName(), previous);
  EXPECT_EQ(QIcon::themeSearchPaths(), previousPaths);
}

TEST_F(CMainFrameTest, PaneCommandsToggleAndCheck) {
  EXPECT_TRUE(frame_->FindAction(kCmdViewOutput)->isChecked());
  // The same command hides and shows the pane, and its check mark must follow at once, without a
  // timer tick.
  frame_->ExecuteCommand(kCmdViewOutput);
  EXPECT_TRUE(frame_->FindPaneById(kOutputPaneId)->isHidden());
  EXPECT_FALSE(frame_->FindAction(kCmdViewOutput)->isChecked());
  frame_->ExecuteCommand(kCmdViewOutput);
  EXPECT_FALSE(frame_->FindPaneById(kOutputPaneId)->isHidden());
}

TEST_F(CMainFrameTest, LooksCarryTheRadioMarkAndAreWrittenButNotReadBack) {
  EXPECT_EQ(frame_->GetApplicationLook(), kCmdLookVisualStudio2008);
  EXPECT_TRUE(frame_->FindAction(kCmdLookVisualStudio2008)->isChecked());
  frame_->ExecuteCommand(kCmdLookWindowsXP);
  EXPECT_TRUE(frame_->FindAction(kCmdLookWindowsXP)->isChecked());
  EXPECT_FALSE(frame_->FindAction(kCmdLookVisualStudio2008)->isChecked());
  // The chosen look is stored as its command id.
  EXPECT_EQ(QSettings().value("ApplicationLook").toInt(), kCmdLookWindowsXP);
  EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
  // A second frame in the same process sees the setting just written, yet it starts with the
  // default look. Reading the setting back at start would fail here.
  CMainFrame second;
  EXPECT_EQ(second.GetApplicationLook(), kCmdLookVisualStudio2008);
}

TEST_F(CMainFrameTest, TheBuildTabNamesTheThreeFolders) {
  const std::vector<std::string> lines = BuildLines();
  const std::vector<std::string> expected = {"RootFile = " + folder_.path() + "veltrona.dat",
                                             "AppDir = " + folder_.path(), "DatDir = " + data_};
  // std::search looks for the three lines as one unbroken run in this order, so other lines may
  // stand before or after them but not between.
  EXPECT_NE(std::search(lines.begin(), lines.end(), expected.begin(), expected.end()), lines.end());
  EXPECT_TRUE(shown_.empty());
}

TEST_F(CMainFrameTest, StatusPanes) {
  frame_->SetStatusText("Saving Main.fbd");
  // A status text lasts 20 ticks: after 19 it still stands, and the next one replaces it with
  // "Ready".
  for (int tick = 0; tick < 19; ++tick) frame_->OnTimer();
  EXPECT_EQ(PaneText(kPaneActivity), "Saving Main.fbd");
  frame_->OnTimer();
  EXPECT_EQ(PaneText(kPaneActivity), "Ready");
  EXPECT_EQ(PaneText(kPaneTarget), "Kestrel");
  EXPECT_EQ(PaneText(kPaneMode), "ADV");
  EXPECT_EQ(PaneText(kPaneModified), "");
  // A reference to the live configuration, not a copy. The changes below need no apply call; the
  // status pane picks them up at the next tick.
  CommSection& comm = GetIDEConfiguration().comm;
  comm.portType = 1;
  comm.serialPort = 33;
  comm.serialBaudRate = 19200;
  comm.stationAddress = 2;
  frame_->OnTimer();
  // For serial port 33 nothing stands before the colon, while the baud rate and station address
  // are still shown.
  EXPECT_EQ(PaneText(kPaneConnection), ": 19200 N81 - Adr = 2 (S_________)(0)");
  comm.portType = 3;
  // The address is read from the highest byte down: 0x0A, 0x00, 0x00, 0x01 gives 10.0.0.1. The
  // 19200 after TNL is the serial baud rate set above, taken over because of
  // tunnelUsesSerialBaudRate.
  comm.lanAddress = 0x0A000001;
  comm.tunnelUsesSerialBaudRate = 1;
  frame_->OnTimer();
  EXPECT_EQ(PaneText(kPaneConnection), "ETH: IP 10.0.0.1 - TNL 19200 N81 - Adr = 2 (S_________)(0)");
  frame_->SetCursorText(3, 4, "K2");
  frame_->OnTimer();
  EXPECT_EQ(PaneText(kPaneCursor), "X: 3,Y: 4 (K2)");
}

TEST_F(CMainFrameTest, TheTimerPumpsTheOutputPane) {
  // The message is only queued by the push and becomes a line of the Build tab at the tick,
  // without its newline.
  CompilerMessagePushInfo("from the build\n");
  frame_->OnTimer();
  EXPECT_EQ(BuildLines().back(), "from the build");
}

TEST_F(CMainFrameTest, ClosingSavesTheDockingSetAndLeavesTheDispatcherLast) {
  EXPECT_EQ(GetDispatcher().IsEnabled(SUBSCRIBER_MAINFRAME), 1);
  // The shutdown order is checked on the list of step names. The frame stops being a dispatcher
  // client before the live-control thread is stopped, and the dispatcher itself goes down only
  // after that thread.
  const std::vector<const char*> steps = CMainFrame::DestroyStepNames();
  const auto at = [&](const char* name) {
    return std::find_if(steps.begin(), steps.end(), [&](const char* s) { return std::string(s) == name; });
  };
  EXPECT_LT(at("DisableDispatcherClient"), at("StopLiveControlThread"));
  EXPECT_LT(at("StopLiveControlThread"), at("ShutdownDispatcher"));
  EXPECT_TRUE(frame_->close());
  EXPECT_EQ(frame_->GetSystemCommandFlag(), 1);
  // After closing, the dispatcher must hold no entry for the frame, since a message sent to it
  // would have no receiver.
  EXPECT_EQ(GetDispatcher().FindSubscriber(SUBSCRIBER_MAINFRAME), nullptr);
  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_file(UserConfigPath().c_str()));
  std::vector<std::string> ids;
  // select_nodes on this path gives the toolbars in document order, so the comparison below checks
  // the order they were saved in as well as their ids.
  for (const pugi::xpath_node& toolbar : saved.select_nodes("//docking/dockingset[@id='1']/toolbars/toolbar"))
    ids.push_back(toolbar.node().attribute("id").value());
  EXPECT_EQ(ids, (std::vector<std::string>{"89", "738", "117", "93"}));
  EXPECT_FALSE(saved.select_node("//directories/appdata").node().empty());
}

// The settings commands are enabled while the dialog table holds their dialogs; each
// opens its real dialog, and only OK brings the copies back and rewrites config.xml.
TEST_F(CMainFrameTest, SettingsCommandsFollowTheDialogTable) {
  // Each row pairs a command with its dialog and the id of its OK button, which is not the same
  // for the two sheets.
  const struct {
    uint16_t command;
    int dialog;
    int okButton;
  } cases[] = {{kCmdEnvironment, kDialogEnvironment, kIdSheetOk}, {kCmdPort, kDialogPorts, kIdOk}};
  RegisterConfigurationDialogs();
  for (const auto& c : cases) {
    {
      // Leaves the dialog's place in the table empty for this block only; after it the command is
      // enabled again. The states are recomputed by an explicit call on both sides because the
      // table does not update the actions.
      ScopedDialog empty(c.dialog);
      frame_->UpdateCommandStates();
      EXPECT_FALSE(frame_->FindAction(c.command)->isEnabled()) << c.command;
      EXPECT_EQ(frame_->ExecuteCommand(c.command), 0) << c.command;
    }
    frame_->UpdateCommandStates();
    EXPECT_TRUE(frame_->FindAction(c.command)->isEnabled()) << c.command;
    // Cancel comes first on purpose. After OK the port type is already 3 and the colour already 0,
    // so a Cancel that wrongly applied its changes could no longer be told from a correct one.
    for (const int button : {kIdCancel, c.okButton}) {
      const std::string before = qztest::ReadWholeFile(UserConfigPath());
      const uint8_t portType = GetIDEConfiguration().comm.portType;
      const uint32_t background = GetIDEConfiguration().ideOptions.display.colours[2].colour;
      std::string opened;
      // ExecuteCommand does not return while the modal dialog is open, so the script has to be in
      // place before the call. It makes one change on the sheet and then presses the button, which
      // ends the dialog.
      ScopedModalScript script([&](QDialog& dialog) {
        auto* sheet = dynamic_cast<kQC_PropertySheet*>(&dialog);
        ASSERT_NE(sheet, nullptr);
        opened = dialog.objectName().toStdString();
        if (auto* ports = dynamic_cast<DlgPorts*>(sheet)) {
          ports->SetActivePage(kLanPageIndex);
          ports->GetPage(kLanPageIndex)->SetCheck(DlgPorts_Page_Lan::kIdUseLan, 1);
        } else if (auto* environment = dynamic_cast<DEnvironmentConfig*>(sheet)) {
          environment->ColorsPage().OnPresetChosen(1);
        }
        sheet->OnCommand(button);
      });
      EXPECT_EQ(frame_->ExecuteCommand(c.command), 1);
      EXPECT_EQ(opened, c.dialog == kDialogPorts ? "DlgPorts" : "DEnvironmentConfig");
      const bool ok = button != kIdCancel;
      // With OK the port type must become 3, or the colour 0 from the preset. With Cancel the
      // value read before the dialog opened must still be there.
      const bool applied = c.dialog == kDialogPorts
                               ? GetIDEConfiguration().comm.portType == (ok ? 3 : portType)
                               : GetIDEConfiguration().ideOptions.display.colours[2].colour == (ok ? 0u : background);
      EXPECT_TRUE(applied) << c.command << " " << button;
      // Compares "the file changed" with "OK was pressed", so one line covers both rounds: Cancel
      // has to leave config.xml the same byte for byte.
      EXPECT_EQ(qztest::ReadWholeFile(UserConfigPath()) != before, ok) << c.command << " " << button;
    }
  }
}

// A session's simulated controller holds while the Port settings name no controller of
// the user's own; OK on one ends it, and the configuration never holds it.
TEST_F(CMainFrameTest, APortChosenInTheSettingsEndsTheSimulatedController) {
  RegisterConfigurationDialogs();
  // OK is pressed in both rounds. Leaving the port pages alone keeps the simulated controller, and
  // choosing the LAN port drops it.
  const struct {
    bool chooseLan;
    bool kept;
  } cases[] = {{false, true}, {true, false}};
  for (const auto& c : cases) {
    SetSessionController(SessionController{0x7F000001, 40123});
    frame_->UpdateStatusPanes();
    EXPECT_TRUE(frame_->StatusPane(kPaneConnection)->text().startsWith("ETH: IP 127.0.0.1:40123 - TNL"));
    ScopedModalScript script([&](QDialog& dialog) {
      auto* ports = dynamic_cast<DlgPorts*>(&dialog);
      ASSERT_NE(ports, nullptr);
      if (c.chooseLan) {
        ports->SetActivePage(kLanPageIndex);
        ports->GetPage(kLanPageIndex)->SetCheck(DlgPorts_Page_Lan::kIdUseLan, 1);
      }
      ports->OnCommand(kIdOk);
    });
    EXPECT_EQ(frame_->ExecuteCommand(kCmdPort), 1);
    EXPECT_EQ(GetSessionController().has_value(), c.kept) << c.chooseLan;
    // The port number 40123 serves as a marker: it must appear nowhere in the saved file, even in
    // the round that keeps the controller.
    const std::string saved = qztest::ReadWholeFile(UserConfigPath());
    EXPECT_EQ(saved.find("40123"), std::string::npos);
    EXPECT_NE(saved.find(c.chooseLan ? "<port_type type=\"3\"" : "<port_type type=\"1\""), std::string::npos);
  }
  // The session controller is global, so a failed expectation above must not leave it set for the
  // tests that follow.
  SetSessionController(std::nullopt);
}

// The three clock and timer commands open the one sheet while the table holds it.
TEST_F(CMainFrameTest, ClockTimerCommandsOpenTheSheet) {
  RegisterConfigurationDialogs();
  // A queue for the live-control thread, so that the sheet starts no thread.
  GetDispatcher().Subscribe(SUBSCRIBER_LIVECONTROL, nullptr, 100);
  // The menu's entry asks for a working link.
  GetPLCStatus().connectState = 1;
  // Both fields are set for the commands to open the sheet, and both are cleared again below
  // because the status is shared by the whole process.
  GetPLCStatus().online = 1;
  for (const uint16_t command : {kCmdRtcWeekTimer, kCmdRtcTest, kCmdRtcWeekTimerAlt}) {
    {
      // With no dialog in the table the command reports 0 and opens nothing, so no script is
      // needed yet.
      ScopedDialog empty(kDialogClockTimers);
      EXPECT_EQ(frame_->ExecuteCommand(command), 0) << command;
    }
    std::string opened;
    ScopedModalScript script([&](QDialog& dialog) {
      opened = dialog.objectName().toStdString();
      if (auto* sheet = dynamic_cast<kQC_PropertySheet*>(&dialog)) sheet->OnCommand(kIdSheetOk);
    });
    EXPECT_EQ(frame_->ExecuteCommand(command), 1) << command;
    EXPECT_EQ(opened, "DlgDomoticFunctions") << command;
  }
  GetPLCStatus().connectState = 0;
  GetPLCStatus().online = 0;
  GetDispatcher().Unsubscribe(SUBSCRIBER_LIVECONTROL);
}

TEST_F(CMainFrameTest, TheCompilingWindowFollowsTheExchangeAndCloses) {
  RegisterConfigurationDialogs();
  ASSERT_TRUE(frame_->Process().OpenCompilingDialog());
  // A QPointer turns null when its widget is destroyed, so the test can see the window go without
  // touching freed memory.
  QPointer<QWidget> window = frame_->Process().GetCompilingDialog();
  auto* dialog = dynamic_cast<DCompiling*>(window.data());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(frame_->Process().OpenCompilingDialog());
  EXPECT_EQ(frame_->Process().GetCompilingDialog(), window.data());  // a second open keeps the one window
  tagCOMPILINGPROGRESSION record{};
  record.flags = 0x04;
  // snprintf cuts the text to the size of the field and always ends it with a zero.
  std::snprintf(record.statusText, sizeof record.statusText, "%s", "Assembling ...");
  ASSERT_EQ(DLL_Exchange_SetCompilingProgression(&record), 1);
  // The record waits in the exchange; the window's text stays empty until the tick fetches it.
  EXPECT_EQ(dialog->Texts().status, "");
  frame_->OnTimer();
  EXPECT_EQ(dialog->Texts().status, "Assembling ...");
  // The button posts 0x5A4; the frame destroys the window when it handles it.
  QTest::mouseClick(qobject_cast<QPushButton*>(dialog->GetControl(DCompiling::kIdButton)), Qt::LeftButton);
  // The click only posts a message, so the window still exists when mouseClick returns. Events
  // have to be pumped before it can disappear.
  EXPECT_TRUE(PumpUntil([&] { return window.isNull(); }));
  EXPECT_EQ(frame_->Process().GetCompilingDialog(), nullptr);
  frame_->OnTimer();  // later updates have no window to reach

  // The second half opens a new window and closes the frame over it; the window must not outlive
  // the frame that handles its button.
  ASSERT_TRUE(frame_->Process().OpenCompilingDialog());
  window = frame_->Process().GetCompilingDialog();
  EXPECT_TRUE(frame_->close());
  EXPECT_TRUE(window.isNull());
  // The exchange is not part of the frame and keeps its last record, so one with no flags is
  // stored for whatever reads it next.
  record.flags = 0;
  DLL_Exchange_SetCompilingProgression(&record);
}

}  // namespace

namespace {

TEST_F(CMainFrameTest, ToolbarsSitInTwoRowsAndTheirCaptureIsTraced) {
  frame_->ExecuteCommand(kCmdCaptureEditToolbars);
  const DockingStateList& states = frame_->GetDockingLayout().GetStates();
  // Gives row and column as captured, or (-1, -1) when the set has no entry for the toolbar, so a
  // missing one fails the comparison and causes no null access.
  const auto place = [&](int32_t id) {
    const DockingPaneState* state = states.Find(DOCKINGSET_EDIT, id);
    return state != nullptr ? std::make_pair(state->row, state->column) : std::make_pair(-1, -1);
  };
  EXPECT_EQ(place(kToolbarCompile), std::make_pair(0, 0));
  EXPECT_EQ(place(kToolbarDiagramTools), std::make_pair(0, 1));
  EXPECT_EQ(place(kToolbarStandard), std::make_pair(1, 0));
  EXPECT_EQ(place(kToolbarLibrary), std::make_pair(1, 1));
  EXPECT_EQ(states.Find(DOCKINGSET_EDIT, kToolbarCompile)->dockedRect.top, 0);
  // The capture fills only the edit set; the run set must stay without an entry.
  EXPECT_EQ(states.Find(DOCKINGSET_RUN, kToolbarCompile), nullptr);
  EXPECT_EQ(trace_->Count("Docking site consist of 2 rows\n"), 1);
  EXPECT_EQ(trace_->Count("Toolbar 738 is on row 1 in position 1 layout is 8192\n"), 1);
}

TEST_F(CMainFrameTest, SaveAllDocumentsWritesItsLinesAtTheNextTick) {
  EXPECT_EQ(frame_->SaveAllDocuments(), 1);
  frame_->OnTimer();
  const std::vector<std::string> lines = BuildLines();
  // Stops the test when there are fewer than two lines; size() - 2 is unsigned and would wrap to a
  // huge index.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Saving all ...");
  EXPECT_EQ(lines.back(), "Done");
  EXPECT_FALSE(CMainFrame::HasPendingLiveControlRequests());
}

// "Section Edit" opens the sections dialog on a copy: OK puts the copy back (the
// current section, gone, becomes 0), refreshes the Watches pane and marks the
// workspace modified; Cancel leaves everything, down to the saved project file.
TEST_F(CMainFrameTest, EditWatchSectionsKeepsOnlyWhatOkGivesBack) {
  WatchManager& watches = GetWatchInfoManager().GetWatchManager();
  // Supplies section 0. With the three added below there are four, the number the dialog is
  // expected to see.
  watches.EnsureDefaultSection();
  for (const uint8_t code : {1, 2, 3}) {
    WatchSection section;
    section.Set(code, ("Section " + std::to_string(code)).c_str(), "");
    watches.AddSection(&section, 1);
  }
  watches.SetCurrentSection(3);
  // The pane is made to show section 3 as well, since the removal has to move both the current and
  // the shown section.
  frame_->GetWatchPane()->Model().ShowSection(0, 3);
  const std::string workspace = folder_.path() + "Plant.qzw";
  qztest::WriteWholeFile(workspace, "workspace");
  // Saves the project file once as the reference that both rounds are compared with after saving
  // again.
  ASSERT_EQ(SaveWorkspaceProjectFile(workspace.c_str()), 1);
  const std::string saved = qztest::ReadWholeFile(WorkspaceProjectFilePath(workspace.c_str()));
  // Cancel runs first because OK removes section 3 for good, and the second round still needs all
  // four sections.
  for (const int answer : {QDialog::Rejected, QDialog::Accepted}) {
    GetWorkspaceManager().SetModified(0);
    int shownSections = -1;
    ScopedDialog dialog(kDialogWatchSections,
                        DialogTable::Runner<WatchSectionList>([&](QWidget* parent, WatchSectionList& copy) {
                          EXPECT_EQ(parent, frame_);
                          shownSections = copy.GetCount();
                          // Section 3 is removed from the copy in both rounds, so only the answer
                          // decides whether the manager loses it.
                          copy.Remove(copy.IndexOfId(3));
                          return answer;
                        }));
    EXPECT_EQ(frame_->EditWatchSections(), 1);
    EXPECT_EQ(shownSections, 4);
    const bool ok = answer == QDialog::Accepted;
    // After OK three sections remain and the current one falls back from 3 to 0; after Cancel
    // there are still four and 3 stays current.
    EXPECT_EQ(watches.GetSections().GetCount(), ok ? 3 : 4);
    EXPECT_EQ(watches.GetCurrentSection(), ok ? 0 : 3);
    EXPECT_EQ(frame_->GetWatchPane()->Model().GetShownSection(), ok ? 0 : 3);
    EXPECT_EQ(frame_->GetWatchPane()->Model().Sections().size(), ok ? 3u : 4u);
    EXPECT_EQ(GetWorkspaceManager().IsModified(), ok ? 1 : 0);
    ASSERT_EQ(SaveWorkspaceProjectFile(workspace.c_str()), 1);
    // Reads as "unchanged exactly when cancelled": the newly saved file equals the reference after
    // Cancel and must differ from it after OK.
    EXPECT_EQ(qztest::ReadWholeFile(WorkspaceProjectFilePath(workspace.c_str())) == saved, !ok);
  }
}

}  // namespace
