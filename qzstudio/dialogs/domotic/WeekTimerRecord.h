// The 52-byte programme of one weekly-timer channel, as the controller holds it and
// as the archive file stores it: timer and channel number, two reserved bytes, the
// flags (bit 31 enabled, bits 7-13 Monday to Sunday), seven daily set and reset
// times (Monday first: set hour, set minute, reset hour, reset minute) and the
// 128-bit festivity mask. Kept as its bytes, little-endian.
#pragma once

#include <array>
#include <cstdint>

#include "commons/records/LittleEndian.h"

struct WeekTimerRecord {
  static constexpr std::size_t kSize = 52;
  static constexpr std::size_t kFlagsAt = 4;
  static constexpr std::size_t kDaysAt = 8;
  static constexpr std::size_t kMaskAt = 36;
  static constexpr uint32_t kEnabled = 0x80000000u;
  static constexpr uint32_t kDayBits = 0x3F80u;
  static constexpr uint32_t kMonday = 0x80u;
  static constexpr int kFestivities = 128;

  // What a daily record holds, in its byte order.
  enum TimeField : uint8_t { kSetHour = 0, kSetMinute = 1, kResetHour = 2, kResetMinute = 3 };

  std::array<uint8_t, kSize> bytes{};

  uint32_t Flags() const { return DecodeLittleEndian<uint32_t>(bytes.data() + kFlagsAt); }
  void SetFlags(uint32_t flags) { EncodeLittleEndian(flags, bytes.data() + kFlagsAt); }
  uint32_t MaskWord(int word) const { return DecodeLittleEndian<uint32_t>(bytes.data() + kMaskAt + 4 * word); }
  void SetMaskWord(int word, uint32_t value) { EncodeLittleEndian(value, bytes.data() + kMaskAt + 4 * word); }
  // Day 0 (Monday) to 6 (Sunday).
  uint8_t Time(int day, TimeField field) const { return bytes[kDaysAt + 4 * day + field]; }
  void SetTime(int day, TimeField field, uint8_t value) { bytes[kDaysAt + 4 * day + field] = value; }
  static uint32_t DayBit(int day) { return kMonday << day; }

  bool operator==(const WeekTimerRecord&) const = default;
};
