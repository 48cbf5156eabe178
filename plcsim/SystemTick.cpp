/*
 * Steps a 16-bit counter toward the clock, one step a call at most.
 */
#include "plcsim/SystemTick.h"

namespace plcsim {

void SystemTick::Start(uint16_t counter, time_point now) {
  first_ = counter;
  start_ = now;
  moved_ = 0;
}

uint16_t SystemTick::Next(time_point now) {
  const uint64_t due = now > start_ ? static_cast<uint64_t>((now - start_) / kPeriod) : 0;
  if (moved_ < due) ++moved_;
  // With due 10 and moved_ 4, start_ gains six periods.
  if (due > moved_ + kMostBehind) start_ += kPeriod * static_cast<int64_t>(due - moved_);
  return static_cast<uint16_t>(first_ + moved_);
}

}  // namespace plcsim
