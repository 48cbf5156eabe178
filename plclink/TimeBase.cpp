/*
 * Provides countdown slots, break flags and waits that keep the user interface alive. The thread
 * that constructs the object counts as the UI thread and is the one that processes events; others
 * just sleep. Setting a break raises the wake count and ends sleeps early.
 */
#include "plclink/TimeBase.h"

#include "platform/UiEvents.h"

namespace plclink {

TimeBase::TimeBase() : uiThread_(std::this_thread::get_id()) {
  for (auto& d : deadlines_) d = Clock::now();
}

void TimeBase::SetCountdown(int slot, uint32_t ms) {
  // Rounded down to whole ticks, so less than one tick ends at once.
  const uint32_t ticks = ms / kTickMs;
  deadlines_[Index(slot)] = Clock::now() + std::chrono::milliseconds(uint64_t{ticks} * kTickMs);
}

uint16_t TimeBase::GetCountdown(int slot) const {
  // A set break makes every countdown read as run out.
  if (BreakSet()) return 0;
  const auto left = deadlines_[Index(slot)] - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  // Both roundings go up, so time still left does not read as 0.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<uint16_t>((ms + kTickMs - 1) / kTickMs);
}

int TimeBase::SetBreak(int value) {
  break_.store(value);
  Wake();
  return value;
}

void TimeBase::BreakCommand() {
  commandBroken_.store(true);
  Wake();
}

void TimeBase::Wake() {
  wakes_.fetch_add(1);
  wake_.notify_all();
}

void TimeBase::SleepUntil(Clock::time_point deadline, uint32_t seen) {
  const auto until = std::min(deadline, Clock::now() + kSlice);
  std::unique_lock lock(mutex_);
  // A count that has moved on since `seen` ends the sleep even if the wake came before it began.
  wake_.wait_until(lock, until, [&] { return wakes_.load() != seen || BreakSet(); });
}

void TimeBase::PumpMessages() {
  if (OnUiThread()) {
    platform::ProcessUiEvents();
    return;
  }
  SleepUntil(Clock::now() + kSlice);
}

void TimeBase::WaitWithPump(uint32_t ms) {
  // Takes slot 0, overwriting a countdown the caller had there.
  SetCountdown(0, ms);
  while (!Expired(0)) {
    if (OnUiThread()) platform::ProcessUiEvents();
    SleepUntil(Deadline(0));
  }
}

}  // namespace plclink
