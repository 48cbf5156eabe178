// The live-control requests against the simulated controller, and the thread's
// life: connect, download, run, polls with the controller's statistics, watches,
// stops by the controller's watchdog, a lost connection and a break.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "commons/records/LittleEndian.h"
#include "commons/streams/ByteBuffer.h"
#include "commons/text/typ1131.h"
#include "plclink/FrameTypes.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/plclink/PLCControl.h"
#include "qzstudio/plclink/tests/PlcsimConnection.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/threads/LiveControlThread.h"
#include "qzstudio/threads/PerformanceFigures.h"
#include "qzstudio/threads/PerformanceRecord.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/threads/tests/Recorders.h"
#include "qzstudio/variables/VariablesMapping.h"
#include "qzstudio/watches/PlcRequestLayer.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "qzstudio/watches/WatchWindowModel.h"
#include "symengine/DataStructItem.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/SymbolV200.h"
#include "testsupport/ParamName.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

constexpr uint16_t kClient = 2000;

template <class T>
void Put(Bytes& b, std::size_t at, T value) {
  if (b.size() < at + sizeof(T)) b.resize(at + sizeof(T));
  EncodeLittleEndian(value, b.data() + at);
}
template <class T>
T Get(const Bytes& b, std::size_t at) {
  return at + sizeof(T) <= b.size() ? DecodeLittleEndian<T>(b.data() + at) : T{};
}

struct ReplyMessage {
  uint16_t code = 0;
  Bytes bytes;
};

// Takes the next reply for `client`; code 0 when none waits.
ReplyMessage TakeReply(uint16_t client) {
  ReplyMessage m;
  DispatcherQueue* queue = GetDispatcher().GetQueue(client);
  uint16_t sender = 0, length = 0;
  m.bytes.assign(1024, 0);
  if (!queue || !queue->Pop(&m.code, &sender, m.bytes.data(), &length, 1024)) return {};
  m.bytes.resize(length);
  return m;
}

// Waits for the next reply for `client`; code 0 on a hang.
ReplyMessage AwaitReply(uint16_t client) {
  ReplyMessage m;
  WaitFor([&] {
    m = TakeReply(client);
    return m.code != 0;
  });
  return m;
}

class LiveRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(PLCControl_Connect(), 0);
    GetDispatcher().Subscribe(kClient, nullptr, 20);
    while (TakeReply(kClient).code != 0) {
    }
  }
  ReplyMessage Call(uint16_t code, const Bytes& payload, int online = 1) {
    LiveControl_Handle(code, kClient, payload.data(), static_cast<uint16_t>(payload.size()), online);
    return TakeReply(kClient);
  }
  PlcsimConnection connection{'G'};
};

struct RequestCase {
  const char* what;
  uint16_t code;
  std::function<Bytes()> payload;
  int online;
  uint16_t replyCode;  // 0: no reply
  std::size_t statusAt;
  uint8_t status;
  uint16_t result;
  std::function<void(const Bytes&, PlcsimConnection&)> check;
};

TEST_F(LiveRequests, OneTableOfRequests) {
  connection.SetWord(1000, 0x0008);
  for (uint16_t i = 0; i < 100; ++i) connection.SetWord(2000u + i, i);
  auto bits = [](uint16_t word, uint32_t bit, uint32_t value) {
    Bytes p;
    Put(p, 0, word);
    Put(p, 4, bit);
    Put(p, 8, value);
    return p;
  };
  auto words = [](uint16_t word, uint16_t count) {
    Bytes p(8, 0);
    Put(p, 4, word);
    Put(p, 6, count);
    return p;
  };
  auto writeWords = [](uint16_t word, uint16_t count) {
    Bytes p(248, 0);
    Put(p, 4, count);
    Put(p, 6, word);
    for (uint16_t i = 0; i < 60; ++i) {
      Put(p, 8 + 2u * i, static_cast<uint16_t>(500 + i));
      Put(p, 128 + 2u * i, uint16_t{0xFFFF});
    }
    return p;
  };
  auto id = [](uint32_t value) {
    Bytes p(56, 0);
    Put(p, 0, value);
    return p;
  };
  const RequestCase cases[] = {
      {"read bit 3", 1, [&] { return bits(1000, 3, 0); }, 1, 1001, 0, 0, 0,
       [](const Bytes& r, PlcsimConnection&) { EXPECT_EQ(Get<uint32_t>(r, 12), 1u); }},
      {"bit 16 refused", 1, [&] { return bits(1000, 16, 0); }, 1, 1001, 0, 255, 0, nullptr},
      {"write bit 5", 2, [&] { return bits(1001, 5, 1); }, 1, 1002, 0, 0, 0,
       [](const Bytes& r, PlcsimConnection& c) {
         EXPECT_EQ(Get<uint32_t>(r, 12), 1u);
         EXPECT_EQ(c.server.WithDevice([&](plcsim::LinkDevice&) { return c.sim.Bios().Word(1001); }), 0x20);
       }},
      {"100 words read as 64", 3, [&] { return words(2000, 100); }, 1, 1003, 0, 0, 0,
       [](const Bytes& r, PlcsimConnection&) {
         EXPECT_EQ(Get<uint16_t>(r, 4), 64);
         EXPECT_EQ(Get<uint16_t>(r, 6 + 2 * 63), 63);
         EXPECT_EQ(r.size(), 134u);
       }},
      {"61 words written as 60", 4, [&] { return writeWords(3000, 61); }, 1, 1004, 0, 0, 0,
       [](const Bytes&, PlcsimConnection& c) {
         c.server.WithDevice([&](plcsim::LinkDevice&) {
           EXPECT_EQ(c.sim.Bios().Word(3059), 559);
           EXPECT_EQ(c.sim.Bios().Word(3060), 0);
           return 0;
         });
       }},
      {"clock written", 6,
       [] {
         Bytes p;
         Put(p, 0, uint32_t{86400u * 365 + 3600});
         return p;
       },
       1, 1006, 0, 0, 0, nullptr},
      {"clock read", 5, [] { return Bytes{}; }, 1, 1005, 0, 0, 0,
       [](const Bytes& r, PlcsimConnection&) { EXPECT_EQ(Get<uint32_t>(r, 4), 86400u * 365 + 3600); }},
      {"week timer written", 10,
       [&] {
         Bytes p = id(77);
         p[4] = 1;
         p[5] = 2;
         return p;
       },
       1, 1010, 4, 0, 0, nullptr},
      {"week timer read", 9,
       [&] {
         Bytes p = id(78);
         p[4] = 1;
         p[5] = 2;
         return p;
       },
       1, 1009, 4, 0, 0, [](const Bytes& r, PlcsimConnection&) { EXPECT_EQ(r.size(), 60u); }},
      {"festivities written", 11,
       [&] {
         Bytes p = id(81);
         p.resize(544, 0);
         p[4] = 1;
         return p;
       },
       1, 1011, 4, 0, 0, nullptr},
      {"memory read", 20, [&] { return id(82); }, 1, 1020, 4, 0, 0,
       [](const Bytes& r, PlcsimConnection&) {
         EXPECT_EQ(r.size(), 268u);
         EXPECT_EQ(Get<uint32_t>(r, 0), 82u);
       }},
      {"festivities read", 13, [&] { return id(79); }, 1, 1013, 4, 0, 0,
       [](const Bytes& r, PlcsimConnection&) { EXPECT_EQ(r.size(), 336u); }},
      {"offline read refused", 3, [&] { return words(2000, 4); }, 0, 1003, 0, 255, 3099, nullptr},
      {"offline week timer keeps its id", 9, [&] { return id(80); }, 0, 1009, 4, 255, 3099,
       [](const Bytes& r, PlcsimConnection&) { EXPECT_EQ(Get<uint32_t>(r, 0), 80u); }},
      {"synchronised with an empty controller", 18, [] { return Bytes{}; }, 1, 1018, 0, 255, 3105,
       [](const Bytes& r, PlcsimConnection&) { EXPECT_EQ(r.size(), 260u); }},
      {"unknown code 12", 12, [] { return Bytes(8, 0); }, 1, 0, 0, 0, 0, nullptr},
      {"unknown code 30", 30, [] { return Bytes(8, 0); }, 1, 0, 0, 0, 0, nullptr},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ReplyMessage reply = Call(c.code, c.payload(), c.online);
    ASSERT_EQ(reply.code, c.replyCode);
    if (c.replyCode == 0) continue;
    EXPECT_EQ(reply.bytes[c.statusAt], c.status);
    if (c.status != 0 || c.result != 0) {
      EXPECT_EQ(Get<uint16_t>(reply.bytes, c.statusAt + 2), c.result);
    }
    if (c.check) c.check(reply.bytes, connection);
  }
}

TEST_F(LiveRequests, TheDebuggerRequestOwnsTheBuffers) {
  for (int online : {1, 0}) {
    ByteBuffer* record = nullptr;
    uint8_t bytes[42] = {0x55, 0xAA};
    bytes[8] = 13;
    ByteBuffer::CreateCopy(&record, bytes, sizeof bytes);
    Bytes payload(kDebuggerPayload, 0);
    std::memcpy(payload.data() + 4, &record, sizeof record);
    const ReplyMessage reply = Call(REQ_LIVECONTROLMSG_DEBUGGER, payload, online);
    ASSERT_EQ(reply.code, 1024);
    EXPECT_EQ(reply.bytes[0], 0);
    ByteBuffer* answer = nullptr;
    std::memcpy(&answer, reply.bytes.data() + 4, sizeof answer);
    ASSERT_NE(answer, nullptr);
    EXPECT_GT(answer->GetSize(), 0);
    ByteBuffer::Delete(&answer);
  }
}

// Passes that take a little time each still start one period apart: a pass that ends
// within its period sleeps to the start of the next, which is one period after its own
// start, whatever the pass took; a pass that ends past its period starts the next one
// from then, after a short rest. Which of the two a pass is depends on how the machine
// let it run, so each is judged by the start the pacing gave the next one.
TEST(LivePacing, PassesStartOnePeriodApart) {
  const auto nowMs = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  constexpr int64_t kPeriodMs = 20;
  int64_t last = nowMs();
  int onTime = 0;
  int late = 0;
  // Passes of 3 ms, then one that takes longer than a period.
  for (const int workMs : {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 25}) {
    SCOPED_TRACE(workMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(workMs));  // the pass's own work
    const int64_t start = last;
    const int64_t called = nowMs();
    LiveControl_PaceLoop(kPeriodMs, last);
    const int64_t back = nowMs();
    if (last == start + kPeriodMs) {
      ++onTime;
      EXPECT_GE(back, last) << "the next pass starts at its slot, not before";
    } else {
      ++late;
      EXPECT_GE(last, called) << "a late pass starts the next one from the time it ended";
      EXPECT_LE(last, back);
      EXPECT_GE(last - start, kPeriodMs) << "only a pass past its period is late";
      EXPECT_GE(back - last, 10) << "after a short rest";
    }
  }
  EXPECT_EQ(onTime + late, 11);
  EXPECT_GE(late, 1) << "the pass longer than the period";
}

class RecordingOutput : public OutputReceiver {
 public:
  void AddMessage(char, const char* text) override {
    std::lock_guard lock(mutex);
    lines.push_back(text);
  }
  int Count(const std::string& start) {
    std::lock_guard lock(mutex);
    int n = 0;
    for (const std::string& line : lines) n += line.rfind(start, 0) == 0 ? 1 : 0;
    return n;
  }
  std::mutex mutex;
  std::vector<std::string> lines;
};

// The watches part as a fresh program has it: no entries, section 0 shown, values
// handed out.
void ResetWatches() {
  WatchManager& watches = GetWatchInfoManager().GetWatchManager();
  GetWatchInfoManager().RemoveAll();
  watches.SetCurrentSection(0);
  watches.SetActive(1);
  watches.SetState(0);
}

// The performance monitor pane without its widgets: it shows each record in turn,
// and keeps every showing of cycle rates that no program paced at 100 cycles a second
// gives: a rate told where another is not yet, one below 0 or far above 100 (a window
// of a second or more holds a few cycles more than its share at most), or an average
// outside the slowest and the fastest.
class ShowingMonitor : public PerformanceMonitor {
 public:
  void Update(const PerformanceRecord& record) override {
    std::lock_guard lock(mutex_);
    figures_.Apply(record);
    lastCycles_ = record.currentCycle;
    ++count_;
    int slowest = 0, fastest = 0, average = 0;
    const bool read =
        Rate(kFieldSlowestCycle, slowest) && Rate(kFieldFastestCycle, fastest) && Rate(kFieldAverageCycle, average);
    const bool none = slowest == 0 && fastest == 0 && average == 0;
    if (!read || (!none && !(0 <= slowest && slowest <= average && average <= fastest && fastest <= kMostRate)))
      wrong_.push_back(figures_.Field(kFieldFastestCycle) + ", " + figures_.Field(kFieldSlowestCycle) + ", " +
                       figures_.Field(kFieldAverageCycle));
  }
  int Count() {
    std::lock_guard lock(mutex_);
    return count_;
  }
  uint32_t LastCycles() {
    std::lock_guard lock(mutex_);
    return lastCycles_;
  }
  std::vector<std::string> Wrong() {
    std::lock_guard lock(mutex_);
    return wrong_;
  }
  // The rates shown: fastest, slowest, average.
  std::vector<std::string> Rates() {
    std::lock_guard lock(mutex_);
    return {figures_.Field(kFieldFastestCycle), figures_.Field(kFieldSlowestCycle), figures_.Field(kFieldAverageCycle)};
  }

  static constexpr int kMostRate = 110;

 private:
  bool Rate(int field, int& rate) const {
    char unit[16] = {};
    return std::sscanf(figures_.Field(field).c_str(), "%d %15s", &rate, unit) == 2 && std::string(unit) == "Cycles/sec";
  }

  std::mutex mutex_;
  PerformanceFigures figures_;
  uint32_t lastCycles_ = 0;
  int count_ = 0;
  std::vector<std::string> wrong_;
};

class LiveThread : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override {
    connection = std::make_unique<PlcsimConnection>(GetParam());
    PrepareDownloadImage(folder.path(), ONLINE_E2E_PROGRAMS "/cycle.hex");
    SetMainFrame(&frame);
    SetOutputWnd(&output);
    SetPerformanceMonitor(&monitor);
    SetWatchWindow(&values);
    GetDispatcher().Subscribe(SUBSCRIBER_MAINFRAME, nullptr, 20);
    while (TakeReply(SUBSCRIBER_MAINFRAME).code != 0) {
    }
    GetPLCStatus().polls = 0;
  }
  void TearDown() override {
    StopLiveControlThread();
    RunningProcessMask_Remove(RUNNING_LIVECONTROL);
    SetWatchWindow(nullptr);
    SetPerformanceMonitor(nullptr);
    SetOutputWnd(nullptr);
    SetMainFrame(nullptr);
    ResetWatches();
  }
  ReplyMessage Request(uint16_t code) {
    LiveControl_Push(code, SUBSCRIBER_MAINFRAME);
    return AwaitReply(SUBSCRIBER_MAINFRAME);
  }
  // The thread's end: the result it posted to the main frame (-1 on a hang).
  int Ended() {
    platform::PostedMessage m;
    const bool ended = WaitFor([&] {
      return frame.sink.WaitTake(m, 20ms) && m.message == USERMSG_THREAD_COMPLETE && m.lParam == PROCESS_LIVECONTROL;
    });
    return ended ? static_cast<int>(m.wParam) : -1;
  }
  void Connect() {
    StartThread();
    ConnectRequest();
  }
  void StartThread() {
    int running = 1;
    StartLiveControlThread(running);
    ASSERT_EQ(running, 0);
  }
  void ConnectRequest() {
    GetPLCStatus().connectionInProgress = 1;
    const ReplyMessage reply = Request(REQ_LIVECONTROLMSG_PLC_CONNECT);
    GetPLCStatus().connectionInProgress = 0;
    ASSERT_EQ(reply.code, 1016);
    ASSERT_EQ(reply.bytes[0], 0) << Get<uint16_t>(reply.bytes, 2);
  }

  qztest::TempFolder folder;
  std::unique_ptr<PlcsimConnection> connection;
  RecordingFrame frame;
  RecordingOutput output;
  RecordingMonitor monitor;
  ShowingMonitor shown;  // for the tests that look at what the pane shows
  RecordingValues values;
};

TEST_P(LiveThread, RunWatchAndLoseTheController) {
  WatchEntry e;  // entries change only while the thread does not read them
  e.type = kIecWord;
  e.mappedByteOffset = 2000;
  e.sectionMask = 1;
  e.kind = 1;
  e.reservedWord = 3;
  GetWatchInfoManager().GetWatchManager().AddEntry(&e);
  Connect();
  ASSERT_TRUE(WaitFor([] { return GetPLCStatus().polls.load() > 0; }));
  EXPECT_EQ(GetPLCStatus().GetRunState(), 'S');
  ReplyMessage reply = Request(REQ_LIVECONTROLMSG_PLC_DOWNLOAD);
  ASSERT_EQ(reply.code, 1019);
  EXPECT_EQ(Get<uint16_t>(reply.bytes, 2), 3040);
  reply = Request(REQ_LIVECONTROLMSG_PLC_RUN);
  ASSERT_EQ(reply.code, 1014);
  EXPECT_EQ(reply.bytes[0], 0);
  ASSERT_TRUE(WaitFor([] { return GetPLCStatus().GetRunState() == 'R'; }));
  EXPECT_GT(monitor.Count(), 0);
  EXPECT_EQ(monitor.Cycles().flags, 14u);
  EXPECT_LE(monitor.Cycles().slowestCycle, monitor.Cycles().averageCycle);
  EXPECT_LE(monitor.Cycles().averageCycle, monitor.Cycles().fastestCycle);

  LiveControl_Push(REQ_LIVECONTROLMSG_UPLOAD_WATCHES, 0);
  ASSERT_TRUE(WaitFor([] { return GetWatchInfoManager().IsUploaded(0); }));
  connection->SetWord(1000, 1234);
  EXPECT_TRUE(WaitFor([&] { return values.Row(3) == "1234"; }));

  const int waitedBefore = output.Count("Waiting for re-connection");  // a slow reply may have missed a poll
  connection->Kill();
  EXPECT_EQ(Ended(), kConnectionBroken);
  EXPECT_EQ(output.Count("Waiting for re-connection") - waitedBefore, 3);
  EXPECT_EQ(output.Count("Connection lost ... 3"), 1);
}

// A thread started ahead of its connect (while a build runs) waits for it however
// many polls fail; a break then ends it with 0.
TEST_P(LiveThread, ItWaitsForTheConnectAndABreakEndsItWithZero) {
  StartThread();
  std::this_thread::sleep_for(1000ms);
  EXPECT_EQ(frame.sink.GetCount(), 0u) << "no end before the first good poll";
  EXPECT_EQ(output.Count("Connection lost"), 0);
  ConnectRequest();
  ASSERT_TRUE(WaitFor([] { return GetPLCStatus().polls.load() > 0; }));
  SendBreakToLiveControlThread();
  EXPECT_EQ(Ended(), 0);
  EXPECT_EQ(GetLiveControlThreadControl().exited.load(), 1);
}

// The controller's watchdog stops the program: each stop after a Run the controller
// accepted is posted to the main frame once, however soon after the Run it comes
// (here before any poll has read the program running) and however many polls read it
// stopped afterwards; a stop the user asked for is none.
TEST_P(LiveThread, EachStopByTheWatchdogIsPostedOnce) {
  Connect();
  ASSERT_EQ(Get<uint16_t>(Request(REQ_LIVECONTROLMSG_PLC_DOWNLOAD).bytes, 2), 3040);
  int posted = 0;
  const auto afterPolls = [&](int n) {
    const int32_t from = GetPLCStatus().polls.load();
    EXPECT_TRUE(WaitFor([&] { return GetPLCStatus().polls.load() >= from + n; }));
    platform::PostedMessage m;
    while (frame.sink.TryTake(m)) posted += m.message == USERMSG_WATCHDOG_STOP ? 1 : 0;
    return posted;
  };
  const auto run = [&] {
    const ReplyMessage reply = Request(REQ_LIVECONTROLMSG_PLC_RUN);
    ASSERT_EQ(reply.code, 1014);
    ASSERT_EQ(reply.bytes[0], 0);
  };
  for (int stops = 1; stops <= 2; ++stops) {
    ASSERT_NO_FATAL_FAILURE(run());
    connection->server.WithDevice([](plcsim::LinkDevice& device) {
      device.Halt(frames::kStopWatchdog);
      return 0;
    });
    EXPECT_EQ(afterPolls(4), stops);
  }
  ASSERT_NO_FATAL_FAILURE(run());
  afterPolls(2);
  ASSERT_EQ(Request(REQ_LIVECONTROLMSG_PLC_STOP).bytes[0], 0);
  EXPECT_EQ(afterPolls(4), 2);
}

// The figures of the Performance pane as the polls bring them, while a program that
// runs 100 cycles a second runs first, after Stop and a second download, and after
// Stop and Run: once a second of a run has passed they are true rates of its own
// cycles, and none shown on the way is one that program could not give.
TEST_P(LiveThread, ThePerformanceFiguresOfEachRunAreTrueRatesOfItsOwnCycles) {
  SetPerformanceMonitor(&shown);
  Connect();
  const auto run = [&](const char* after) {
    const ReplyMessage reply = Request(REQ_LIVECONTROLMSG_PLC_RUN);
    ASSERT_EQ(reply.code, 1014);
    ASSERT_EQ(reply.bytes[0], 0);
    // The polls after the run's reply read the new run; its 101st cycle starts a
    // second or more after it began.
    const int from = shown.Count();
    ASSERT_TRUE(WaitFor([&] { return shown.Count() > from && shown.LastCycles() >= 101; })) << after;
    for (const std::string& rate : shown.Rates()) {
      int value = 0;
      EXPECT_EQ(std::sscanf(rate.c_str(), "%d", &value), 1) << after;
      EXPECT_GT(value, 0) << after << ": " << rate;
      EXPECT_LE(value, ShowingMonitor::kMostRate) << after << ": " << rate;
    }
  };
  const auto download = [&] {
    const ReplyMessage reply = Request(REQ_LIVECONTROLMSG_PLC_DOWNLOAD);
    ASSERT_EQ(reply.code, 1019);
    ASSERT_EQ(Get<uint16_t>(reply.bytes, 2), 3040);
  };
  const auto stop = [&] {
    const ReplyMessage reply = Request(REQ_LIVECONTROLMSG_PLC_STOP);
    ASSERT_EQ(reply.code, 1015);
    ASSERT_EQ(reply.bytes[0], 0);
  };
  ASSERT_NO_FATAL_FAILURE(download());
  ASSERT_NO_FATAL_FAILURE(run("the first run"));
  ASSERT_NO_FATAL_FAILURE(stop());
  ASSERT_NO_FATAL_FAILURE(download());
  ASSERT_NO_FATAL_FAILURE(run("Stop and a second download"));
  ASSERT_NO_FATAL_FAILURE(stop());
  ASSERT_NO_FATAL_FAILURE(run("Stop and Run"));
  EXPECT_EQ(shown.Wrong(), std::vector<std::string>{});
}

// The watch window on the road: the main frame's side of it, over the live-control
// thread's upload request and the variables mapping.
class RoadHost : public WatchWindowHost {
 public:
  std::string SheetName(int16_t) override { return "Main"; }
  SheetState GetSheetState(int16_t) override { return SheetState::kOpen; }
  int ResolveAddress(DirectAddress& record, const char* text) override {
    return VariablesMapping_ResolveAddress(record, text);
  }
  void MarkWorkspaceModified() override {}
  int PushWatchesUpload() override { return LiveControl_Push(REQ_LIVECONTROLMSG_UPLOAD_WATCHES, 0); }
  bool HasSectionsDialog() override { return false; }
  int RunSectionsDialog(WatchSectionList&) override { return 0; }
  bool HasPropertiesDialog() override { return false; }
  int RunPropertiesDialog(WatchEntry&) override { return 0; }
};

// Three blocks of one WORD item each, at %MW1000, %MW1001 and %MW1002 (instances 1
// to 3).
struct WordBlocks {
  WordBlocks() {
    items.SetLanguage(254);
    value.name = "W";
    value.dataType = kIecWord;
    value.exportFlag = 1;
    items.AddItem(&value, 1);
    word.GetDataStruct()->AddItem(&items, 1);
    const char* references[3] = {"%MW1000", "%MW1001", "%MW1002"};
    for (uint16_t i = 0; i < 3; ++i) {
      blocks[i].EnsureData()->SetSymbolPtr(&word);
      blocks[i].GetData()->SetPrivateReference(references[i]);
      blocks[i].reference = references[i];
      blocks[i].instance = static_cast<uint16_t>(i + 1);
    }
  }
  SymbolV200 word;
  DataStructItemList items;
  DataStructItem value;
  SchemaComponent blocks[3];
};

// A controller behind the request layer that keeps the watch table it is sent and
// answers packet reads from its words as that table places them (WORD watches).
// `during` runs once, when a request with the command `at` has been carried out
// and its answer is still on the way back.
class TableController : public PlcRequestLayer {
 public:
  char GetDeviceLetter(int) override { return 'G'; }
  uint8_t GetPortKind() override { return 0; }
  uint16_t GetStation() override { return 1; }
  int Control(tagPLCLINK& request, tagDEVICE_INFO*, void*) override {
    if (request.command == 24) {  // the watch table
      const auto* table = static_cast<const uint8_t*>(request.buffer);
      addresses.clear();
      for (int i = 0; i < request.count; ++i) addresses.push_back(DecodeLittleEndian<uint16_t>(table + 10 * i + 8));
    }
    if (request.command == 13) {  // a packet block
      auto* block = static_cast<uint8_t*>(request.buffer);
      for (int i = 0; i < request.count; ++i) {
        const std::size_t place = std::size_t{request.wordAddress} + static_cast<std::size_t>(i);
        EncodeLittleEndian(place < addresses.size() ? words[addresses[place]] : uint16_t{0}, block + 2 * i);
      }
    }
    if (request.command == at && during) std::exchange(during, nullptr)();
    return 0;
  }
  int SendDebuggerRequest(PLCStr&) override { return 0; }
  int Connect() override { return 0; }
  int Disconnect() override { return 0; }
  int ReadStatus(char& state, uint8_t&) override { return state = 'R', 0; }
  int ReadCycleStatistics(tagPLCSTATUS&) override { return 1; }
  int Synchronize(ProjectInfoRecord&, ProjectInfoRecord&) override { return 0; }
  int Download() override { return 0; }
  int Run() override { return 1; }
  int Stop() override { return 1; }
  int ReadMemory(const uint8_t*, uint8_t*, uint8_t*, uint16_t) override { return 0; }

  std::map<uint16_t, uint16_t> words;  // by byte offset
  std::vector<uint16_t> addresses;     // of the table's records, in packet order
  uint8_t at = 0;
  std::function<void()> during;
};

// The hand-over of the watch table between the watch window and the live-control
// thread, with the thread's passes run by the test where it wants them: a %MW1000
// watch and a %MW1001 watch, uploaded; then the first goes and comes back (it is
// placed after the second from then on) at a chosen moment of the thread's work.
// Whatever the moment, no row shows another row's value, and once the new table
// is up the values come back.
class WatchTableHandOver : public ::testing::Test {
 protected:
  void SetUp() override {
    previousLayer = SetPlcRequestLayer(&controller);
    controller.words = {{2000, 1111}, {2002, 2222}};
    GetDispatcher().Subscribe(SUBSCRIBER_LIVECONTROL, nullptr, 100);
    RunningProcessMask_Add(RUNNING_LIVECONTROL);
    GetPLCStatus().online = 1;
    GetPLCStatus().runState = PLCStatus::kRunning;
    control.watchWindow = &model;
    GetWatchInfoManager().GetWatchManager().EnsureDefaultSection();
    model.ShowSection(1, 0);
    model.AddComponentWatches(1, word.blocks[0], 0);
    model.AddComponentWatches(1, word.blocks[1], 0);
    Serve();
    Pass();
  }
  void TearDown() override {
    GetPLCStatus().online = 0;
    GetPLCStatus().runState = 0;
    RunningProcessMask_Remove(RUNNING_LIVECONTROL);
    GetDispatcher().Unsubscribe(SUBSCRIBER_LIVECONTROL);
    SetPlcRequestLayer(previousLayer);
    ResetWatches();
  }
  // What the thread does with its queue: the requests waiting (the uploads).
  void Serve() {
    while (LiveControl_HandleNextRequest(1) != 0) {
    }
  }
  // One pass of reading and handing out, and the window taking the values.
  void Pass() {
    HandleWatchingAndAnimation(control);
    model.TakeValues();
  }
  // The first row's watch goes and comes back, placed last from then on;
  // `between` runs while it is gone.
  void MoveTheFirstWatchLast(const std::function<void()>& between = [] {}) {
    const bool first = model.Rows()[0].cells[2] == "%MW1000";
    model.RunCommand(WATCHCMD_REMOVE, model.Rows()[0].data);
    between();
    model.AddComponentWatches(1, word.blocks[first ? 0 : 1], 0);
  }
  // Every row shows its own block's value, or (unless `all`) none yet.
  void ExpectRowsShowTheirOwnValues(const char* when, bool all) {
    const std::map<std::string, std::string> valueOf = {{"%MW1000", "1111"}, {"%MW1001", "2222"}};
    ASSERT_EQ(model.Rows().size(), 2u) << when;
    for (const WatchRow& row : model.Rows()) {
      if (row.cells[1] != " ***** " || all) {
        EXPECT_EQ(row.cells[1], valueOf.at(row.cells[2])) << when;
      }
    }
  }

  TableController controller;
  PlcRequestLayer* previousLayer = nullptr;
  RoadHost host;
  WordBlocks word;
  WatchWindowModel model{GetWatchInfoManager(), host};
  LiveControlThreadControl control;
};

TEST_F(WatchTableHandOver, AValueReadUnderAnOldTableNeverReachesTheNewRows) {
  ExpectRowsShowTheirOwnValues("before", true);
  struct Case {
    const char* what;
    std::function<void()> interleave;
  } cases[] = {
      {"the entries change while their old table goes out: the packet read next is laid out by it",
       [this] {
         model.CommitChanges();  // an upload of the table as it stands
         controller.at = 24;
         controller.during = [this] { MoveTheFirstWatchLast(); };
         LiveControl_HandleNextRequest(1);  // that upload only: the changes' own wait behind it
         Pass();
       }},
      {"a pass between the refill for an added watch and its upload request reads the table without it",
       [this] {
         MoveTheFirstWatchLast([this] {
           Serve();  // the table without it goes up
           Pass();
           model.SetChangeNotifier([this] { Pass(); });
         });
         model.SetChangeNotifier(nullptr);
       }},
      {"the entries change while a packet is on its way back",
       [this] {
         controller.at = 13;
         controller.during = [this] { MoveTheFirstWatchLast(); };
         Pass();
       }},
      {"a pass that finds the watches paused reads none of them, and they go on before it hands out",
       [this] {
         GetWatchInfoManager().GetWatchManager().SetActive(0);  // a refill under way
         controller.at = 13;                                    // the animation's read
         controller.during = [this] { model.SelectSection(0); };
         Pass();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.interleave();
    ExpectRowsShowTheirOwnValues("right after", false);
    Serve();
    Pass();
    ExpectRowsShowTheirOwnValues("once the new table is up", true);
  }
}

// Word blocks at %MW1000 and %MW1001 in section 0, at %MW1002 in section 1; the
// rows follow the controller, and while sections switch and watches go and come
// back no row ever shows another row's value.
TEST_P(LiveThread, TheWatchWindowShowsTheControllersValuesInTheirRows) {
  WordBlocks word;
  SchemaComponent* blocks = word.blocks;
  WatchManager& watches = GetWatchInfoManager().GetWatchManager();
  watches.EnsureDefaultSection();
  WatchSection other;
  other.Set(1, "Other", "");
  watches.AddSection(&other, 1);
  RoadHost host;
  WatchWindowModel model(GetWatchInfoManager(), host);
  model.ShowSection(1, 0);
  model.AddComponentWatches(1, blocks[0], 0);
  model.AddComponentWatches(1, blocks[1], 0);
  model.SelectSection(1);
  model.AddComponentWatches(1, blocks[2], 0);
  model.SelectSection(0);
  SetWatchWindow(&model);

  Connect();
  ASSERT_EQ(Request(REQ_LIVECONTROLMSG_PLC_DOWNLOAD).code, 1019);
  ASSERT_EQ(Request(REQ_LIVECONTROLMSG_PLC_RUN).code, 1014);
  ASSERT_TRUE(WaitFor([] { return GetPLCStatus().GetRunState() == 'R'; }));
  model.RequestUpload();
  ASSERT_TRUE(WaitFor([] { return GetWatchInfoManager().IsUploaded(0); }));
  // Two polls after a change the rows show it: the pass that polls after the change
  // reads it.
  const auto afterTwoPolls = [&] {
    const int polls = GetPLCStatus().polls.load();
    EXPECT_TRUE(WaitFor([&] { return GetPLCStatus().polls.load() >= polls + 2; }));
    model.TakeValues();
  };
  connection->SetWord(1000, 1234);
  connection->SetWord(1001, 7);
  connection->SetWord(1002, 99);
  afterTwoPolls();
  EXPECT_EQ(model.Rows()[0].cells[1], "1234");
  EXPECT_EQ(model.Rows()[1].cells[1], "7");
  connection->SetWord(1000, 4321);
  afterTwoPolls();
  EXPECT_EQ(model.Rows()[0].cells[1], "4321");

  const std::map<std::string, std::string> valueOf = {{"%MW1000", "4321"}, {"%MW1001", "7"}, {"%MW1002", "99"}};
  int shown = 0;
  const auto check = [&](int round) {
    model.TakeValues();
    for (const WatchRow& row : model.Rows()) {
      if (row.cells[1] == " ***** ") continue;
      ++shown;
      EXPECT_EQ(row.cells[1], valueOf.at(row.cells[2])) << "round " << round;
    }
  };
  for (int round = 0; round < 40; ++round) {
    model.SelectSection(static_cast<uint8_t>(round % 2));
    check(round);
    if (round % 8 == 0) {  // the first watch of section 0 goes and comes back last
      model.SelectSection(0);
      model.RunCommand(WATCHCMD_REMOVE, model.Rows()[0].data);
      check(round);
      model.AddComponentWatches(1, blocks[round / 8 % 2], 0);
    }
    std::this_thread::sleep_for(25ms);
    check(round);
  }
  EXPECT_GT(shown, 0);
  StopLiveControlThread();  // before the model goes
  SetWatchWindow(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Links, LiveThread, ::testing::Values('G', 'F'), qztest::CaseItselfName{});

}  // namespace
