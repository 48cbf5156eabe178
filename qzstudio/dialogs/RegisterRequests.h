// What the register windows queue, without their windows: the typed word address
// and values checked (an address above 7999 or a value above 65535 is refused with
// the text of the box, never wrapped), the request each button builds, and when
// their buttons may be used.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "qzstudio/core/RegisterWriteRequest.h"

inline constexpr uint16_t kRegisterLastAddress = 7999;
inline constexpr uint16_t kRegisterStartAddress = 400;
inline constexpr int kRegisterMaskWords = 4;

// The leading digits of the text as a number (an empty text, or one without leading
// digits, is 0; "12.5" is 12): 1, or 0 with the refusal's text in `error` when the
// number is above `highest`.
int RegisterNumber_Parse(const std::string& text, uint16_t highest, uint16_t& value, std::string& error);
inline int RegisterAddress_Parse(const std::string& text, uint16_t& value, std::string& error) {
  return RegisterNumber_Parse(text, kRegisterLastAddress, value, error);
}
inline int RegisterValue_Parse(const std::string& text, uint16_t& value, std::string& error) {
  return RegisterNumber_Parse(text, 0xFFFF, value, error);
}

// The bits the word page's boxes show for its value text: an empty text 0, above
// 0xFFFF (or too long to read) 0xFFFF.
uint16_t RegisterValue_Boxes(const std::string& text);

// "Set (1)" and "Reset (0)" of one bit (0-15) of a word.
RegisterWriteRequest RegisterRequest_WriteBit(uint16_t address, int bit, bool set);
// One word read.
RegisterWriteRequest RegisterRequest_Read(uint16_t address);
// One whole word written.
RegisterWriteRequest RegisterRequest_WriteWord(uint16_t address, uint16_t value);
// Four words written under their masks; a word without a value is not written
// (its mask 0). The count is always 4.
RegisterWriteRequest RegisterRequest_WriteMask(uint16_t address,
                                               const std::array<std::optional<uint16_t>, kRegisterMaskWords>& words,
                                               const std::array<uint16_t, kRegisterMaskWords>& masks);

// The bit and word pages' buttons: only while the controller runs and nothing waits.
inline bool RegisterButtons_Enabled(bool running, bool listEmpty) { return running && listEmpty; }
