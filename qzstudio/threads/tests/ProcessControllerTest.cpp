// The process queue through the dispatcher and the headless process controller
// against plcsim, with the program's request layer and hooks: Compile-Download-Run
// disconnected and connected (the build back end on its thread with the real
// toolchain and stand-in sheet compilers), watches resolved through the mapping and
// animation while running, a user disconnect, a reconnect, a killed controller and
// a failed compile (alone, and at the start of Compile-Download-Run, which leaves no
// live-control thread), a link to a controller known gone ended and made again; a
// stop by the watchdog; the operation-status texts; no status poll before the connect;
// a download, a run and a stop under way from their request until their answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "commons/records/LittleEndian.h"
#include "commons/text/typ1131.h"
#include "commons/xml/IdeGlobals.h"
#include "fbdc/fbdc.h"
#include "msgcenter/msgcenter.h"
#include "platform/UiEvents.h"
#include "qzlang/MessageCodes.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/build/ArmBuild.h"
#include "qzstudio/build/BuildThread.h"
#include "qzstudio/build/tests/BuildStandIns.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/diagnostics/AteProjectList.h"
#include "qzstudio/plclink/tests/PlcsimConnection.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/threads/LiveControlThread.h"
#include "qzstudio/threads/OnlineProcessHooks.h"
#include "qzstudio/threads/PerformanceRecord.h"
#include "qzstudio/threads/ProcessController.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/threads/tests/Recorders.h"
#include "qzstudio/variables/tests/WorkspaceDouble.h"
#include "qzstudio/watches/PlcRequestLayer.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "testsupport/ParamName.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"
#include "xchgqueue/xchgqueue.h"

namespace {

using namespace std::chrono_literals;
using buildtest::g_standIns;

class ProcessQueue : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override {
    qztest::BuildTestSymbolLibrary(library);
    SetSymbolLibrary(&library);
    g_standIns = buildtest::StandIns{};
    GetBuildCompilers().compileSheet = buildtest::CompileSheetStandIn;
    IDEConfiguration& config = GetIDEConfiguration();
    config.directories.libobj = LIBOBJ_DIR;
    config.directories.toolchain = "";
    MemorySegmentList& segments = config.targetInfo.GetMemoryMapping();
    for (MemorySegment m : {MemorySegment{'C', 0x50000, 0x6FFFF}, MemorySegment{'D', 0x10007200, 0x10007FFF}}) {
      segments.AddItem(&m, 1);
    }
    GetWorkspaceState().SetWorkspace((project.path() + "Plant.qzw").c_str());
    GetWorkspaceState().SetTargetName("Kestrel");
    TargetBoard_BuildPinTable(GetPinConfiguration());
    buildtest::SheetMaker sheet(library);
    sheet.Place("MEMREAD", 96, 96, "%MW1000");
    ASSERT_TRUE(sheet.Save(project.path() + "Pumps.dfb"));
    workspace.Add(kWorkspaceSheetItem, "Pumps.dfb", "Pumps", 1);

    SetMainFrame(&frame);
    GetDispatcher().Subscribe(SUBSCRIBER_MAINFRAME, &frame, 20);
    SetWatchWindow(&values);
    SetPerformanceMonitor(&monitor);
    SetDebugViewSink(&debugView);
    GetPLCStatus().connectState = 0;
  }
  void TearDown() override {
    SendBreakToLiveControlThread();
    Pump([] { return !RunningProcessMask_Any(); });
    JoinBuildThread();
    StopLiveControlThread();
    RunningProcessMask_Set(0);
    SetDebugViewSink(nullptr);
    SetPerformanceMonitor(nullptr);
    SetWatchWindow(nullptr);
    SetMainFrame(nullptr);
    GetDispatcher().Unsubscribe(SUBSCRIBER_MAINFRAME);
    GetWatchInfoManager().RemoveAll();
    GetBuildCompilers().compileSheet = FBDC_CompilerEntryPoint;
    GetIDEConfiguration().targetInfo.GetMemoryMapping().RemoveAllItems();
    GetWorkspaceState().ClearWorkspace();
    SetSymbolLibrary(nullptr);
  }

  // The main frame's message loop until `done` (false on a hang).
  template <class Done>
  bool Pump(Done done) {
    return WaitFor(done, [this] {
      platform::PostedMessage m;
      if (frame.sink.WaitTake(m, 20ms)) controller.HandleMessage(m);
    });
  }
  // What the user saw, for failure messages.
  std::string Shown() const {
    std::string all;
    for (const std::string& s : ui.StatusMessages()) all += s + "|";
    for (const HeadlessProcessUi::Box& box : ui.Boxes()) all += "[" + box.text + "]";
    return all;
  }
  bool PumpUntilStatus(const char* text, int times = 1) {
    return Pump([&] {
      int n = 0;
      for (const std::string& s : ui.StatusMessages()) n += s == text ? 1 : 0;
      return n >= times;
    });
  }
  // A watch of the sheet's memory block, found through the mapping when the
  // controller runs, and an animated word beside it.
  void AddWatches() {
    WatchEntry w;
    w.type = kIecWord;
    w.componentName = "MEMREAD";
    w.reference = "%MW1000";
    w.sectionMask = 1;
    w.kind = 1;
    w.reservedWord = 7;
    GetWatchInfoManager().GetWatchManager().AddEntry(&w);
    WatchEntry a = w;
    a.mappedByteOffset = 2002;
    GetWatchInfoManager().GetAnimationManager().AddEntry(&a);
  }

  qztest::TempFolder project;
  LibraryV200 library;
  buildtest::WorkspaceDouble workspace{library, project.path()};
  RecordingErrors raised;
  PlcsimConnection connection{GetParam()};
  RecordingFrame frame;
  RecordingValues values;
  RecordingMonitor monitor;
  platform::QueueMessageSink debugView;
  HeadlessProcessUi ui;
  ProcessController controller{ui, OnlineProcessHooks()};
};

TEST_P(ProcessQueue, CompileDownloadRunWatchDisconnectReconnectAndLose) {
  AddWatches();
  controller.CompileDownloadRun();
  EXPECT_EQ(controller.QueuedCodes(), (std::vector<uint8_t>{3, 1, 8, 4, 5}));
  EXPECT_TRUE(controller.ProcessUnderWay());
  ASSERT_TRUE(PumpUntilStatus("Download complete...")) << Shown();
  EXPECT_TRUE(controller.ProcessUnderWay()) << "the run awaits its answer";
  EXPECT_EQ(ui.StatusBar(), "Running PLC...") << "no \"Ready\" while the chain goes on";
  ASSERT_TRUE(PumpUntilStatus("Run ok...")) << Shown();
  EXPECT_FALSE(controller.ProcessUnderWay());
  for (const char* status : {"Connection ok...", "Sync FAILED ... continue ", "Download complete..."}) {
    EXPECT_TRUE(ui.HasStatus(status)) << status;
  }
  EXPECT_TRUE(ui.DebugDocumentOpen());
  EXPECT_TRUE(ui.Boxes().empty()) << Shown();
  EXPECT_EQ(g_standIns.sheetLines.size(), 1u);
  EXPECT_GT(monitor.Usage().codeUsage, 0.0f) << "the build's usage";
  EXPECT_EQ(connection.server.WithDevice([](plcsim::LinkDevice& d) { return d.Program(); }),
            qztest::ReadFileBytes(project.path() + "Out/Plant.bin"));
  ASSERT_TRUE(Pump([] { return GetPLCStatus().GetRunState() == 'R' && GetPLCStatus().polls.load() > 2; }));
  // The controller's rates once a second of cycles has passed: the average among them.
  ASSERT_TRUE(Pump([&] { return monitor.Cycles().fastestCycle > 0; }));
  EXPECT_LE(monitor.Cycles().slowestCycle, monitor.Cycles().averageCycle);
  EXPECT_LE(monitor.Cycles().averageCycle, monitor.Cycles().fastestCycle);
  EXPECT_TRUE(Pump([&] {  // the sheet's cycle routine counts in word 31
    return connection.server.WithDevice([&](plcsim::LinkDevice&) { return connection.sim.Bios().Word(31); }) > 2;
  }));

  // Watches and animation while the controller runs.
  LiveControl_Push(REQ_LIVECONTROLMSG_UPLOAD_ANIMATION, 0);
  ASSERT_TRUE(Pump([] { return GetWatchInfoManager().IsUploaded(0) && GetWatchInfoManager().IsUploaded(1); }));
  connection.server.WithDevice([](plcsim::LinkDevice& d) {
    EXPECT_EQ(d.WatchTable(0).size(), 1u);
    EXPECT_EQ(d.WatchTable(0).front().offset, 2000) << "%MW1000 through the mapping";
    EXPECT_EQ(d.WatchTable(0x80).size(), 1u);
    return 0;
  });
  connection.SetWord(1000, 1234);
  connection.SetWord(1001, 4321);
  EXPECT_TRUE(Pump([&] { return values.Row(7) == "1234"; }));
  // The debug diagram gets the status of every good poll and, once read, the animation.
  platform::PostedMessage m;
  bool status = false;
  EXPECT_TRUE(WaitFor([&] {
    if (!debugView.WaitTake(m, 20ms)) return false;
    status = status || (m.message == USERMSG_DEBUG_STATUS && m.wParam == 14);
    return m.message == USERMSG_ANIMATION_READY;
  }));
  EXPECT_TRUE(status);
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
  EXPECT_NEAR(monitor.Usage().codeUsage, GetBuildContext().usage.codePercent, 0.01) << "from the controller";

  // The controller goes away: the fourth failed poll ends the thread with 3900.
  connection.Kill();
  ASSERT_TRUE(Pump([&] { return ui.Boxes().size() == 2; }));
  EXPECT_EQ(ui.Boxes()[1].text, "Communication Broken\n\nERROR CODE=3900");
  EXPECT_EQ(ui.Boxes()[1].icon, ProcessUi::kIconError);
  EXPECT_FALSE(RunningProcessMask_AnyOf(RUNNING_LIVECONTROL));
  const std::vector<int> codes = raised.Codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), -5), 0) << "watches and mapping resolve";
}

// The controller at the other end is known to be gone (the frame saw the simulated
// controller it started end): the link ends at once, the connection lost is told in
// one box in the words the frame gives, and none follows; the next Connect reaches the
// controller that answers now.
TEST_P(ProcessQueue, ALinkToAControllerKnownGoneEndsAtOnceAndTheNextConnectMakesANewOne) {
  controller.Connect();
  ASSERT_TRUE(Pump([&] { return ui.Boxes().size() == 1 && GetPLCStatus().polls.load() > 1; })) << Shown();
  connection.Kill();
  // The frame's messages, handled as its window's loop does while the call waits.
  const auto previous = platform::SetProcessUiEventsHook([this] {
    platform::PostedMessage m;
    if (frame.sink.WaitTake(m, 1ms)) controller.HandleMessage(m);
  });
  const std::string told = "The controller has ended.";
  controller.EndLinkToGoneController(told);
  platform::SetProcessUiEventsHook(previous);
  EXPECT_FALSE(RunningProcessMask_AnyOf(RUNNING_LIVECONTROL));
  EXPECT_EQ(GetPLCStatus().GetConnectState(), 0);
  ASSERT_EQ(ui.Boxes().size(), 2u) << Shown();
  EXPECT_EQ(ui.Boxes()[1].text, told);
  EXPECT_EQ(ui.StatusBar(), told);

  PlcsimConnection next(GetParam());
  controller.Connect();
  ASSERT_TRUE(Pump([&] { return ui.Boxes().size() == 3; })) << Shown();
  EXPECT_EQ(GetPLCStatus().GetConnectState(), 1);
  EXPECT_TRUE(WaitFor([] { return GetPLCStatus().polls.load() > 1; }));
  for (const HeadlessProcessUi::Box& box : ui.Boxes()) EXPECT_NE(box.text, "Communication Broken\n\nERROR CODE=3900");
  controller.Disconnect();
  ASSERT_TRUE(Pump([] { return !RunningProcessMask_AnyOf(RUNNING_LIVECONTROL); }));
  EXPECT_EQ(ui.Boxes().size(), 3u) << Shown();
}

TEST_P(ProcessQueue, AFailedCompileKeepsTheResultsDialog) {
  g_standIns.failingSheet = "Pumps";
  controller.Compile();
  ASSERT_TRUE(RunningProcessMask_AnyOf(RUNNING_BUILD));
  ASSERT_TRUE(Pump([] { return !RunningProcessMask_AnyOf(RUNNING_BUILD); }));
  EXPECT_GT(CompilerGetErrorCount(), 0);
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

// Compile-Download-Run while disconnected prepares its connection (the live-control
// thread started) before it builds; a failed build ends the chain, and the thread goes
// with it: no process runs, and no box tells of a broken link.
TEST_P(ProcessQueue, AFailedCompileOfCompileDownloadRunLeavesNoLiveControlThread) {
  g_standIns.failingSheet = "Pumps";
  controller.CompileDownloadRun();
  EXPECT_TRUE(RunningProcessMask_AnyOf(RUNNING_LIVECONTROL));
  EXPECT_TRUE(controller.ProcessUnderWay());
  ASSERT_TRUE(Pump([] { return !RunningProcessMask_Any(); })) << RunningProcessMask_Get() << Shown();
  EXPECT_FALSE(controller.ProcessUnderWay()) << "the chain ended with the build";
  EXPECT_GT(CompilerGetErrorCount(), 0);
  EXPECT_EQ(GetPLCStatus().GetConnectState(), 0);
  EXPECT_TRUE(ui.Boxes().empty()) << Shown();
}

INSTANTIATE_TEST_SUITE_P(Links, ProcessQueue, ::testing::Values('G', 'F'), qztest::CaseItselfName{});

// A link that counts the status reads made before it was connected (each would wait
// for a reply that cannot come, holding the link) and answers them once connected.
class CountingLayer : public PlcRequestLayer {
 public:
  char GetDeviceLetter(int) override { return 'G'; }
  uint8_t GetPortKind() override { return 3; }
  uint16_t GetStation() override { return 1; }
  int Control(tagPLCLINK&, tagDEVICE_INFO*, void*) override { return 0; }
  int SendDebuggerRequest(PLCStr&) override { return 0; }
  int Connect() override {
    heardBeforeConnect = heard.load();
    return connected = true, 0;
  }
  int Disconnect() override { return 0; }
  int ReadStatus(char& state, uint8_t&) override {
    state = 'S';
    if (connected) return ++answered, 0;
    ++unanswerable;
    return codes::kNoAnswer;
  }
  int ReadCycleStatistics(tagPLCSTATUS& status) override {
    std::memset(&status, 0, sizeof status);
    return 1;
  }
  int Synchronize(ProjectInfoRecord&, ProjectInfoRecord&) override { return codes::kSyncComplete; }
  int Download() override { return codes::kDownloadComplete; }
  int Run() override { return 1; }
  int Stop() override { return 1; }
  int ReadMemory(const uint8_t*, uint8_t*, uint8_t*, uint16_t) override { return 0; }

  std::atomic<bool> connected{false};
  std::atomic<int> unanswerable{0}, answered{0};
  // How often the process queue told of a connection about to be made: by now, and
  // when the link connected.
  std::atomic<int> heard{0}, heardBeforeConnect{0};
};

// The thread starts ahead of its connect (while a build runs): it leaves the link
// alone until the connect, then polls. Who waits for connections hears of this one
// before the link connects.
TEST(ProcessConnect, NoStatusPollBeforeTheConnect) {
  CountingLayer layer;
  PlcRequestLayer* previous = SetPlcRequestLayer(&layer);
  RecordingFrame frame;
  SetMainFrame(&frame);
  GetDispatcher().Subscribe(SUBSCRIBER_MAINFRAME, &frame, 20);
  GetPLCStatus().connectState = 0;
  HeadlessProcessUi ui;
  ProcessController controller{ui, OnlineProcessHooks({}, {}, [&layer] { ++layer.heard; })};
  int running = 1;
  StartLiveControlThread(running);
  ASSERT_EQ(running, 0);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(layer.unanswerable, 0);
  EXPECT_EQ(layer.heard, 0);
  controller.Connect();
  EXPECT_TRUE(WaitFor([&] { return ui.HasStatus("Connection ok...") && layer.answered > 0; },
                      [&] {
                        platform::PostedMessage m;
                        if (frame.sink.WaitTake(m, 20ms)) controller.HandleMessage(m);
                      }));
  EXPECT_EQ(layer.unanswerable, 0);
  EXPECT_EQ(layer.heard, 1);
  EXPECT_EQ(layer.heardBeforeConnect, 1);
  SendBreakToLiveControlThread();
  StopLiveControlThread();
  RunningProcessMask_Set(0);
  GetPLCStatus().connectState = 0;
  SetMainFrame(nullptr);
  GetDispatcher().Unsubscribe(SUBSCRIBER_MAINFRAME);
  SetPlcRequestLayer(previous);
}

// The main frame's window and the live control subscribed to the dispatcher while it
// lives.
class Subscribed {
 public:
  Subscribed() {
    GetDispatcher().Subscribe(SUBSCRIBER_MAINFRAME, &window_, 20);
    GetDispatcher().Subscribe(SUBSCRIBER_LIVECONTROL, nullptr, 100);
  }
  ~Subscribed() {
    GetDispatcher().Unsubscribe(SUBSCRIBER_LIVECONTROL);
    GetDispatcher().Unsubscribe(SUBSCRIBER_MAINFRAME);
  }
  Subscribed(const Subscribed&) = delete;
  Subscribed& operator=(const Subscribed&) = delete;

 private:
  platform::QueueMessageSink window_;
};

// The failed answer to Run (F7) tells the run failed, once: the same answer again is
// not taken. Neither changes the run state or the debug document; codes no worker
// posts are only traced.
TEST(ProcessReplies, AFailedRunReplyAndUnhandledProcessCodes) {
  const Subscribed subscribed;
  HeadlessProcessUi ui;
  ProcessController controller(ui, {});
  GetPLCStatus().runState = 'S';
  controller.Run();
  const uint8_t reply[4] = {255, 0, 0, 0};
  for (int answer = 0; answer < 2; ++answer) {
    GetDispatcher().Post(SUBSCRIBER_MAINFRAME, SUBSCRIBER_LIVECONTROL, 1014, reply, sizeof reply);
    controller.OnDispatcherNotification();
  }
  EXPECT_EQ(GetPLCStatus().GetRunState(), 'S');
  EXPECT_FALSE(ui.DebugDocumentOpen());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Run failed: the controller stopped answering.");
  EXPECT_EQ(ui.Boxes()[0].icon, ProcessUi::kIconError);
  for (int code : {1, 2, 4, 9, 0, 11}) controller.EndProcess(code, 0);
  EXPECT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.StatusBar(), "Ready");
}

// The live-control thread's end shows "Communication Broken" unless the user asked
// for the disconnect, the IDE took the link down itself (a failed connect) or the
// main frame is closing.
TEST(ProcessReplies, TheLiveControlEndShowsTheBrokenConnectionOnlyWhenUnasked) {
  struct Case {
    int userDisconnect;
    int disconnecting;
    bool closing;
    std::size_t boxes;
  };
  for (const Case& c : {Case{0, 0, false, 1}, Case{1, 0, false, 0}, Case{0, 1, false, 0}, Case{0, 0, true, 0}}) {
    HeadlessProcessUi ui;
    ProcessController controller(ui, OnlineProcessHooks([&] { return c.closing; }));
    GetPLCStatus().userDisconnect = c.userDisconnect;
    GetPLCStatus().disconnecting = c.disconnecting;
    RunningProcessMask_Set(RUNNING_LIVECONTROL);
    controller.EndProcess(PROCESS_LIVECONTROL, 0);
    EXPECT_FALSE(RunningProcessMask_AnyOf(RUNNING_LIVECONTROL));
    ASSERT_EQ(ui.Boxes().size(), c.boxes) << c.userDisconnect << c.disconnecting << c.closing;
    if (c.boxes == 1) {
      EXPECT_EQ(ui.Boxes()[0].text, "Communication Broken\n\nERROR CODE=3900");
    }
  }
  GetPLCStatus().userDisconnect = 0;
  GetPLCStatus().disconnecting = 0;
}

// A stop by the controller's watchdog shows the controller stopped and says why, in
// the status bar and the Output pane.
TEST(ProcessReplies, AStopByTheWatchdogShowsTheControllerStoppedAndSaysWhy) {
  HeadlessProcessUi ui;
  ProcessController controller(ui, {});
  GetPLCStatus().runState = 'R';
  EXPECT_TRUE(controller.HandleMessage({USERMSG_WATCHDOG_STOP, 0, 0}));
  EXPECT_EQ(GetPLCStatus().GetRunState(), 'S');
  ASSERT_EQ(ui.StatusMessages().size(), 1u);
  EXPECT_EQ(ui.StatusMessages()[0].rfind("The PLC's watchdog stopped the program: one of its cycles did not end", 0),
            0u)
      << ui.StatusMessages()[0];
  EXPECT_TRUE(ui.Boxes().empty());
}

// The operation-status box: success codes show their text alone, others the code;
// 3071 names the configured controller address.
TEST(ProcessReplies, OperationStatusTexts) {
  GetIDEConfiguration().comm.lanAddress = 0xC0A80A14;
  struct Case {
    int code;
    const char* text;
    ProcessUi::Icon icon;
  };
  const Case cases[] = {
      {3071, "Ethernet host <192.168.10.20> is unreachable ...\n\nERROR CODE=3071", ProcessUi::kIconError},
      {3000, "Can't open communication port\n\nERROR CODE=3000", ProcessUi::kIconError},
      {3105, "User program area is empty. No programs loaded\nSyncronization is not possible",
       ProcessUi::kIconInformation},
      {3040, "Download complete", ProcessUi::kIconInformation},
  };
  HeadlessProcessUi ui;
  ProcessController controller(ui, {});
  for (const Case& c : cases) controller.ShowOperationStatus(c.code);
  ASSERT_EQ(ui.Boxes().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ui.Boxes()[i].caption, "Operation status");
    EXPECT_EQ(ui.Boxes()[i].text, cases[i].text);
    EXPECT_EQ(ui.Boxes()[i].icon, cases[i].icon);
  }
}

}  // namespace

namespace {

// Whoever waits for compiles hears of each compile's end with the build's result,
// and of nothing else; the automatic test's end clears its run.
TEST(ProcessReplies, TheEndOfACompileIsHandedOnAndTheTestRunEnds) {
  platform::QueueMessageSink window;
  GetDispatcher().Subscribe(SUBSCRIBER_MAINFRAME, &window, 20);
  HeadlessProcessUi ui;
  std::vector<int> ended;
  ProcessHooks hooks;
  hooks.compileEnded = [&](int result) { ended.push_back(result); };
  ProcessController controller(ui, hooks);
  for (const auto& [process, result] : {std::pair{PROCESS_COMPILE, 3100}, std::pair{PROCESS_COMPILE, 3101},
                                        std::pair{PROCESS_RUN, 3100}, std::pair{PROCESS_AUTOTEST, 0}}) {
    controller.EndProcess(process, result);
  }
  EXPECT_EQ(ended, (std::vector<int>{3100, 3101}));

  GetAteProjectList().SetDone(1);
  RunningProcessMask_Set(RUNNING_AUTOTEST | RUNNING_LIVECONTROL);
  controller.EndProcess(PROCESS_AUTOTEST, 0);
  EXPECT_EQ(GetAteProjectList().IsActive(), 0);
  EXPECT_EQ(RunningProcessMask_Get(), uint32_t{RUNNING_LIVECONTROL});
  RunningProcessMask_Set(0);
  GetDispatcher().Unsubscribe(SUBSCRIBER_MAINFRAME);
}

// How a request to the live control ends: with its answer, done or failed, or with the
// end of the live control, the request unanswered.
enum class End { kDone, kFailed, kLiveControlEnded };

// A controller with the live control running and subscribed, for a request under way
// until `AnswerOrEnd`.
struct LiveControlRequest {
  LiveControlRequest() { RunningProcessMask_Set(RUNNING_LIVECONTROL); }
  ~LiveControlRequest() { RunningProcessMask_Set(0); }

  // Ends `request` as `end` tells.
  void AnswerOrEnd(uint16_t request, End end) {
    if (end == End::kLiveControlEnded) {
      controller.EndProcess(PROCESS_LIVECONTROL, 0);
      return;
    }
    const uint8_t reply[4] = {static_cast<uint8_t>(end == End::kDone ? 0 : 255), 0, 0, 0};
    GetDispatcher().Post(SUBSCRIBER_MAINFRAME, SUBSCRIBER_LIVECONTROL, request + kLiveControlReplyOffset, reply,
                         sizeof reply);
    controller.OnDispatcherNotification();
  }

  const Subscribed subscribed;
  HeadlessProcessUi ui;
  ProcessController controller{ui, {}};
};

// A download runs for the user interface from its request until its reply, whatever
// the reply, or until the live control ends with the request unanswered; so long, a
// process is under way.
TEST(ProcessReplies, ADownloadRunsUntilItsReplyOrTheEndOfTheLiveControl) {
  for (const End end : {End::kDone, End::kFailed, End::kLiveControlEnded}) {
    SCOPED_TRACE(static_cast<int>(end));
    LiveControlRequest live;
    live.controller.Download();
    EXPECT_TRUE(live.ui.DownloadRunning());
    EXPECT_TRUE(live.controller.ProcessUnderWay());
    live.AnswerOrEnd(REQ_LIVECONTROLMSG_PLC_DOWNLOAD, end);
    EXPECT_FALSE(live.ui.DownloadRunning());
    EXPECT_FALSE(live.controller.ProcessUnderWay());
  }
}

// The user's Run (F7) and Stop (F8) are under way from their request until their
// answer, whatever it is, or until the live control ends with the request unanswered.
TEST(ProcessReplies, ARunOrAStopIsUnderWayUntilItsAnswerOrTheEndOfTheLiveControl) {
  for (const bool run : {true, false}) {
    for (const End end : {End::kDone, End::kFailed, End::kLiveControlEnded}) {
      SCOPED_TRACE(std::string(run ? "run " : "stop ") + std::to_string(static_cast<int>(end)));
      LiveControlRequest live;
      GetPLCStatus().runState = run ? 'S' : 'R';
      EXPECT_FALSE(live.controller.ProcessUnderWay());
      run ? live.controller.Run() : live.controller.Stop();
      EXPECT_TRUE(live.controller.ProcessUnderWay());
      live.AnswerOrEnd(run ? REQ_LIVECONTROLMSG_PLC_RUN : REQ_LIVECONTROLMSG_PLC_STOP, end);
      EXPECT_FALSE(live.controller.ProcessUnderWay());
      GetPLCStatus().runState = 'S';
    }
  }
}

}  // namespace
