// The firmware's system tick on a controller that serves the link: the 16-bit
// counter moves on once each kPeriod of the steady clock from the program's start,
// whatever the cycle rate. The program counts one tick in a cycle in which the
// counter moved, however far it moved, so the counter moves one step a cycle: the
// steps of a cycle that started late (the host held the simulator back) are made up
// one a cycle by the cycles after it, and timers keep the wall clock's time. A
// counter more than kMostBehind steps behind (the program's cycles outlast the tick)
// skips the steps beyond, which the program loses as on a board whose cycle
// outlasts the tick.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/SteadyClock.h"

namespace plcsim {

class SystemTick {
 public:
  using time_point = platform::SteadyClock::time_point;

  // The length of a tick, the unit of the program's durations (T#1S is 20 ticks).
  static constexpr std::chrono::milliseconds kPeriod{50};
  // A second of ticks.
  static constexpr uint64_t kMostBehind = 20;

  // The program starts at `now` with the counter at `counter`.
  void Start(uint16_t counter, time_point now);
  // The counter for the cycle that starts at `now`.
  uint16_t Next(time_point now);

 private:
  uint16_t first_ = 0;
  time_point start_{};
  uint64_t moved_ = 0;  // steps since the start
};

}  // namespace plcsim
