// WordMonitor: the debug diagram bar's reading and writing of one 16-bit controller
// word through the live-control thread, and the texts the bar shows. The texts typed
// are taken strictly: a word number of the controller's word table (0 to 19999), a
// value -32768 to 65535 (a negative value is written as its 16-bit pattern); anything
// else is refused with the text a property dialog gives a number out of its range,
// and nothing is sent. Reads are paced to at most one a second on the bar's clock;
// the replies come back to the debug frame's dispatcher queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/SteadyClock.h"

class WordMonitor {
 public:
  // The debug frame's dispatcher subscriber and its queue.
  static constexpr uint16_t kSubscriber = 1240;
  static constexpr uint16_t kQueueSlots = 20;
  // The reply of a read and the largest reply taken.
  static constexpr uint16_t kReadReply = 1003;
  static constexpr uint16_t kMaxReply = 134;
  static constexpr auto kPollPeriod = std::chrono::milliseconds(1000);
  // The word number the bar starts with.
  static constexpr const char* kDefaultWord = "2000";
  // The controller's word table: words 0 to kWordTableWords - 1.
  static constexpr int32_t kWordTableWords = 20000;
  // The bar's fields as a refusal names them.
  static constexpr const char* kWordField = "Word Number";
  static constexpr const char* kValueField = "Value To Write";
  // The status record's flag of the cycle count.
  static constexpr uint32_t kCyclesFlag = 2;

  explicit WordMonitor(const platform::SteadyClock& clock) : clock_(&clock) {}
  void SetClock(const platform::SteadyClock& clock) { clock_ = &clock; }

  static std::optional<uint16_t> ParseWord(std::string_view text);
  static std::optional<uint16_t> ParseValue(std::string_view text);

  // The refusal of a field's text: "The field \"%s\" (%s)\nmust be in the range %d
  // to %d" with the field's name, the text and the field's bounds.
  static std::string RangeRefusal(const char* field, std::string_view text, int32_t low, int32_t high);

  // Asks for the word: 1 when the request went out, 0 for an empty text, a refused
  // one (with `refusal` set to its text) or no live-control thread.
  int ReadWord(std::string_view word, std::string* refusal = nullptr);
  // Writes the value to the word (mask 0xFFFF): 1 when the request went out, else 0
  // (`refusal` tells a refused word number, else a refused value).
  int WriteWord(std::string_view word, std::string_view value, std::string* refusal = nullptr);
  // After a good status poll: reads the word when a second has passed since the
  // last poll that read. 1 when a read went out.
  int PollWord(std::string_view word);

  // The text of a read reply: its first word as a WORD in the value format's forms
  // joined by " , "; nothing for a short or failed reply.
  static std::optional<std::string> ReadValueText(const uint8_t* reply, std::size_t length, uint32_t format);
  // "%d Cycles" of the first counter when the flags carry the cycle count.
  static std::optional<std::string> CyclesText(uint32_t flags, uint32_t counter);

 private:
  const platform::SteadyClock* clock_;
  std::optional<platform::SteadyClock::time_point> lastPoll_;
};
