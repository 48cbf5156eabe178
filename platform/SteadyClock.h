// The clock that intervals and timers of the program read: the machine's steady
// clock, or one a test moves by hand. Whoever keeps time takes a clock to read (the
// system one unless told otherwise), so what it does after a second can be shown
// without waiting a second.
#pragma once

#include <chrono>

namespace platform {

class SteadyClock {
 public:
  using duration = std::chrono::steady_clock::duration;
  using time_point = std::chrono::steady_clock::time_point;

  virtual ~SteadyClock() = default;
  virtual time_point Now() const = 0;
};

// std::chrono::steady_clock.
const SteadyClock& SystemSteadyClock();

// Stands still until moved.
class ManualSteadyClock : public SteadyClock {
 public:
  time_point Now() const override { return now_; }
  void Advance(duration by) { now_ += by; }

 private:
  time_point now_{};
};

}  // namespace platform
