#include "qzstudio/threads/LiveControlThread.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/UiEvents.h"
#include "plclink/FrameTypes.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/threads/PerformanceRecord.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/watches/AnimationReading.h"
#include "qzstudio/watches/PlcRequestLayer.h"
#include "qzstudio/watches/WatchInfoManager.h"

namespace {

constexpr uint16_t kQueueSlots = 100;
constexpr int kReconnectAttempts = 3;
constexpr int kMaxPaceMs = 500;
constexpr int kPumpTrace = 1000;

std::mutex threadMutex;
std::thread liveThread;

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void End(LiveControlThreadControl& control, int result) {
  control.exited = 1;
  PostMessageToMainFrame(USERMSG_THREAD_COMPLETE, static_cast<uintptr_t>(result), PROCESS_LIVECONTROL);
}

// Serves one waiting request, gives up the time slice: true when the break flag
// is set afterwards (the thread has then ended).
bool ServeAndCheckBreak(LiveControlThreadControl& control, int online) {
  DispatcherQueue* queue = GetDispatcher().GetQueue(SUBSCRIBER_LIVECONTROL);
  if (queue && queue->GetPendingCount() > 0) {
    LiveControl_HandleNextRequest(online);
    std::this_thread::yield();
  }
  if (!control.breakFlag.load()) return false;
  End(control, 0);
  return true;
}

PerformanceRecord RecordStatistics() {
  tagPLCSTATUS status{};
  GetPlcRequestLayer().ReadCycleStatistics(status);
  PLCStatus& plc = GetPLCStatus();
  const auto& s = status.statistics;
  for (int i = 0; i < PLCStatus::kCycleCounters; ++i) plc.SetCycleCounter(i, static_cast<int32_t>(s.values[i]));
  PerformanceRecord record;
  record.flags = PERFORMANCE_CYCLES | PERFORMANCE_TIME | PERFORMANCE_WRITTEN;
  record.currentCycle = s.values[0];
  record.slowestCycle = s.values[1];
  record.fastestCycle = s.values[2];
  record.averageCycle = s.values[3];
  record.controllerTime = s.value5;
  record.writtenBytes = s.value6;
  PerformanceMonitor_Update(record);
  return record;
}

struct PollState {
  int attempts = 0;
  int totalAttempts = 0;
  int passes = 0;
  bool reached = false;  // a poll has succeeded since the thread started
  bool stop = false;
  int result = 0;
};

// A program the controller stopped itself is told once: when this connection saw it
// start (its Run was accepted, or a poll read it running) and the first poll since
// that reads it stopped names the watchdog. The main frame tells it, after the lines
// of the Run whose reply went before.
void NoteRunState(LiveControlThreadControl& control, char state, uint8_t stopCause) {
  if (state == PLCStatus::kRunning) {
    control.started = 1;
    return;
  }
  if (state != PLCStatus::kStopped || control.started.exchange(0) == 0) return;
  if (stopCause == frames::kStopWatchdog) PostMessageToMainFrame(USERMSG_WATCHDOG_STOP, 0, 0);
}

void Poll(PollState& poll, LiveControlThreadControl& control) {
  PLCStatus& plc = GetPLCStatus();
  // A status read before the connection cannot be answered, and it would hold the
  // link (one request at a time) for its whole reply wait: the build's image requests
  // and the connect would wait behind it.
  if (control.linked.load() == 0) {
    plc.online = 0;
    plc.previousOnline = 0;
    Sleep(100);
    return;
  }
  char state = 0;
  uint8_t stopCause = frames::kStopNoCause;
  if (GetPlcRequestLayer().ReadStatus(state, stopCause) != 0) {
    plc.online = 0;
    plc.previousOnline = 0;
    // A read the IDE cut itself (a disconnect, a controller known gone) loses nothing.
    if (control.breakFlag.load()) return;
    if (!poll.reached) {  // not connected yet: nothing to lose
      Sleep(100);
      return;
    }
    if (poll.attempts >= kReconnectAttempts) {
      OutputPrintf("Connection lost ... %d / %d\n", poll.attempts, poll.passes);
      poll.stop = true;
      poll.result = kConnectionBroken;
      return;
    }
    ++poll.attempts;
    ++poll.totalAttempts;
    OutputPrintf("Waiting for re-connection ... %d / %d / %d\n", poll.attempts, poll.totalAttempts, poll.passes);
    Sleep(100);
    return;
  }
  plc.online = 1;
  plc.previousOnline = 1;
  NoteRunState(control, state, stopCause);
  plc.runState = state;
  const PerformanceRecord record = RecordStatistics();
  // The debug diagram shows the cycles and reads its word on its own thread.
  PostToDebugView(USERMSG_DEBUG_STATUS, record.flags, static_cast<intptr_t>(record.currentCycle));
  ++plc.polls;
  poll.attempts = 0;
  poll.reached = true;
}

void ThreadLiveControl(LiveControlThreadControl* control) {
  PLCStatus& plc = GetPLCStatus();
  plc.online = 0;
  plc.previousOnline = 0;
  TraceWrite('B', "Thread_LiveControl ... ENTERING\n");
  PollState poll;
  int64_t last = NowMs();
  while (!poll.stop) {
    ++poll.passes;
    DispatcherQueue* queue = GetDispatcher().GetQueue(SUBSCRIBER_LIVECONTROL);
    if (plc.connectionInProgress.load() == 1 && queue && queue->GetPendingCount() > 0) LiveControl_HandleNextRequest(0);
    Poll(poll, *control);
    if (control->breakFlag.load()) poll.stop = true;
    if (poll.stop) {
      Sleep(200);
      TraceWrite('B', "Breaking ...\n");
      break;
    }
    if (plc.online.load() == 1) {
      if (ServeAndCheckBreak(*control, 1)) return;
      if (plc.online.load() == 1) {
        if (plc.runState.load() == PLCStatus::kRunning) HandleWatchingAndAnimation(*control);
        if (plc.runState.load() == PLCStatus::kStopped) Sleep(200);
      }
      LiveControl_PaceLoop(control->period.load(), last);
    } else if (ServeAndCheckBreak(*control, 0)) {
      return;
    }
  }
  TraceWrite('B', "Thread_LiveControl ... EXITING\n");
  End(*control, poll.result);
  TraceWrite('B', "PostMessage Issued\n");
}

}  // namespace

LiveControlThreadControl& GetLiveControlThreadControl() {
  static LiveControlThreadControl control;
  return control;
}

int StartLiveControlThread(int& alreadyRunning) {
  alreadyRunning = 1;
  GetDispatcher().Subscribe(SUBSCRIBER_LIVECONTROL, nullptr, kQueueSlots);
  LiveControlThreadControl& control = GetLiveControlThreadControl();
  control.watchWindow = GetWatchWindow();
  control.breakFlag = 0;
  control.period = 100;
  control.exited = 0;
  if (RunningProcessMask_AnyOf(RUNNING_LIVECONTROL)) return 1;
  RunningProcessMask_Add(RUNNING_LIVECONTROL);
  control.linked = 0;
  control.started = 0;
  std::lock_guard lock(threadMutex);
  if (liveThread.joinable()) liveThread.join();  // a thread that ended on its own
  liveThread = std::thread(ThreadLiveControl, &control);
  alreadyRunning = 0;
  return 1;
}

int StopLiveControlThread() {
  GetDispatcher().Unsubscribe(SUBSCRIBER_LIVECONTROL);
  LiveControlThreadControl& control = GetLiveControlThreadControl();
  if (RunningProcessMask_AnyOf(RUNNING_LIVECONTROL)) {
    control.breakFlag = 1;
    for (int passes = 1; !control.exited.load(); ++passes) {
      if (passes % kPumpTrace == 0) TraceWrite('B', "StopLiveControlThread: Pumping...\n");
      platform::ProcessUiEvents();
    }
  }
  std::lock_guard lock(threadMutex);
  if (control.exited.load() && liveThread.joinable()) liveThread.join();
  return 1;
}

void SendBreakToLiveControlThread() { GetLiveControlThreadControl().breakFlag = 1; }

int LiveControl_HandleNextRequest(int online) {
  DispatcherQueue* queue = GetDispatcher().GetQueue(SUBSCRIBER_LIVECONTROL);
  if (!queue) return 0;
  uint16_t code = 0, sender = 0, length = 0;
  std::vector<uint8_t> payload(kLiveControlMaxRequest);
  if (!queue->Pop(&code, &sender, payload.data(), &length, kLiveControlMaxRequest)) {
    if (length == 0) return 0;
    std::vector<uint8_t> oversized(length);  // taken and dropped: no request is that long
    queue->Pop(&code, &sender, oversized.data(), &length, length);
    return 1;
  }
  LiveControl_Handle(code, sender, payload.data(), length, online);
  return 1;
}

void LiveControl_PaceLoop(uint32_t periodMs, int64_t& lastMs) {
  const int64_t now = NowMs();
  const int64_t elapsed = now - lastMs;
  if (static_cast<int64_t>(periodMs) <= elapsed) {  // late: start again from now
    lastMs = now;
    Sleep(10);
    return;
  }
  Sleep(static_cast<int>(std::min<int64_t>(periodMs - elapsed, kMaxPaceMs)));
  lastMs += periodMs;
}

int HandleWatchingAndAnimation(LiveControlThreadControl& control) {
  PLCStatus& plc = GetPLCStatus();
  if (plc.runState.load() != PLCStatus::kRunning || plc.online.load() != 1) return 0;
  WatchInfoManager& info = GetWatchInfoManager();
  const int mask = (info.GetWatchManager().GetActive() ? 1 : 0) | (info.GetAnimationManager().GetActive() ? 2 : 0);
  if (mask == 0) return 1;
  // Uploads run on this thread only: the controller keeps this table while the
  // packet is read, whatever the user interface changes meanwhile.
  const uint32_t layout = info.GetWatchManager().GetUploadedLayout();
  uint32_t tag = 0;
  int error = 0;
  std::vector<uint8_t> watches, animation;
  AnimationReading animated;
  if (WatchData_Read(tag, error, watches, animation, mask, &animated) != 0) {
    TraceWrite('B', "HandleWatchingAndAnimation: ERR\n");
    Sleep(200);
    return 1;
  }
  // Only a packet that was read: the part may have been paused when the mask was
  // taken and have gone on since. What the sheet animates, the watches show as it
  // does, from this poll's animation packet.
  if (mask & 1) WatchData_Distribute(control.watchWindow.load(), info.GetWatchManager(), watches, layout, &animated);
  return 1;
}
