// Reply-time statistics of the frame codec: the reply wait adds one sample per reply
// (its time in milliseconds), the frame receiver one per stray byte and per frame
// with a wrong check. The average restarts each time its total passes 200,000;
// events and errors never restart. Written by the command thread alone.
#pragma once

#include <cstdint>

namespace plclink {

struct ReplySample {
  static constexpr uint32_t kEvent = 1;
  static constexpr uint32_t kValue = 2;
  static constexpr uint32_t kError = 4;

  uint32_t kind = 0;
  uint32_t value = 0;
};

struct ReplyStats {
  static constexpr uint32_t kNoValueYet = 1;
  static constexpr uint32_t kRestartTotal = 200000;

  uint32_t flags = kNoValueYet;
  uint32_t events = 0;
  uint32_t errors = 0;
  uint32_t divisor = 0;
  uint32_t total = 0;
  uint32_t average = 0;
  uint32_t minimum = 0;
  uint32_t maximum = 0;

  void Init() { *this = ReplyStats{}; }
  void Update(const ReplySample& sample);
};

}  // namespace plclink
