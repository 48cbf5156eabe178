// The board's real-time clock: set to a point in time (seconds since 2000-01-01
// 00:00:00), it runs on with the steady clock it reads. It starts at 2000-01-01
// 00:00:00 when the board is powered.
#pragma once

#include <cstdint>

#include "platform/SteadyClock.h"

namespace plcsim {

class BoardClock {
 public:
  explicit BoardClock(const platform::SteadyClock& steady) : steady_(&steady), setAt_(steady.Now()) {}

  void Set(uint32_t seconds);
  uint32_t Seconds() const;

 private:
  const platform::SteadyClock* steady_;
  uint32_t seconds_ = 0;
  platform::SteadyClock::time_point setAt_;
};

}  // namespace plcsim
