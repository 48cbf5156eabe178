/*
 * Turns typed text into the bits of a 16 or 32 bit write, and raw reply bytes into a text or a bit
 * state. Both reply readers call OnlineReply_Done first, so a null, empty or failed reply is
 * turned away before any later offset is read. Nothing is kept between calls, and a result is
 * written only on the path that returns 1.
 */
#include "qzstudio/dialogs/OnlineValues.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "commons/records/LittleEndian.h"
#include "commons/text/typ1131.h"
#include "platform/Format.h"
#include "qzstudio/watches/WatchValueText.h"

namespace {

constexpr std::size_t kWordsAt = 6;      // status, reserved, result, count
constexpr std::size_t kBitValueAt = 12;  // status, reserved, result, word, bit
constexpr std::size_t kBitReplySize = 16;

struct Range {
  int64_t low;
  int64_t high;
};

// The low bound is the signed minimum and the high bound the unsigned maximum, so at width 16 both
// -1 and 65535 are accepted and give the same bits, 0xFFFF. A width other than 32 counts as 16.
Range RangeOf(int width) {
  return width == 32 ? Range{INT32_MIN, int64_t{UINT32_MAX}} : Range{INT16_MIN, int64_t{UINT16_MAX}};
}

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An optional sign, digits, and an optional point with digits that are dropped;
// false for anything else.
bool ParseWhole(std::string_view text, int64_t& value) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // An empty fraction passes, so "12." is 12, while ".5" and a lone sign fail for want of whole
  // digits.
  if (whole.empty() || !AllDigits(whole) || !AllDigits(fraction)) return false;
  uint32_t magnitude = 0;  // wider than either range's bound, or refused
  const auto [stop, error] = std::from_chars(whole.data(), whole.data() + whole.size(), magnitude);
  // More digits than 32 bits hold, such as 4294967296, end here with a range error.
  if (error != std::errc() || stop != whole.data() + whole.size()) return false;
  value = negative ? -int64_t{magnitude} : int64_t{magnitude};
  return true;
}

}  // namespace

int OnlineValue_Parse(const std::string& text, int width, uint32_t& bits, std::string& error) {
  const Range range = RangeOf(width);
  int64_t value = 0;
  if (!ParseWhole(text, value) || value < range.low || value > range.high) {
    error = platform::Format("Enter a whole number from %lld to %lld", static_cast<long long>(range.low),
                             static_cast<long long>(range.high));
    return 0;
  }
  bits = static_cast<uint32_t>(value);
  // The cast wraps -1 to 0xFFFFFFFF; the mask then leaves 0xFFFF.
  if (width != 32) bits &= 0xFFFF;
  return 1;
}

bool OnlineReply_Done(const uint8_t* reply, std::size_t length) {
  return reply != nullptr && length >= 1 && reply[0] == 0;
}

int OnlineValue_ReplyText(const uint8_t* reply, std::size_t length, std::string& text) {
  if (!OnlineReply_Done(reply, length) || length < kWordsAt) return 0;
  const bool wide = DecodeLittleEndian<uint16_t>(reply + 4) == 2;
  const std::size_t size = wide ? 4 : 2;
  // The count itself lies below kWordsAt, so the first length check covers it; the words need 8
  // bytes in all, or 10 when wide.
  if (length < kWordsAt + size) return 0;
  WatchValue_Format(text, wide ? kIecDword : kIecWord, reply + kWordsAt, size, WATCHFORMAT_DECIMAL);
  return 1;
}

int IOStatus_ReplyBit(const uint8_t* reply, std::size_t length, bool& set) {
  if (!OnlineReply_Done(reply, length) || length < kBitReplySize) return 0;
  set = DecodeLittleEndian<uint32_t>(reply + kBitValueAt) == 1;
  return 1;
}
