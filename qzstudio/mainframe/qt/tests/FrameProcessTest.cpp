// The main frame's build and controller commands and its debug document: the
// commands' enabling from the running processes and the controller's state, the ends
// of the workers through USERMSG_THREAD_COMPLETE with their boxes and texts, and
// the one debug document (opened twice, switched by USERMSG_CHANGE_DEBUG_DOCUMENT,
// copied from an open sheet with its unsaved changes, closed).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QMdiSubWindow>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "commons/os/LinkControllerChild.h"
#include "commons/os/dispatcher.h"
#include "commons/xml/IdeGlobals.h"
#include "data/SampleSheets.h"
#include "msgcenter/msgcenter.h"
#include "platform/Format.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"
#include "qzstudio/plclink/PLCControl.h"
#include "qzstudio/plclink/tests/PlcsimConnection.h"
#include "qzstudio/schemaeditor/SchemaText.h"
#include "qzstudio/sheeteditor/qt/SchemaDebugBar.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/threads/LiveControlThread.h"
#include "qzstudio/threads/ProcessController.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/threads/qt/PerformanceMonitorPane.h"
#include "qzstudio/watches/PlcRequestLayer.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "xchgqueue/xchgqueue.h"

namespace {

using qztest::PumpFor;

class FrameProcessTest : public ::testing::Test, protected qztest::FrameFixture {
 protected:
  ~FrameProcessTest() override {
    RunningProcessMask_Set(0);
    PLCStatus& plc = GetPLCStatus();
    plc.online = 0;
    plc.runState = PLCStatus::kStopped;
    plc.userDisconnect = 0;
    plc.disconnecting = 0;
    GetWorkspaceState().SetStatusValue(0);
  }
  // The commands of the controller the menus and toolbars offer now, of those given.
  std::vector<uint16_t> Offered(std::initializer_list<uint16_t> ids) {
    frame_->OnTimer();
    std::vector<uint16_t> on;
    for (const uint16_t id : ids) {
      if (frame_->FindAction(id)->isEnabled()) on.push_back(id);
    }
    return on;
  }
  // The command chosen from the menu, and the link's reply awaited until `done`.
  bool Choose(uint16_t id, const std::function<bool()>& done) {
    frame_->OnTimer();
    if (!frame_->FindAction(id)->isEnabled()) return false;
    frame_->FindAction(id)->trigger();
    return PumpFor(20000, done);
  }

  // The debug documents among the frame's documents.
  std::vector<SchemaEditorDoc*> DebugDocuments() const {
    std::vector<SchemaEditorDoc*> found;
    for (QZ3BaseDoc* document : frame_->GetDocuments()) {
      auto* sheet = dynamic_cast<SchemaEditorDoc*>(document);
      if (sheet != nullptr && sheet->GetMode() == SchemaEditorDoc::kDebug) found.push_back(sheet);
    }
    return found;
  }
  SchemaEditorFrame* DebugFrame() const {
    return dynamic_cast<SchemaEditorFrame*>(frame_->GetDocumentFrame(frame_->GetDebugDocument()));
  }
  // A second sheet, the blinker's, added to the open workspace.
  WorkspaceItem* AddSecondSheet(const std::string& workspace) {
    const std::filesystem::path folder = std::filesystem::path(workspace).parent_path();
    const std::string file = (folder / "blinker.dfb").string();
    std::filesystem::copy_file(std::filesystem::path(QZ_DATA_DIR) / "samples/blinker/blinker.dfb", file);
    WorkspaceManager& workspace_ = GetWorkspaceManager();
    const uint16_t id = workspace_.GetNewDocumentId();
    const TreeNode sources = workspace_.GetItemByType(WSITEM_SOURCE_FOLDER)->treeNode;
    workspace_.AddSheetItem(nullptr, sources, "blinker", file.c_str(), folder.string().c_str(), nullptr, id,
                            kSheetTemplate);
    return workspace_.GetItemById(id);
  }
  static int ObjectCount(SchemaEditorDoc& document) { return document.GetSheet()->GetActiveCount(); }
};

TEST_F(FrameProcessTest, CommandsFollowTheRunningProcessesAndTheWorkspace) {
  const uint16_t commands[] = {kCmdConnect, kCmdDisconnect,         kCmdSync, kCmdCompile,        kCmdDownload,
                               kCmdRun,     kCmdCompileDownloadRun, kCmdStop, kCmdCompileDownload};
  const auto enabled = [&] {
    std::vector<uint16_t> on;
    for (const uint16_t id : commands) {
      if (frame_->IsCommandEnabled(id)) on.push_back(id);
    }
    return on;
  };
  // Disconnected with no workspace: Connect and Compile.
  EXPECT_EQ(enabled(), (std::vector<uint16_t>{kCmdConnect, kCmdCompile}));
  ASSERT_FALSE(OpenSample("counter").empty());
  // With a sheet, the builds that connect first join them.
  EXPECT_EQ(enabled(), (std::vector<uint16_t>{kCmdConnect, kCmdCompile, kCmdCompileDownloadRun, kCmdCompileDownload}));
  RunningProcessMask_Set(RUNNING_LIVECONTROL);
  EXPECT_EQ(enabled(), (std::vector<uint16_t>{kCmdConnect, kCmdCompileDownloadRun, kCmdCompileDownload}));
  RunningProcessMask_Set(RUNNING_LIVECONTROL | RUNNING_BUILD);
  EXPECT_EQ(enabled(), std::vector<uint16_t>{});
  // The action of the menu and toolbar follows at the next tick.
  frame_->OnTimer();
  EXPECT_FALSE(frame_->FindAction(kCmdCompile)->isEnabled());
  RunningProcessMask_Set(0);
  frame_->OnTimer();
  EXPECT_TRUE(frame_->FindAction(kCmdCompile)->isEnabled());
  EXPECT_EQ(frame_->ExecuteCommand(kCmdStop), 0) << "disabled: nothing runs";
}

// The live-control thread ended without a user disconnect: 3900 in one error box;
// a user disconnect ends quietly. A failed compile beeps, shows no box and publishes
// the results record for the compiling window.
TEST_F(FrameProcessTest, WorkerEndsGiveTheirBoxesAndTexts) {
  RunningProcessMask_Set(RUNNING_LIVECONTROL);
  GetPLCStatus().connectState = 1;
  frame_->Post(USERMSG_THREAD_COMPLETE, 0, 10);
  ASSERT_TRUE(qztest::PumpUntil([&] { return !shown_.empty(); }));
  EXPECT_EQ(shown_, std::vector<std::string>{"Communication Broken\n\nERROR CODE=3900"});
  EXPECT_EQ(GetPLCStatus().GetConnectState(), 0);
  EXPECT_FALSE(RunningProcessMask_AnyOf(RUNNING_LIVECONTROL));

  shown_.clear();
  GetPLCStatus().userDisconnect = 1;
  frame_->Post(USERMSG_THREAD_COMPLETE, 0, 10);
  for (int pass = 0; pass < 20; ++pass) QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(shown_.empty());

  CompilerMessageClear();
  RunningProcessMask_Set(RUNNING_BUILD);
  frame_->Post(USERMSG_THREAD_COMPLETE, 3101, 0x100 | PROCESS_COMPILE);  // the low byte counts
  ASSERT_TRUE(qztest::PumpUntil([] { return !RunningProcessMask_AnyOf(RUNNING_BUILD); }));
  EXPECT_TRUE(shown_.empty());
  tagCOMPILINGPROGRESSION record{};
  ASSERT_EQ(DLL_Exchange_GetCompilingProgression(&record), 1);
  EXPECT_EQ(record.flags, 0xE6);
  EXPECT_STREQ(record.captionText, "Compiling results...");
  EXPECT_STREQ(record.statusText, "0 errors in compiling, check message window for details");
  record = {};
  DLL_Exchange_SetCompilingProgression(&record);
}

TEST_F(FrameProcessTest, OneDebugDocumentOpensAndSwitchesSheets) {
  const std::string workspace = OpenSample("counter");
  ASSERT_FALSE(workspace.empty());
  WorkspaceItem* counter = ProcessTool::FirstSheetItem();
  ASSERT_NE(counter, nullptr);
  WorkspaceItem* blinker = AddSecondSheet(workspace);
  ASSERT_NE(blinker, nullptr);

  EXPECT_EQ(frame_->OpenDebugDocument(counter), 1);
  EXPECT_EQ(frame_->OpenDebugDocument(counter), 1);
  ASSERT_EQ(DebugDocuments().size(), 1u) << "opening twice keeps one";
  SchemaEditorDoc* debug = frame_->GetDebugDocument();
  ASSERT_EQ(DebugDocuments().front(), debug);
  EXPECT_EQ(debug->GetTitle(), "Debug");
  EXPECT_EQ(debug->GetDocumentId(), counter->documentId);
  EXPECT_EQ(counter->document, nullptr) << "the sheet itself is not opened";
  ASSERT_NE(DebugFrame()->GetDebugBar(), nullptr);
  EXPECT_EQ(DebugFrame()->GetDebugBar()->SheetSelector().count(), 2);
  const int counterObjects = ObjectCount(*debug);
  EXPECT_GT(counterObjects, 0);

  // The selector's message loads the chosen sheet into the same document.
  frame_->Send(USERMSG_CHANGE_DEBUG_DOCUMENT, 1, blinker->documentId);
  EXPECT_EQ(frame_->GetDebugDocument(), debug);
  EXPECT_EQ(debug->GetDocumentId(), blinker->documentId);
  EXPECT_NE(ObjectCount(*debug), counterObjects);
  EXPECT_EQ(GetWatchInfoManager().GetWatchManager().GetCurrentSheet(), blinker->documentId);

  // An unknown id changes only the status text and switches the animation off.
  WatchManager& animation = GetWatchInfoManager().GetAnimationManager();
  animation.SetActive(1);
  const int blinkerObjects = ObjectCount(*debug);
  frame_->Send(USERMSG_CHANGE_DEBUG_DOCUMENT, 0, 999);
  frame_->UpdateStatusPanes();
  EXPECT_EQ(frame_->StatusPane(kPaneActivity)->text(), "Changing debug document...");
  EXPECT_EQ(animation.GetActive(), 0);
  EXPECT_EQ(debug->GetDocumentId(), blinker->documentId);
  EXPECT_EQ(ObjectCount(*debug), blinkerObjects);
  EXPECT_EQ(DebugDocuments().size(), 1u);
}

TEST_F(FrameProcessTest, AnOpenSheetIsCopiedWithItsUnsavedChanges) {
  ASSERT_FALSE(OpenSample("counter").empty());
  WorkspaceItem* item = ProcessTool::FirstSheetItem();
  auto* open = dynamic_cast<SchemaEditorDoc*>(frame_->OpenItemDocumentById(item->documentId));
  ASSERT_NE(open, nullptr);
  const int saved = ObjectCount(*open);
  ASSERT_EQ(open->GetSheet()->AddText({200, 300}, SchemaText{}, false), 1);
  ASSERT_EQ(ObjectCount(*open), saved + 1);
  ASSERT_EQ(frame_->OpenDebugDocument(item), 1);
  SchemaEditorDoc* debug = frame_->GetDebugDocument();
  EXPECT_NE(debug, open);
  EXPECT_EQ(ObjectCount(*debug), saved + 1) << "the text not yet saved is there";
}

TEST_F(FrameProcessTest, ClosingSwitchesTheAnimationOffAndEmptiesIt) {
  WatchManager& animation = GetWatchInfoManager().GetAnimationManager();
  WatchEntry entry;
  ASSERT_EQ(animation.AddEntry(&entry), 1);
  animation.SetActive(1);
  EXPECT_EQ(frame_->CloseDebugDocument(), 0) << "none open";
  EXPECT_EQ(animation.GetActive(), 0);
  EXPECT_EQ(animation.GetEntries().GetCount(), 0);

  ASSERT_FALSE(OpenSample("counter").empty());
  ASSERT_EQ(frame_->OpenDebugDocument(ProcessTool::FirstSheetItem()), 1);
  QPointer<QMdiSubWindow> window = frame_->GetDocumentFrame(frame_->GetDebugDocument());
  ASSERT_EQ(animation.AddEntry(&entry), 1);
  animation.SetActive(1);
  EXPECT_EQ(frame_->CloseDebugDocument(), 1);
  EXPECT_EQ(frame_->GetDebugDocument(), nullptr);
  EXPECT_EQ(animation.GetActive(), 0);
  EXPECT_EQ(animation.GetEntries().GetCount(), 0);
  EXPECT_TRUE(qztest::PumpUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull() && DebugDocuments().empty();
  }));

  // Closed by the user, the document is forgotten.
  ASSERT_EQ(frame_->OpenDebugDocument(ProcessTool::FirstSheetItem()), 1);
  frame_->GetDocumentFrame(frame_->GetDebugDocument())->close();
  EXPECT_EQ(frame_->GetDebugDocument(), nullptr);
}

// The controller's link program on loopback UDP, as the port settings name it:
// Connect ends in "Connection OK"; the program ended by its process, the link is
// lost and the user is told once, with 3900.
TEST_F(FrameProcessTest, AControllerEndedByItsProcessGives3900InOneBox) {
  LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0"});
  ASSERT_NE(controller.Port(), 0);
  UseLinkController(controller.Port());
  ASSERT_EQ(frame_->ExecuteCommand(kCmdConnect), 1);
  ASSERT_TRUE(PumpFor(20000, [&] { return !shown_.empty(); })) << OutputText() << "\n"
                                                               << ::testing::PrintToString(trace_->Lines());
  // The controller holds no program, so the synchronisation after the connection says so.
  EXPECT_EQ(shown_,
            std::vector<std::string>{"User program area is empty. No programs loaded\nSyncronization is not possible"});
  EXPECT_EQ(GetPLCStatus().GetConnectState(), 1);
  frame_->OnTimer();
  EXPECT_TRUE(frame_->FindAction(kCmdDisconnect)->isEnabled());
  EXPECT_FALSE(frame_->FindAction(kCmdConnect)->isEnabled());

  controller.Kill();
  ASSERT_TRUE(qztest::PumpUntil([&] { return shown_.size() == 2; }));
  EXPECT_EQ(shown_[1], "Communication Broken\n\nERROR CODE=3900");
  // The live-control thread ends and leaves the link: what it told meanwhile is shown.
  EXPECT_TRUE(qztest::PumpUntil(
      [] { return GetPLCStatus().GetConnectState() == 0 && !RunningProcessMask_AnyOf(RUNNING_LIVECONTROL); }));
  platform::testing::Settle();
  EXPECT_EQ(shown_.size(), 2u) << "one box";
  PLCControl_Disconnect();
  SetPlcRequestLayer(nullptr);
}

// A connected controller that holds a program is run and stopped as often as the
// user likes: Run comes back after Stop, after a download, a synchronisation and a
// new connection, and stays away while the controller holds no program.
TEST_F(FrameProcessTest, RunAndStopComeBackAsOftenAsTheUserLikes) {
  LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0"});
  ASSERT_NE(controller.Port(), 0);
  UseLinkController(controller.Port());
  PrepareDownloadImage(folder_.path(), E2E_PROGRAMS "/cycle.hex");
  const auto connected = [] { return GetPLCStatus().GetConnectState() == 1 && GetPLCStatus().IsOnline(); };
  const auto running = [] { return GetPLCStatus().IsRunning() != 0; };
  const auto stopped = [] { return GetPLCStatus().IsRunning() == 0; };
  const auto anyState = [] { return true; };
  // The Output pane's line `text`, written after this is asked (the frame's tick puts what
  // was told before in the pane first), and the controller's state `state` beside it: the
  // answer to the command chosen next, not an earlier one's.
  const auto said = [this](const char* text, const std::function<bool()>& state) {
    frame_->OnTimer();
    const std::size_t from = OutputText().size();
    return [this, text, from, state] { return OutputText().find(text, from) != std::string::npos && state(); };
  };

  ASSERT_TRUE(Choose(kCmdConnect, [&] { return connected() && !shown_.empty(); }));
  EXPECT_EQ(Offered({kCmdRun, kCmdStop}), std::vector<uint16_t>{}) << "an empty controller has nothing to run";
  ASSERT_TRUE(Choose(kCmdDownload, said("Download complete...", anyState)));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(Offered({kCmdRun, kCmdStop}), std::vector<uint16_t>{kCmdRun});
    ASSERT_TRUE(Choose(kCmdRun, said("Run ok...", running)));
    EXPECT_EQ(Offered({kCmdRun, kCmdStop}), std::vector<uint16_t>{kCmdStop});
    if (round == 0) {
      // The Performance pane's rates once a window of the controller's has closed: the
      // average between the slowest and the fastest.
      const auto rate = [this](int field) {
        return std::atol(frame_->GetPerformancePane()->Field(field)->text().toStdString().c_str());
      };
      ASSERT_TRUE(PumpFor(10000, [&] { return rate(kFieldFastestCycle) > 0; }));
      EXPECT_LE(rate(kFieldSlowestCycle), rate(kFieldAverageCycle));
      EXPECT_LE(rate(kFieldAverageCycle), rate(kFieldFastestCycle));
    }
    ASSERT_TRUE(Choose(kCmdStop, said("Stop ok...", stopped)));
  }
  ASSERT_TRUE(Choose(kCmdSync, said("Sync FAILED!...", anyState)));  // the program has no information file here
  EXPECT_EQ(Offered({kCmdRun, kCmdStop}), std::vector<uint16_t>{kCmdRun});
  ASSERT_TRUE(Choose(kCmdDisconnect, [] { return !RunningProcessMask_AnyOf(RUNNING_LIVECONTROL); }));
  EXPECT_EQ(Offered({kCmdRun, kCmdStop}), std::vector<uint16_t>{});
  QCoreApplication::processEvents();
  for (int field = 0; field < kPerformanceFields; ++field) {
    EXPECT_EQ(frame_->GetPerformancePane()->Field(field)->text(), "") << "the figures of a link gone, field " << field;
  }
  ASSERT_TRUE(Choose(kCmdConnect, connected));
  ASSERT_TRUE(PumpFor(20000, [&] { return Offered({kCmdRun}) == std::vector<uint16_t>{kCmdRun}; }));
  ASSERT_TRUE(Choose(kCmdRun, said("Run ok...", running)));
  ASSERT_TRUE(Choose(kCmdStop, said("Stop ok...", stopped)));
  frame_->FindAction(kCmdDisconnect)->trigger();
  PumpFor(20000, [] { return !RunningProcessMask_AnyOf(RUNNING_LIVECONTROL); });
  PLCControl_Disconnect();
  SetPlcRequestLayer(nullptr);
}

// Connecting to a controller that does not answer ends, once the link's own tries
// are over, with one box that tells why; the end of the live-control thread that the
// failed connect takes down adds none.
TEST_F(FrameProcessTest, AFailedConnectEndsInOneBox) {
  uint16_t port = 0;
  {
    LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0"});
    port = controller.Port();
  }
  ASSERT_NE(port, 0);
  UseLinkController(port);  // nothing listens there any more
  QElapsedTimer took;
  took.start();
  ASSERT_EQ(frame_->ExecuteCommand(kCmdConnect), 1);
  ASSERT_TRUE(PumpFor(60000, [&] { return !shown_.empty() && !RunningProcessMask_AnyOf(RUNNING_LIVECONTROL); }));
  const qint64 ms = took.elapsed();
  platform::testing::Settle();  // what the thread told before it ended
  EXPECT_EQ(shown_, std::vector<std::string>{"Can't talk with PLC\n\nERROR CODE=3002"});
  EXPECT_EQ(GetPLCStatus().GetConnectState(), 0);
  frame_->OnTimer();
  EXPECT_TRUE(frame_->FindAction(kCmdConnect)->isEnabled()) << "it may be tried again";
  RecordProperty("failed_connect_ms", static_cast<int>(ms));
  std::printf("a failed connect took %lld ms\n", static_cast<long long>(ms));
  SetPlcRequestLayer(nullptr);
}

// A coil whose input nothing drives: the compile ends with errors, the Build tab
// tells them, and Compile && Download stops there, before connecting, so nothing is
// downloaded.
TEST_F(FrameProcessTest, ADanglingCoilFailsTheCompileAndNothingIsDownloaded) {
  const std::string workspace = OpenSample("counter");
  ASSERT_FALSE(workspace.empty());
  const std::string folder = std::filesystem::path(workspace).parent_path().string() + "/";
  const SampleSheet dangling{"counter", {{"INPUT", "%IX0.0", 0, 32}, {"OUTPUT", "%QX80.0", 200, 32}}, {}};
  ASSERT_TRUE(SampleSheets::Write(dangling, *GetSymbolLibrary(), folder + "counter.dfb"));
  tagCOMPILINGPROGRESSION record{};
  DLL_Exchange_SetCompilingProgression(&record);

  ASSERT_EQ(frame_->ExecuteCommand(kCmdCompileDownload), 1);
  ASSERT_TRUE(PumpFor(60000, [&] {
    return DLL_Exchange_GetCompilingProgression(&record) == 1 && record.flags == 0xE6 &&
           !RunningProcessMask_AnyOf(RUNNING_BUILD);
  }));
  EXPECT_GT(CompilerGetErrorCount(), 0);
  // The build's messages reach the Build tab with the frame's ticks, its count of errors last.
  const std::string errors = platform::Format("Warnings and %d Errors", CompilerGetErrorCount());
  EXPECT_TRUE(qztest::PumpUntil([&] { return OutputText().find(errors) != std::string::npos; }));
  const std::string build = OutputText();
  EXPECT_NE(build.find("ERROR"), std::string::npos) << build;
  EXPECT_NE(build.find(errors), std::string::npos) << build;
  EXPECT_EQ(build.find("Downloading..."), std::string::npos) << build;
  EXPECT_EQ(GetPLCStatus().GetConnectState(), 0);
  EXPECT_FALSE(std::filesystem::exists(folder + "Out/counter.hex"));
  EXPECT_TRUE(shown_.empty());
  StopLiveControlThread();
  record = {};
  DLL_Exchange_SetCompilingProgression(&record);
}

}  // namespace
