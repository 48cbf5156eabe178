/*
 * Turns typed word addresses and values into live control requests, and replies into text.
 * ReadWord and WriteWord clear the refusal, leave quietly on an empty field, parse, and only then
 * send; PollWord is ReadWord held to a period. A 0 with text in the refusal means a bad entry; a 0
 * without it means an empty field or a request not taken.
 */
#include "qzstudio/sheeteditor/WordMonitor.h"

#include <charconv>

#include "commons/text/typ1131.h"
#include "platform/Format.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/watches/WatchValueText.h"

namespace {

constexpr std::size_t kWordsAt = 6;  // status, reserved, result, count

// A whole decimal number with an optional sign, within the bounds; nothing else.
std::optional<int64_t> Whole(std::string_view text, int64_t low, int64_t high) {
  // from_chars accepts a minus but no plus, so the plus is cut off here; "+-5" is refused, as the
  // rest would otherwise read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing characters such as "12a"; empty text fails in from_chars itself.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

constexpr int32_t kLowestValue = -32768;
constexpr int32_t kHighestValue = 65535;

// 0, with the refusal of the field's text when there is one to tell.
int Refuse(std::string* refusal, const char* field, std::string_view text, int32_t low, int32_t high) {
  if (refusal) *refusal = WordMonitor::RangeRefusal(field, text, low, high);
  return 0;
}

}  // namespace

std::optional<uint16_t> WordMonitor::ParseWord(std::string_view text) {
  const auto value = Whole(text, 0, kWordTableWords - 1);
  return value ? std::optional<uint16_t>(static_cast<uint16_t>(*value)) : std::nullopt;
}

std::optional<uint16_t> WordMonitor::ParseValue(std::string_view text) {
  const auto value = Whole(text, kLowestValue, kHighestValue);
  // Signed and unsigned entries share the 16 bits: -1 and 65535 both become 0xFFFF.
  return value ? std::optional<uint16_t>(static_cast<uint16_t>(*value)) : std::nullopt;
}

std::string WordMonitor::RangeRefusal(const char* field, std::string_view text, int32_t low, int32_t high) {
  return platform::Format("The field \"%s\" (%s)\nmust be in the range %d to %d", field, std::string(text).c_str(), low,
                          high);
}

int WordMonitor::ReadWord(std::string_view word, std::string* refusal) {
  if (refusal) refusal->clear();
  if (word.empty()) return 0;
  const auto address = ParseWord(word);
  if (!address) return Refuse(refusal, kWordField, word, 0, kWordTableWords - 1);
  return LiveControl_ReadWord(kSubscriber, *address) != 0 ? 1 : 0;
}

int WordMonitor::WriteWord(std::string_view word, std::string_view value, std::string* refusal) {
  if (refusal) refusal->clear();
  if (word.empty() || value.empty()) return 0;
  const auto address = ParseWord(word);
  if (!address) return Refuse(refusal, kWordField, word, 0, kWordTableWords - 1);
  const auto bits = ParseValue(value);
  if (!bits) return Refuse(refusal, kValueField, value, kLowestValue, kHighestValue);
  return LiveControl_WriteWord(kSubscriber, *address, *bits) != 0 ? 1 : 0;
}

int WordMonitor::PollWord(std::string_view word) {
  const auto now = clock_->Now();
  if (lastPoll_ && now - *lastPoll_ < kPollPeriod) return 0;
  // Stamped before the read, so an empty or refused word also waits out the period; the first poll
  // goes at once.
  lastPoll_ = now;
  return ReadWord(word);
}

std::optional<std::string> WordMonitor::ReadValueText(const uint8_t* reply, std::size_t length, uint32_t format) {
  // Needs the 6 leading bytes plus the 2 of one word, so at least 8, and a status byte of 0.
  if (!reply || length < kWordsAt + 2 || reply[0] != 0) return std::nullopt;
  std::string text;
  WatchValue_FormatMulti(text, kIecWord, reply + kWordsAt, 2, format, 0);
  return text;
}

std::optional<std::string> WordMonitor::CyclesText(uint32_t flags, uint32_t counter) {
  // No flag gives no text at all, unlike a counter of 0, which reads "0 Cycles".
  if ((flags & kCyclesFlag) == 0) return std::nullopt;
  return platform::Format("%d Cycles", static_cast<int32_t>(counter));
}
