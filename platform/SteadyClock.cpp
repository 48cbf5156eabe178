/*
 * Serves std::chrono::steady_clock through one stateless object, built on first use and shared by
 * its callers.
 */
#include "platform/SteadyClock.h"

namespace platform {

namespace {

class SystemClock : public SteadyClock {
 public:
  time_point Now() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace

const SteadyClock& SystemSteadyClock() {
  static const SystemClock clock;
  return clock;
}

}  // namespace platform
