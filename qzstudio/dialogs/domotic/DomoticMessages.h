// The clock and timer pages' exchanges with the live-control thread: the payloads of
// the requests they queue (clock 5 and 6, weekly timers 9 and 10, festivities 11 and
// 13, output states 20) and the replies they take back (request + 1000). Tracked
// requests carry the dispatcher's request number in bytes 0-3, which the dispatcher
// writes when it records them; their replies echo it with the status byte at 4.
// Every reply is checked against its length before a field is read.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "qzstudio/dialogs/domotic/WeekTimerRecord.h"

class DispatcherQueue;

namespace domotic {

using Bytes = std::vector<uint8_t>;

inline constexpr uint16_t kWeekTimerRequestSize = 56;
inline constexpr uint16_t kWriteFestivitiesSize = 544;
inline constexpr uint16_t kReadFestivitiesSize = 336;
inline constexpr uint16_t kReadMemorySize = 4;
inline constexpr int kMaxFestivities = 80;
inline constexpr int kMaxOutputRecords = 32;

// Operations of request 11.
inline constexpr uint8_t kFestivitiesBegin = 1;
inline constexpr uint8_t kFestivityRecord = 2;

// The live-control thread's queue, or null when the thread has none.
DispatcherQueue* LiveControlQueue();
// Sends `payload` as a tracked request from `sender` (its number goes into bytes
// 0-3); the number.
uint32_t SendTracked(uint16_t sender, uint16_t code, const Bytes& payload);
// Pushes a plain request (no number) from `sender`.
void PushPlain(uint16_t sender, uint16_t code, const Bytes& payload);

Bytes ClockWriteRequest(uint32_t seconds);
Bytes WeekTimerReadRequest(uint16_t timerId, uint16_t channelId);
// The record with its first byte set to the timer id and its second to the channel id.
Bytes WeekTimerWriteRequest(const WeekTimerRecord& record, uint16_t timerId, uint16_t channelId);
Bytes FestivitiesBeginRequest();
Bytes FestivityWriteRequest(uint16_t index, uint8_t day, uint8_t month);
Bytes FestivitiesReadRequest();
Bytes OutputStatesRequest();

// What every reply of a tracked request carries: its number and whether it was done.
struct TrackedReply {
  uint32_t requestId = 0;
  bool done = false;
};
// Nothing for a reply shorter than its header.
std::optional<TrackedReply> DecodeTracked(const uint8_t* data, uint16_t length);

// 1005: the controller's time (status 0 and 8 bytes), else nothing.
std::optional<uint32_t> DecodeClockReply(const uint8_t* data, uint16_t length);

// 1009: the record as the controller holds it (bytes 0 and 1 name timer and channel).
struct WeekTimerReply : TrackedReply {
  WeekTimerRecord record;
};
std::optional<WeekTimerReply> DecodeWeekTimerReply(const uint8_t* data, uint16_t length);

// 1013: the controller's festivity table.
struct FestivityDate {
  uint8_t day = 0;
  uint8_t month = 0;
};
struct FestivitiesReply : TrackedReply {
  uint16_t count = 0;                // as the controller sent it
  std::vector<FestivityDate> dates;  // the first min(count, 80) records the reply holds
};
std::optional<FestivitiesReply> DecodeFestivitiesReply(const uint8_t* data, uint16_t length);

// 1020: the output state of each channel; the count clamped to 32 and to the reply.
struct OutputState {
  uint8_t timer = 0;
  uint8_t channel = 0;
  bool on = false;
};
struct OutputStatesReply : TrackedReply {
  std::vector<OutputState> states;
};
std::optional<OutputStatesReply> DecodeOutputStatesReply(const uint8_t* data, uint16_t length);

}  // namespace domotic
