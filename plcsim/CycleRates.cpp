#include "plcsim/CycleRates.h"

#include <algorithm>
#include <chrono>

namespace plcsim {
namespace {

constexpr auto kWindow = std::chrono::seconds(1);

uint32_t Rate(uint64_t cycles, int64_t microseconds) {
  return microseconds > 0 ? static_cast<uint32_t>(cycles * 1000000 / static_cast<uint64_t>(microseconds)) : 0;
}

}  // namespace

void CycleRates::Start(uint32_t cycles, time_point now) {
  *this = CycleRates{};
  windowCycles_ = cycles;
  windowStart_ = now;
  started_ = true;
}

void CycleRates::Sample(uint32_t cycles, time_point now) {
  if (!started_ || now - windowStart_ < kWindow) return;
  const uint64_t done = cycles - windowCycles_;  // the count wraps at 32 bits
  const int64_t microseconds = std::chrono::duration_cast<std::chrono::microseconds>(now - windowStart_).count();
  const uint32_t rate = Rate(done, microseconds);
  const bool first = totalMicroseconds_ == 0;
  slowest_ = first ? rate : std::min(slowest_, rate);
  fastest_ = first ? rate : std::max(fastest_, rate);
  totalCycles_ += done;
  totalMicroseconds_ += microseconds;
  windowCycles_ = cycles;
  windowStart_ = now;
}

// A mean of the window rates weighted by their times: truncated like them, it stays
// within the slowest and the fastest.
uint32_t CycleRates::Average() const { return Rate(totalCycles_, totalMicroseconds_); }

}  // namespace plcsim
