// A time limit read on a steady clock: started with a length, due once that much
// time has passed. The timers of the controls only wake their owner up; whether
// the time is up is read here, so a test moves a hand clock instead of waiting.
#pragma once

#include <chrono>

#include "platform/SteadyClock.h"

class TimeLimit {
 public:
  explicit TimeLimit(const platform::SteadyClock& clock = platform::SystemSteadyClock()) : clock_(&clock) {}

  void SetClock(const platform::SteadyClock& clock) { clock_ = &clock; }
  void Start(std::chrono::milliseconds length) {
    end_ = clock_->Now() + length;
    running_ = true;
  }
  void Stop() { running_ = false; }
  bool IsRunning() const { return running_; }
  bool IsDue() const { return running_ && clock_->Now() >= end_; }
  // What is left of a running limit (0 once due).
  std::chrono::milliseconds Remaining() const {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - clock_->Now());
    return left.count() > 0 ? left : std::chrono::milliseconds(0);
  }

 private:
  const platform::SteadyClock* clock_;
  platform::SteadyClock::time_point end_{};
  bool running_ = false;
};
