// The steady rate of the program's cycle on a controller that serves the link, as a
// real controller runs its cycle: each cycle is due one period after the one before
// it, so late wake-ups do not add up and the rate holds. A cycle that ends more than
// a period behind its schedule (it ran longer than a period, or the host held the
// simulator back) starts the schedule again from then: the missed cycles are not
// made up in a burst.
//
// The period is 10 ms: a fifth of the system tick (SystemTick), so the program sees
// each tick within a fifth of its length, and the kind of cycle time a small
// controller's program runs at. A hundred cycles a second of a sample program take
// about one per cent of a host core, where running free took all of one.
#pragma once

#include <chrono>

#include "platform/SteadyClock.h"

namespace plcsim {

class CyclePacer {
 public:
  using duration = platform::SteadyClock::duration;
  using time_point = platform::SteadyClock::time_point;

  static constexpr duration kPeriod = std::chrono::milliseconds(10);

  explicit CyclePacer(duration period = kPeriod) : period_(period) {}

  // The first cycle starts at `now`.
  void Start(time_point now) { due_ = now; }
  // A cycle ended at `now`: when the next one starts (`now` or earlier: at once).
  time_point Next(time_point now);

 private:
  duration period_;
  time_point due_{};
};

}  // namespace plcsim
