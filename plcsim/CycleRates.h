// The board's cycle statistics as its firmware keeps them: the program's cycles per
// second measured over windows of at least a second while it runs, the slowest and
// the fastest window and the average over all of them together (total cycles over
// total time), so the average always lies between the slowest and the fastest. A
// run starts them anew; before a first window has closed every rate is 0.
#pragma once

#include <cstdint>

#include "platform/SteadyClock.h"

namespace plcsim {

class CycleRates {
 public:
  using time_point = platform::SteadyClock::time_point;

  // The program starts running with `cycles` done so far.
  void Start(uint32_t cycles, time_point now);
  // The count while it runs: a window of a second or more closes here.
  void Sample(uint32_t cycles, time_point now);

  uint32_t Slowest() const { return slowest_; }
  uint32_t Fastest() const { return fastest_; }
  uint32_t Average() const;

 private:
  uint32_t windowCycles_ = 0;
  time_point windowStart_{};
  bool started_ = false;
  uint32_t slowest_ = 0;
  uint32_t fastest_ = 0;
  uint64_t totalCycles_ = 0;
  int64_t totalMicroseconds_ = 0;
};

}  // namespace plcsim
