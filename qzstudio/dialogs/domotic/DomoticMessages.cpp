/*
 * Builds the byte payloads sent to the live-control thread and decodes its replies. Tracked
 * requests leave their first four bytes for a number that SendTracked obtains from the dispatcher,
 * while plain ones go straight to the queue. The decoders of tracked replies share one header
 * check and then test the length their own fields need. A reply that is too short gives nothing,
 * and list counts are cut to what the bytes can hold.
 */
#include "qzstudio/dialogs/domotic/DomoticMessages.h"

#include <algorithm>
#include <cstring>

#include "commons/os/dispatcher.h"
#include "commons/records/LittleEndian.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/threads/LiveControlRequests.h"

namespace domotic {

namespace {

constexpr std::size_t kStatusAt = 4;
constexpr std::size_t kReplyDataAt = 8;
constexpr std::size_t kFestivityCountAt = 12;
constexpr std::size_t kFestivityRecordsAt = 16;
constexpr std::size_t kOutputRecordSize = 8;
// The count follows the room for 32 records of 8 bytes: 8 + 32 * 8 = 264.
constexpr std::size_t kOutputCountAt = 264;

// Stores the value low byte first on any host. There is no bounds check, so the caller must have
// sized the buffer to hold the whole value.
template <class T>
void Put(Bytes& bytes, std::size_t at, T value) {
  EncodeLittleEndian(value, bytes.data() + at);
}

}  // namespace

DispatcherQueue* LiveControlQueue() { return GetDispatcher().GetQueue(SUBSCRIBER_LIVECONTROL); }

uint32_t SendTracked(uint16_t sender, uint16_t code, const Bytes& payload) {
  // The dispatcher writes the number into its first argument before it copies the
  // data: both are the first word of one buffer.
  std::vector<uint32_t> words((std::max<std::size_t>(payload.size(), 4) + 3) / 4, 0);
  // The word count is rounded up, so 5 bytes take 2 words, and an empty payload still gets one
  // word for the number.
  std::memcpy(words.data(), payload.data(), payload.size());
  GetDispatcher().SendRequest(&words[0], SUBSCRIBER_LIVECONTROL, sender, code, words.data(),
                              static_cast<uint16_t>(payload.size()));
  // The number is read from the local buffer; the caller's payload keeps its original first bytes.
  return words[0];
}

void PushPlain(uint16_t sender, uint16_t code, const Bytes& payload) {
  // Without a queue the request is dropped and the caller is not told.
  if (DispatcherQueue* queue = LiveControlQueue())
    queue->Push(code, sender, payload.empty() ? nullptr : payload.data(), static_cast<uint16_t>(payload.size()));
}

Bytes ClockWriteRequest(uint32_t seconds) {
  Bytes bytes(4, 0);
  Put(bytes, 0, seconds);
  return bytes;
}

Bytes WeekTimerReadRequest(uint16_t timerId, uint16_t channelId) {
  Bytes bytes(kWeekTimerRequestSize, 0);
  // Just the low byte of each id is sent, so ids above 255 would not survive.
  bytes[4] = static_cast<uint8_t>(timerId);
  bytes[5] = static_cast<uint8_t>(channelId);
  return bytes;
}

Bytes WeekTimerWriteRequest(const WeekTimerRecord& record, uint16_t timerId, uint16_t channelId) {
  Bytes bytes(kWeekTimerRequestSize, 0);
  // The record is copied first because the two ids then overwrite its first two bytes; the other
  // order would lose them.
  std::memcpy(bytes.data() + 4, record.bytes.data(), WeekTimerRecord::kSize);
  bytes[4] = static_cast<uint8_t>(timerId);
  bytes[5] = static_cast<uint8_t>(channelId);
  return bytes;
}

Bytes FestivitiesBeginRequest() {
  Bytes bytes(kWriteFestivitiesSize, 0);
  bytes[4] = kFestivitiesBegin;
  return bytes;
}

Bytes FestivityWriteRequest(uint16_t index, uint8_t day, uint8_t month) {
  Bytes bytes(kWriteFestivitiesSize, 0);
  bytes[4] = kFestivityRecord;
  Put(bytes, 12, uint16_t{1});
  // The index goes low byte first: 258 is stored as 2, 1.
  Put(bytes, 14, index);
  bytes[16] = day;
  bytes[17] = month;
  return bytes;
}

Bytes FestivitiesReadRequest() {
  Bytes bytes(kReadFestivitiesSize, 0);
  bytes[4] = 1;
  return bytes;
}

Bytes OutputStatesRequest() { return Bytes(kReadMemorySize, 0); }

std::optional<TrackedReply> DecodeTracked(const uint8_t* data, uint16_t length) {
  if (!data || length < kReplyDataAt) return std::nullopt;
  // A failed status still gives a reply, with done false, so the caller learns which request
  // failed.
  return TrackedReply{DecodeLittleEndian<uint32_t>(data), data[kStatusAt] == 0};
}

std::optional<uint32_t> DecodeClockReply(const uint8_t* data, uint16_t length) {
  // This reply has no request number, so the status is at byte 0 and the time at byte 4.
  if (!data || length < 8 || data[0] != 0) return std::nullopt;
  return DecodeLittleEndian<uint32_t>(data + 4);
}

std::optional<WeekTimerReply> DecodeWeekTimerReply(const uint8_t* data, uint16_t length) {
  const auto tracked = DecodeTracked(data, length);
  if (!tracked || length < kReplyDataAt + WeekTimerRecord::kSize) return std::nullopt;
  WeekTimerReply reply;
  static_cast<TrackedReply&>(reply) = *tracked;
  std::memcpy(reply.record.bytes.data(), data + kReplyDataAt, WeekTimerRecord::kSize);
  return reply;
}

std::optional<FestivitiesReply> DecodeFestivitiesReply(const uint8_t* data, uint16_t length) {
  const auto tracked = DecodeTracked(data, length);
  if (!tracked || length < kFestivityRecordsAt) return std::nullopt;
  FestivitiesReply reply;
  static_cast<TrackedReply&>(reply) = *tracked;
  reply.count = DecodeLittleEndian<uint16_t>(data + kFestivityCountAt);
  // The length test above keeps this unsigned subtraction from wrapping. A reply of 40 bytes holds
  // (40 - 16) / 4 = 6 records, so a sent count of 100 yields 6 dates while `count` stays 100.
  const std::size_t held = (length - kFestivityRecordsAt) / 4;
  const std::size_t n = std::min<std::size_t>({reply.count, kMaxFestivities, held});
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t* record = data + kFestivityRecordsAt + 4 * i;
    reply.dates.push_back({record[0], record[1]});
  }
  return reply;
}

std::optional<OutputStatesReply> DecodeOutputStatesReply(const uint8_t* data, uint16_t length) {
  const auto tracked = DecodeTracked(data, length);
  if (!tracked) return std::nullopt;
  OutputStatesReply reply;
  static_cast<TrackedReply&>(reply) = *tracked;
  // The count lies behind the record area, so a reply of 264 bytes or fewer yields no states,
  // whatever records it holds.
  const std::size_t count = length > kOutputCountAt ? data[kOutputCountAt] : 0;
  // Cutting the length at the count's position keeps the count byte and anything after it from
  // being taken for a record.
  const std::size_t held = (std::min<std::size_t>(length, kOutputCountAt) - kReplyDataAt) / kOutputRecordSize;
  const std::size_t n = std::min<std::size_t>({count, kMaxOutputRecords, held});
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t* record = data + kReplyDataAt + kOutputRecordSize * i;
    reply.states.push_back({record[0], record[1], DecodeLittleEndian<uint32_t>(record + 4) != 0});
  }
  return reply;
}

}  // namespace domotic
