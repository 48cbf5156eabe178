// The link's time base: eight countdown slots of whole 100 ms ticks, the user-break
// flag and the waits of every command.
//
// A countdown is a steady-clock deadline: SetCountdown(slot, ms) truncates to whole
// ticks (99 ms gives none), and while the user-break flag is 1, or the command under
// way is broken off, every slot reads as expired. Waits block until their deadline, a
// wake-up or a break, on whatever thread runs the command; only on the thread that
// created the time base (the program's UI thread) do they hand the UI-event hook its
// turn while they wait.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace plclink {

class TimeBase {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kSlots = 8;
  static constexpr int kTickMs = 100;
  // The longest a wait sleeps before it looks at the break flag again.
  static constexpr std::chrono::milliseconds kSlice{20};

  TimeBase();

  void SetCountdown(int slot, uint32_t ms);
  // Whole ticks left (rounded up); 0 when expired or while the break flag is 1.
  uint16_t GetCountdown(int slot) const;
  bool Expired(int slot) const { return GetCountdown(slot) == 0; }
  Clock::time_point Deadline(int slot) const { return deadlines_[Index(slot)]; }

  // The user-break flag; lock-free, so a break ends a wait in progress.
  int SetBreak(int value);
  int Break() const { return break_.load(); }
  // The flag is 1 or the command under way is broken off.
  bool BreakSet() const { return break_.load() == 1 || commandBroken_.load(); }
  // Breaks off the command under way (its waits end) but leaves the flag alone; the
  // command's end takes the break back: true when there was one.
  void BreakCommand();
  bool EndCommandBreak() { return commandBroken_.exchange(false); }

  // Wakes every wait of the link (input arrived, break set).
  void Wake();
  // The number of wake-ups so far: taken before a test for input, it lets the
  // sleep that follows end at once when input came in between.
  uint32_t Wakes() const { return wakes_.load(); }
  // Blocks until `deadline`, a wake-up after `seen`, or a break, at most one slice.
  void SleepUntil(Clock::time_point deadline, uint32_t seen);
  void SleepUntil(Clock::time_point deadline) { SleepUntil(deadline, Wakes()); }
  // One step of an idle wait: on the UI thread the UI hook runs; elsewhere a slice
  // of sleep that a wake-up ends.
  void PumpMessages();
  // SetCountdown(0, ms), then sleeps until slot 0 expires.
  void WaitWithPump(uint32_t ms);

  bool OnUiThread() const { return std::this_thread::get_id() == uiThread_; }

 private:
  static int Index(int slot) { return (slot >= 0 && slot < kSlots) ? slot : 0; }

  Clock::time_point deadlines_[kSlots];
  std::atomic<int> break_{0};
  std::atomic<bool> commandBroken_{false};
  std::atomic<uint32_t> wakes_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread::id uiThread_;
};

}  // namespace plclink
