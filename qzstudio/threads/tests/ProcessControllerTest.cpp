// The process queue through the dispatcher and the headless process controller
// against plcsim: Compile-Download-Run disconnected and connected, watches and
// animation while running, a user disconnect, a reconnect, a killed controller and
// a failed compile.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "commons/records/LittleEndian.h"
#include "commons/text/typ1131.h"
#include "msgcenter/msgcenter.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/threads/LiveControlThread.h"
#include "qzstudio/threads/PerformanceRecord.h"
#include "qzstudio/threads/ProcessController.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/threads/tests/Recorders.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "qzstudio/watches/tests/LinkRequestLayer.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"
#include "xchgqueue/xchgqueue.h"

namespace {

using namespace std::chrono_literals;

class ProcessQueue : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override {
    connection = std::make_unique<PlcsimConnection>(GetParam());
    connection->layer.SetHexPath(PrepareDownloadImage(folder.path(), ONLINE_E2E_PROGRAMS "/cycle.hex"));
    SetMainFrame(&frame);
    GetDispatcher().Subscribe(SUBSCRIBER_MAINFRAME, &frame, 20);
    SetWatchWindow(&values);
    SetPerformanceMonitor(&monitor);
    SetDebugViewSink(&debugView);
    GetPLCStatus().connectState = 0;
  }
  void TearDown() override {
    for (std::thread& build : builds) build.join();
    controller.TerminateRunningThreads();
    StopLiveControlThread();
    RunningProcessMask_Set(0);
    SetDebugViewSink(nullptr);
    SetPerformanceMonitor(nullptr);
    SetWatchWindow(nullptr);
    SetMainFrame(nullptr);
    GetDispatcher().Unsubscribe(SUBSCRIBER_MAINFRAME);
    GetWatchInfoManager().RemoveAll();
  }

  // The main frame's message loop until `done` or the time runs out.
  template <class Done>
  bool Pump(Done done, std::chrono::milliseconds limit = 15000ms) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      platform::PostedMessage m;
      if (frame.sink.WaitTake(m, 20ms)) controller.HandleMessage(m);
    }
    return true;
  }
  bool PumpUntilStatus(const char* text, int times = 1) {
    return Pump([&] {
      int n = 0;
      for (const std::string& s : ui.StatusMessages()) n += s == text ? 1 : 0;
      return n >= times;
    });
  }
  void AddWatches() {
    WatchEntry w;
    w.type = kIecWord;
    w.mappedByteOffset = 2000;
    w.sectionMask = 1;
    w.kind = 1;
    w.reservedWord = 7;
    GetWatchInfoManager().GetWatchManager().AddEntry(&w);
    WatchEntry a = w;
    a.mappedByteOffset = 2002;
    GetWatchInfoManager().GetAnimationManager().AddEntry(&a);
  }

  qztest::TempFolder folder;
  std::unique_ptr<PlcsimConnection> connection;
  RecordingFrame frame;
  RecordingValues values;
  RecordingMonitor monitor;
  platform::QueueMessageSink debugView;
  HeadlessProcessUi ui;
  int buildResult = kCompileSucceeded;
  std::vector<std::thread> builds;
  // A build on a thread of its own that runs the assembler while the live-control
  // thread goes on, then posts its result to the main frame.
  int StartBuild() {
    builds.emplace_back([this] {
      const std::string source = folder.path() + "b.s";
      qztest::WriteWholeFile(source, ".syntax unified\n.thumb\nnop\n");
      int exitCode = -1;
      qztest::RunTool({"arm-none-eabi-as", "-mthumb", "-mcpu=cortex-m3", "-o", folder.path() + "b.o", source},
                      exitCode);
      PostMessageToMainFrame(USERMSG_THREAD_COMPLETE, static_cast<uintptr_t>(exitCode == 0 ? buildResult : 3101),
                             PROCESS_COMPILE);
    });
    return 1;
  }
  ProcessController controller{ui, ProcessHooks{[this] { return StartBuild(); }, nullptr, nullptr}};
};

TEST_P(ProcessQueue, CompileDownloadRunWatchDisconnectReconnectAndLose) {
  AddWatches();
  controller.CompileDownloadRun();
  EXPECT_EQ(controller.QueuedCodes(), (std::vector<uint8_t>{3, 1, 8, 4, 5}));
  ASSERT_TRUE(PumpUntilStatus("Run ok..."));
  for (const char* status : {"Connection ok...", "Sync FAILED ... continue ", "Download complete..."}) {
    EXPECT_TRUE(ui.HasStatus(status)) << status;
  }
  EXPECT_TRUE(ui.DebugDocumentOpen());
  EXPECT_TRUE(ui.Boxes().empty());
  ASSERT_TRUE(Pump([] { return GetPLCStatus().GetRunState() == 'R' && GetPLCStatus().polls.load() > 2; }));
  EXPECT_EQ(monitor.Cycles().slowestCycle, 10u);
  EXPECT_EQ(monitor.Cycles().averageCycle, 30u);

  // Watches and animation while the controller runs.
  LiveControl_Push(REQ_LIVECONTROLMSG_UPLOAD_ANIMATION, 0);
  ASSERT_TRUE(Pump([] { return GetWatchInfoManager().IsUploaded(0) && GetWatchInfoManager().IsUploaded(1); }));
  connection->server.WithDevice([](plcsim::LinkDevice& d) {
    EXPECT_EQ(d.WatchTable(0).size(), 1u);
    EXPECT_EQ(d.WatchTable(0x80).size(), 1u);
    return 0;
  });
  connection->SetWord(1000, 1234);
  connection->SetWord(1001, 4321);
  EXPECT_TRUE(Pump([&] { return values.Row(7) == "1234"; }));
  platform::PostedMessage m;
  EXPECT_TRUE(debugView.WaitTake(m, 2000ms));
  EXPECT_EQ(m.message, USERMSG_ANIMATION_READY);
  EXPECT_TRUE(Pump([] {
    const std::vector<uint8_t> p = GetWatchInfoManager().AnimationPacket();
    return p.size() == 2 && (p[0] | p[1] << 8) == 4321;
  }));

  // Connected: compile, download and run again.
  controller.CompileDownloadRun();
  EXPECT_EQ(controller.QueuedCodes(), (std::vector<uint8_t>{3, 4, 5}));
  ASSERT_TRUE(PumpUntilStatus("Run ok...", 2));

  // A user disconnect: no box.
  controller.Disconnect();
  ASSERT_TRUE(Pump([] { return !RunningProcessMask_AnyOf(RUNNING_LIVECONTROL); }));
  EXPECT_TRUE(ui.HasStatus("Disconnection ok ..."));
  EXPECT_TRUE(ui.Boxes().empty());
  EXPECT_EQ(GetPLCStatus().GetConnectState(), 0);

  // A reconnect finds the downloaded program.
  controller.Connect();
  ASSERT_TRUE(PumpUntilStatus("Sync ok..."));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Connection OK");
  EXPECT_EQ(GetPLCStatus().GetConnectState(), 1);

  // The controller goes away: the fourth failed poll ends the thread with 3900.
  connection->Kill();
  ASSERT_TRUE(Pump([&] { return ui.Boxes().size() == 2; }, 20000ms));
  EXPECT_EQ(ui.Boxes()[1].text, "Communication Broken\n\nERROR CODE=3900");
  EXPECT_EQ(ui.Boxes()[1].icon, ProcessUi::kIconError);
  EXPECT_FALSE(RunningProcessMask_AnyOf(RUNNING_LIVECONTROL));
}

TEST_P(ProcessQueue, AFailedCompileKeepsTheResultsDialog) {
  buildResult = 3101;
  controller.Compile();
  ASSERT_TRUE(Pump([] { return !RunningProcessMask_AnyOf(RUNNING_BUILD); }));
  controller.OnTimer();
  const tagCOMPILINGPROGRESSION record = ui.CompilingRecord();
  EXPECT_EQ(record.flags, 0xE6u);
  EXPECT_STREQ(record.captionText, "Compiling results...");
  EXPECT_STREQ(record.buttonText, "Close");
  EXPECT_EQ(std::string(record.statusText),
            std::to_string(CompilerGetErrorCount()) + " errors in compiling, check message window for details");
  EXPECT_TRUE(ui.CompilingDialogOpen());
  EXPECT_EQ(ui.Beeps().back(), ProcessUi::kBeepWarning);
  controller.HandleMessage({USERMSG_CLOSE_COMPILING_DIALOG, 0, 0});
  EXPECT_FALSE(ui.CompilingDialogOpen());
}

INSTANTIATE_TEST_SUITE_P(Links, ProcessQueue, ::testing::Values('G', 'F'));

// A run reply that failed shows the operation status and changes neither the run
// state nor the debug document; codes no worker posts are only traced.
TEST(ProcessReplies, AFailedRunReplyAndUnhandledProcessCodes) {
  platform::QueueMessageSink window;
  GetDispatcher().Subscribe(SUBSCRIBER_MAINFRAME, &window, 20);
  HeadlessProcessUi ui;
  ProcessController controller(ui, {});
  GetPLCStatus().runState = 'S';
  const uint8_t reply[4] = {255, 0, 0, 0};
  GetDispatcher().Post(SUBSCRIBER_MAINFRAME, SUBSCRIBER_LIVECONTROL, 1014, reply, sizeof reply);
  controller.OnDispatcherNotification();
  EXPECT_EQ(GetPLCStatus().GetRunState(), 'S');
  EXPECT_FALSE(ui.DebugDocumentOpen());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].icon, ProcessUi::kIconError);
  for (int code : {1, 2, 4, 9, 0, 11}) controller.EndProcess(code, 0);
  EXPECT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.StatusBar(), "Ready");
  GetDispatcher().Unsubscribe(SUBSCRIBER_MAINFRAME);
}

}  // namespace
