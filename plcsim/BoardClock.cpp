/*
 * Derives the board's time from the value last set plus the whole steady-clock seconds since, so
 * nothing has to tick.
 */
#include "plcsim/BoardClock.h"

#include <chrono>

namespace plcsim {

void BoardClock::Set(uint32_t seconds) {
  seconds_ = seconds;
  setAt_ = steady_->Now();
}

uint32_t BoardClock::Seconds() const {
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(steady_->Now() - setAt_).count();
  return seconds_ + static_cast<uint32_t>(elapsed);
}

}  // namespace plcsim
