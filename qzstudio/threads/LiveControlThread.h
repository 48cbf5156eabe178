// The live-control thread: the one worker that talks to the controller while a
// connection exists. It serves the requests of its dispatcher queue (id 1000),
// polls the controller's status, reconnects (a fourth failed poll after a good one
// ends it with kConnectionBroken; polls that fail before the first good one only wait, so a
// thread started ahead of a connect waits for it), reads the watch and animation packets while the controller
// runs, and paces itself to its period. A stop by the controller's watchdog is posted
// to the main frame (USERMSG_WATCHDOG_STOP). It ends on its break flag and posts
// USERMSG_THREAD_COMPLETE with the process code 10 to the main frame.
#pragma once

#include <atomic>
#include <cstdint>

#include "qzlang/MessageCodes.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/watches/WatchData.h"

constexpr int PROCESS_LIVECONTROL = 10;
constexpr int kConnectionBroken = codes::kCommunicationBroken;

struct LiveControlThreadControl {
  std::atomic<int32_t> breakFlag{0};
  std::atomic<int32_t> exited{0};
  std::atomic<WatchValueModel*> watchWindow{nullptr};
  std::atomic<uint16_t> period{100};
  // 1 once a connect of this thread succeeded: until then the link has no open port
  // and the thread does not poll it.
  std::atomic<int32_t> linked{0};
  // 1 from a Run the controller accepted, or a poll that read it running, until a
  // poll reads it stopped: a stop by its watchdog read then is told, once.
  std::atomic<int32_t> started{0};
};

LiveControlThreadControl& GetLiveControlThreadControl();

// Subscribes id 1000 (a queue of 100 slots) and starts the thread unless it runs;
// `alreadyRunning` tells which. 1.
int StartLiveControlThread(int& alreadyRunning);
// Unsubscribes id 1000 and, while the thread runs, breaks it and pumps the caller's
// messages until it has exited. 1.
int StopLiveControlThread();
void SendBreakToLiveControlThread();
// Handles the next request of queue 1000: 1, or 0 when none waits.
int LiveControl_HandleNextRequest(int online);
// Sleeps the rest of the period since `lastMs` (at most 500 ms), which then moves on
// by one period, so passes start a period apart; when the period has already passed,
// sleeps 10 ms and `lastMs` becomes now.
void LiveControl_PaceLoop(uint32_t periodMs, int64_t& lastMs);
// Reads and hands out the watch and animation data while the controller runs: 1,
// or 0 when it is not running or not online.
int HandleWatchingAndAnimation(LiveControlThreadControl& control);
