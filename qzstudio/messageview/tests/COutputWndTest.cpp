#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "commons/os/kqprcs.h"
#include "msgcenter/msgcenter.h"
#include "platform/qt/QtMessageSink.h"
#include "qzstudio/controls/ContextMenuItems.h"
#include "qzstudio/core/CompilerMessages.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/messageview/COutputWnd.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

// Stands in for the main frame: records what is posted to it.
class FrameRecorder : public MessageWindow {
 public:
  void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    posted.push_back({message, wParam, lParam});
  }
  intptr_t Send(uint32_t, uintptr_t, intptr_t) override { return 0; }
  std::vector<platform::PostedMessage> posted;
};

struct ShownMenu {
  int chosen = 0;
  std::vector<std::pair<int, bool>> items;  // command and enabled, separators left out
};

class COutputWndTest : public ::testing::Test {
 protected:
  COutputWndTest() {
    SetUiLanguage(kUiLanguageEnglish);
    SetMainFrame(&frame_);
    pane_.SetContextMenuRunner([this](QMenu& menu, const QPoint&) -> QAction* {
      menu_.items.clear();
      QAction* chosen = nullptr;
      for (QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        menu_.items.push_back({action->data().toInt(), action->isEnabled()});
        if (action->data().toInt() == menu_.chosen && action->isEnabled()) chosen = action;
      }
      return chosen;
    });
    CompilerMessageClear();
  }
  ~COutputWndTest() override { SetMainFrame(nullptr); }

  // As the output window posts them to the pane.
  void DoubleClick(const OutputWindowLine& line) {
    QApplication::postEvent(&pane_,
                            new platform::PostedMessageEvent(
                                {USERMSG_OUTPUT_DBLCLK, 0, reinterpret_cast<intptr_t>(new OutputWindowLine(line))}));
    QApplication::processEvents();
  }
  void RightClick(int windowId, int y, int choose) {
    menu_.chosen = choose;
    QApplication::postEvent(&pane_, new platform::PostedMessageEvent(
                                        {USERMSG_CONTROL_NOTIFY, static_cast<uintptr_t>(windowId), 5 | (y << 16)}));
    QApplication::processEvents();
  }
  static int Rows(kQC_OutputWindow& window) { return window.Model().GetLineCount(); }
  int FirstRowY(kQC_OutputWindow& window) {
    return window.Model().GetLineHeight() / 2 + OutputWindowModel::kMargin + 2;
  }

  FrameRecorder frame_;
  // The main frame's window, whose status bar the pane speaks to.
  QMainWindow host_;
  COutputWnd pane_{&host_};
  ShownMenu menu_;
};

TEST_F(COutputWndTest, TheTabsAreBuildDebugAndFindAtTheBottom) {
  ASSERT_EQ(pane_.Tabs().count(), 3);
  EXPECT_EQ(pane_.Tabs().tabText(0), "Build");
  EXPECT_EQ(pane_.Tabs().tabText(1), "Debug");
  EXPECT_EQ(pane_.Tabs().tabText(2), "Find");
  EXPECT_EQ(pane_.Tabs().tabPosition(), QTabWidget::South);
  pane_.ShowFindTab();
  EXPECT_EQ(pane_.Tabs().currentWidget(), &pane_.FindWindow());
  pane_.ShowTab(999);
  EXPECT_EQ(pane_.Tabs().currentWidget(), &pane_.FindWindow());
}

TEST_F(COutputWndTest, OneTickMovesEveryQueuedCompilerMessage) {
  CompilerMessagePushError("undefined label\n", "FBD", 12);
  CompilerMessagePushWarning("unused input\n", "FBD", 3);
  CompilerMessagePushInfo("compiled\n");
  EXPECT_EQ(pane_.PumpMessages(), 1);
  ASSERT_EQ(Rows(pane_.BuildWindow()), 3);
  EXPECT_EQ(pane_.BuildWindow().GetLine(0)->kind, 'E');
  EXPECT_EQ(pane_.BuildWindow().GetLine(1)->kind, 'W');
  EXPECT_EQ(pane_.BuildWindow().GetLine(2)->text, "compiled");
  EXPECT_EQ(CompilerMessageCheck(), 0);
}

// A build starting on its thread clears the queue while the pane takes messages off
// it: every message shown is whole and the queue ends empty.
TEST_F(COutputWndTest, MessagesAreTakenWhileABuildThreadClearsTheQueue) {
  const std::string text(200, 'x');
  std::atomic<bool> building{true};
  std::thread builds([&] {
    for (int build = 0; build < 3000; ++build) {
      CompilerMessageClear();
      for (int line = 0; line < 4; ++line) CompilerMessagePushInfo((text + "\n").c_str());
    }
    building = false;
  });
  while (building) pane_.PumpMessages();
  builds.join();
  pane_.PumpMessages();
  EXPECT_EQ(CompilerMessageCheck(), 0);
  for (int row = 0; row < Rows(pane_.BuildWindow()); ++row) {
    ASSERT_EQ(pane_.BuildWindow().GetLine(row)->text, text) << row;
  }
}

TEST_F(COutputWndTest, AChildsOutputBecomesMessageLinesWithoutTheEmptyOnes) {
  std::array<kQC_Process, 5> processes;
  int point = 0, error = 0;
  ASSERT_EQ(processes[3].CreatePipes(&point, &error, nullptr), 1);
  ProcessRunRequest request;
  request.flags = kProcessWait | kProcessRedirect;
  request.program = "/bin/sh";
  request.arguments = "-c \"printf 'as: one\\n\\n\\ntwo\\r\\n'\"";
  ASSERT_EQ(processes[3].Run(request), 1);
  pane_.SetProcessSlots(processes);
  pane_.PumpMessages();
  ASSERT_EQ(Rows(pane_.BuildWindow()), 2);
  EXPECT_EQ(pane_.BuildWindow().GetLine(0)->text, "as: one");
  EXPECT_EQ(pane_.BuildWindow().GetLine(0)->kind, 'M');
  EXPECT_EQ(pane_.BuildWindow().GetLine(1)->kind, 'M');
}

TEST_F(COutputWndTest, DoubleClicksGoToTheSourceByTab) {
  GetWorkspaceManager().SetOpened(1);
  OutputWindowLine line;
  line.kind = 'E';
  line.sheet = 7;
  line.x = 40;
  line.y = 300;
  line.workspace = GetWorkspaceManager().GetOpening();
  pane_.ShowTab(kTabBuild);
  DoubleClick(line);
  pane_.ShowTab(kTabDebug);
  DoubleClick(line);
  pane_.ShowTab(kTabFind);
  DoubleClick(line);
  line.kind = 'F';
  DoubleClick(line);
  ASSERT_EQ(frame_.posted.size(), 2u);
  EXPECT_EQ(frame_.posted[0].message, USERMSG_GOTO_SOURCE);
  EXPECT_EQ(frame_.posted[0].wParam, 7u);
  EXPECT_EQ(frame_.posted[0].lParam, (300 << 16) | 40);
  EXPECT_EQ(frame_.posted[1].message, USERMSG_GOTO_SOURCE_IF_OPEN);
  GetWorkspaceManager().SetOpened(0);
}

// A line names its sheet by an item id of the workspace open as it was written. Once
// that workspace is closed, or another opened (whose items take the same ids again),
// neither a double click nor "Go to error" or "Go to occurrence" asks the frame for a
// sheet: the status bar says why, and the lines stay to be read. Before, each of
// them leads to the sheet's point.
TEST_F(COutputWndTest, LinesOfAWorkspaceNoLongerOpenLeadNowhere) {
  pane_.resize(600, 300);
  host_.show();
  QApplication::processEvents();
  WorkspaceManager& workspace = GetWorkspaceManager();
  // A failed build's error and a find's hit, on the item of id 1 at 164,68.
  const auto write = [this] {
    pane_.ClearBuildOutput();
    pane_.ClearFindOutput();
    CompilerMessageItem error;
    error.kind = 'E';
    error.text = "ERROR: counter (NET0702) Component CTU at coord 164,68\n";
    error.sheetNumber = 1;
    error.sheetName = "counter";
    error.x = 164;
    error.y = 68;
    ASSERT_EQ(CompilerMessagePushSheet(&error), 0);
    pane_.PumpMessages();
    pane_.AddFindResult(1, "counter", "CTU", "C1", 164, 68);
  };
  const struct Road {
    const char* name;
    std::function<void()> take;
    uint32_t message;
  } roads[] = {
      {"double click in Build",
       [this] {
         pane_.ShowTab(kTabBuild);
         DoubleClick(*pane_.BuildWindow().GetLine(0));
       },
       USERMSG_GOTO_SOURCE},
      {"Go to error", [this] { RightClick(kBuildWindowId, FirstRowY(pane_.BuildWindow()), 8); }, USERMSG_GOTO_SOURCE},
      {"double click in Find",
       [this] {
         pane_.ShowTab(kTabFind);
         DoubleClick(*pane_.FindWindow().GetLine(0));
       },
       USERMSG_GOTO_SOURCE_IF_OPEN},
      {"Go to occurrence", [this] { RightClick(kFindWindowId, FirstRowY(pane_.FindWindow()), 10); },
       USERMSG_GOTO_SOURCE_IF_OPEN},
  };
  const struct Switch {
    const char* name;
    std::function<void()> make;
  } switches[] = {{"closed", [&] { workspace.SetOpened(0); }}, {"another opened", [&] { workspace.SetOpened(1); }}};
  for (const Switch& change : switches) {
    SCOPED_TRACE(change.name);
    workspace.SetOpened(1);
    write();
    for (const Road& road : roads) {
      SCOPED_TRACE(road.name);
      frame_.posted.clear();
      host_.statusBar()->clearMessage();
      road.take();
      ASSERT_EQ(frame_.posted.size(), 1u);
      EXPECT_EQ(frame_.posted[0].message, road.message);
      EXPECT_EQ(frame_.posted[0].wParam, 1u);
      EXPECT_EQ(frame_.posted[0].lParam, (68 << 16) | 164);
      EXPECT_EQ(host_.statusBar()->currentMessage().toStdString(), "");
    }
    change.make();
    for (const Road& road : roads) {
      SCOPED_TRACE(road.name);
      frame_.posted.clear();
      host_.statusBar()->clearMessage();
      road.take();
      EXPECT_TRUE(frame_.posted.empty());
      EXPECT_EQ(host_.statusBar()->currentMessage().toStdString(), kLineOfClosedWorkspace);
    }
    EXPECT_EQ(Rows(pane_.BuildWindow()), 1);
    EXPECT_EQ(Rows(pane_.FindWindow()), 1);
  }
  // A line without an item goes to the frame, which finds no sheet for item 0.
  frame_.posted.clear();
  pane_.ShowTab(kTabBuild);
  DoubleClick(OutputWindowLine{});
  ASSERT_EQ(frame_.posted.size(), 1u);
  EXPECT_EQ(frame_.posted[0].wParam, 0u);
  workspace.SetOpened(0);
}

TEST_F(COutputWndTest, FindLinesAndTheCount) {
  pane_.AddFindResult(3, "Main", "TON", "K1", 10, 20);
  pane_.AddFindOwnedResult(3, "Main", "TON", "K1", 11, 21);
  pane_.AddFindCount(2);
  ASSERT_EQ(Rows(pane_.FindWindow()), 3);
  EXPECT_EQ(pane_.FindWindow().GetLine(0)->text, "Sheet Main, found reference K1 in component TON at coord 10,20");
  EXPECT_EQ(pane_.FindWindow().GetLine(1)->text,
            "Sheet Main, Found reference K1 owned by component TON at coord 11,21");
  EXPECT_EQ(pane_.FindWindow().GetLine(1)->sheet, 3);
  EXPECT_EQ(pane_.FindWindow().GetLine(2)->text, "2 occurrence(s) have been found");
  EXPECT_EQ(pane_.FindWindow().GetLine(2)->kind, 'M');
}

TEST_F(COutputWndTest, RightClickMenusByTab) {
  pane_.resize(600, 300);
  host_.show();
  QApplication::processEvents();
  OutputLineAttributes error;
  error.kind = 'E';
  error.sheet = 4;
  error.x = 0;
  error.y = 9;
  pane_.BuildWindow().AddText("no position\n", error);
  // A build line of kind 'E' without both coordinates: help on, go-to-error off.
  RightClick(kBuildWindowId, FirstRowY(pane_.BuildWindow()), 8);
  EXPECT_EQ(menu_.items, (std::vector<std::pair<int, bool>>{{7, true}, {8, false}, {1, true}, {12, true}}));
  // Below the last line of the find tab: "Go to occurrence" off, "Clear Find Window" on.
  RightClick(kFindWindowId, 250, 9);
  EXPECT_EQ(menu_.items, (std::vector<std::pair<int, bool>>{{10, false}, {9, true}}));
  // Choosing "Clear message window" empties the build tab.
  RightClick(kBuildWindowId, FirstRowY(pane_.BuildWindow()), 1);
  EXPECT_EQ(Rows(pane_.BuildWindow()), 0);
  pane_.DebugWindow().AddText("trace\n", error);
  RightClick(kDebugWindowId, FirstRowY(pane_.DebugWindow()), 11);
  EXPECT_EQ(Rows(pane_.DebugWindow()), 0);
  EXPECT_TRUE(frame_.posted.empty());
}

}  // namespace
