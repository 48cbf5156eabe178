// The firmware's system tick on a controller that serves the link: the 16-bit
// counter moves on once each kPeriod of the steady clock, whatever the cycle rate,
// and never runs ahead of the clock. The program counts one tick in a cycle in which
// the counter moved, however far it moved, so the counter moves one step a cycle: a
// cycle that starts a little late (the counter up to kMostBehind steps behind) leaves
// its steps to the cycles after it, which make them up one a cycle, so timers keep
// the wall clock's time in steady running. A counter further behind (the host held
// the simulator, or the program's cycles outlast the tick) drops the steps it missed,
// as a board that was halted loses them: it moves one step and counts on a step each
// kPeriod from there, so every timer started afterwards takes its whole preset.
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
  // The steps a late cycle may leave to the cycles after it: a tenth of a second.
  static constexpr uint64_t kMostBehind = 2;

  // The program starts at `now` with the counter at `counter`.
  void Start(uint16_t counter, time_point now);
  // The counter for the cycle that starts at `now`.
  uint16_t Next(time_point now);

 private:
  uint16_t first_ = 0;
  time_point start_{};  // moved on by the time of the steps dropped
  uint64_t moved_ = 0;  // steps since the start
};

}  // namespace plcsim
