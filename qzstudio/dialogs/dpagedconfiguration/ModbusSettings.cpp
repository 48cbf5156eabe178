/*
 * Supplies the page's choices and judges its typed numbers. Problem should run before Timing: it
 * refuses what is too large, while Timing raises what is too small.
 */
#include "qzstudio/dialogs/dpagedconfiguration/ModbusSettings.h"

#include <cctype>

namespace modbus_settings {

Choices BaudRateChoices() {
  Choices choices;
  for (int32_t rate : {2400, 4800, 9600, 19200, 38400, 57600, 115200}) choices.emplace_back(std::to_string(rate), rate);
  return choices;
}

Choices TxPinChoices() {
  return {{"Not using a TX control pin (RS232C)", 0},
          {"Use IO8 to control the RS485 TX Pin (P1-9 - On Micro P2.3)", 1}};
}

int64_t ReadNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  constexpr int64_t kCeiling = int64_t{1} << 40;  // far beyond every field; no overflow
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
    // Once the value reaches the ceiling, further digits are read but dropped. The largest result
    // is below 10 times 2^40, which still fits, and stays too large for every field.
    if (value < kCeiling) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

// The cast keeps only 16 bits, so typed must not exceed 65535; 65536 would become 0.
uint16_t Timing(int64_t typed, uint16_t minimum) { return typed < minimum ? minimum : static_cast<uint16_t>(typed); }

std::string Problem(const TypedNumbers& typed) {
  const int64_t address = ReadNumber(typed.stationAddress);
  if (typed.kernelEnabled && (address < 1 || address > 247))
    return "The Station Address must be a number from 1 to 247";
  // Only the upper end is checked: a typed -5 passes here and is stored as the minimum.
  if (ReadNumber(typed.byteToByte) > 65535) return "The Byte-To-Byte Timing (BTB) must not be above 65535 ms";
  if (ReadNumber(typed.endOfFrame) > 65535) return "The End-Of-Frame Timing (EOF) must not be above 65535 ms";
  return {};
}

}  // namespace modbus_settings
