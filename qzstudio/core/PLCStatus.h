// The controller's status as the IDE knows it. The live-control thread writes it
// while the UI thread reads it, so every field is atomic.
#pragma once

#include <atomic>
#include <cstdint>

class PLCStatus {
 public:
  static constexpr char kRunning = 'R';
  static constexpr char kStopped = 'S';

  int32_t GetConnectState() const { return connectState.load(); }
  int32_t IsConnectionInProgress() const { return connectionInProgress.load(); }
  char GetRunState() const { return runState.load(); }
  int32_t IsRunning() const { return GetRunState() == kRunning ? 1 : 0; }
  int32_t IsOnline() const { return online.load(); }
  // Counters 0 to 3 of the cycle statistics; other indexes are ignored (read as 0).
  void SetCycleCounter(int index, int32_t value) {
    if (index >= 0 && index < kCycleCounters) cycleCounters[index] = value;
  }
  int32_t GetCycleCounter(int index) const {
    return index >= 0 && index < kCycleCounters ? cycleCounters[index].load() : 0;
  }

  static constexpr int kCycleCounters = 4;

  std::atomic<int32_t> connectState{0};  // 1 after a connect, 0 after a disconnect
  std::atomic<int32_t> connectionInProgress{0};
  std::atomic<int32_t> processResult{0};  // set by the main frame's process end
  std::atomic<int32_t> processCode{0};
  std::atomic<char> runState{0};  // 'R' running, 'S' stopped
  std::atomic<int32_t> online{0};
  std::atomic<int32_t> previousOnline{0};
  std::atomic<int32_t> disconnecting{0};   // 1 while a disconnect is under way
  std::atomic<int32_t> userDisconnect{0};  // 1 when the user asked for the disconnect
  std::atomic<int32_t> polls{0};           // status reads made
  std::atomic<int32_t> cycleCounters[kCycleCounters] = {};
};
