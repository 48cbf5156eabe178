// The rules of the MODBUS RTU page without a window: its choices, how a typed number
// is read, the timing minimums applied silently, and the checks that refuse a
// station address outside 1-247 or a timing above 65535 ms.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace modbus_settings {

using Choices = std::vector<std::pair<std::string, int32_t>>;
Choices BaudRateChoices();
Choices TxPinChoices();

// A typed number: blanks and a sign before the digits, reading stops at the first
// other character, 0 without digits.
int64_t ReadNumber(const std::string& text);

inline constexpr uint16_t kMinByteToByte = 50;
inline constexpr uint16_t kMinEndOfFrame = 100;
// A timing as stored: at least the minimum.
uint16_t Timing(int64_t typed, uint16_t minimum);

// The typed texts of the page's three number fields.
struct TypedNumbers {
  bool kernelEnabled = true;  // the address counts only while it can be edited
  std::string stationAddress;
  std::string byteToByte;
  std::string endOfFrame;
};
// Empty when the numbers can be stored, else the message naming the field refused.
std::string Problem(const TypedNumbers& typed);

}  // namespace modbus_settings
