/*
 * Checks typed register numbers and builds the requests that read a word or write one bit, one
 * word or four masked words. Both number readers share LeadingNumber, but differ on a number that
 * is too large: one refuses it with an error text, the other settles on 0xFFFF. The builders start
 * from Request, and the writing ones then fill data and mask word by word.
 */
#include "qzstudio/dialogs/RegisterRequests.h"

#include <charconv>

#include "platform/Format.h"

namespace {

// The leading digits; false when they do not fit 32 bits.
bool LeadingNumber(const std::string& text, uint32_t& value) {
  value = 0;
  std::size_t end = 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  // No leading digit counts as success with 0, so "-5" and "abc" both read as 0.
  if (end == 0) return true;
  // On overflow the value stays 0, so callers must test the result and not the number.
  return std::from_chars(text.data(), text.data() + end, value).ec == std::errc();
}

RegisterWriteRequest Request(uint16_t address, uint8_t kind, uint16_t count) {
  RegisterWriteRequest request;
  request.address = address;
  request.kind = kind;
  request.count = count;
  return request;
}

}  // namespace

int RegisterNumber_Parse(const std::string& text, uint16_t highest, uint16_t& value, std::string& error) {
  uint32_t number = 0;
  if (!LeadingNumber(text, number) || number > highest) {
    error = highest == kRegisterLastAddress ? platform::Format("The word address must be from 0 to %d", highest)
                                            : platform::Format("The value must be from 0 to %d", highest);
    return 0;
  }
  value = static_cast<uint16_t>(number);
  return 1;
}

uint16_t RegisterValue_Boxes(const std::string& text) {
  uint32_t number = 0;
  if (!LeadingNumber(text, number) || number > 0xFFFF) return 0xFFFF;
  return static_cast<uint16_t>(number);
}

RegisterWriteRequest RegisterRequest_WriteBit(uint16_t address, int bit, bool set) {
  RegisterWriteRequest request = Request(address, kRegisterWrite, 1);
  // Masking the bit number keeps the shift inside the word: 3 gives 0x0008, and 17 would give bit
  // 1.
  const auto mask = static_cast<uint16_t>(1u << (bit & 15));
  request.data[0] = set ? mask : 0;
  request.mask[0] = mask;
  return request;
}

RegisterWriteRequest RegisterRequest_Read(uint16_t address) { return Request(address, kRegisterRead, 1); }

RegisterWriteRequest RegisterRequest_WriteWord(uint16_t address, uint16_t value) {
  RegisterWriteRequest request = Request(address, kRegisterWrite, 1);
  request.data[0] = value;
  request.mask[0] = 0xFFFF;
  return request;
}

RegisterWriteRequest RegisterRequest_WriteMask(uint16_t address,
                                               const std::array<std::optional<uint16_t>, kRegisterMaskWords>& words,
                                               const std::array<uint16_t, kRegisterMaskWords>& masks) {
  RegisterWriteRequest request = Request(address, kRegisterWrite, kRegisterMaskWords);
  for (std::size_t i = 0; i < words.size(); ++i) {
    request.data[i] = words[i].value_or(0);
    // A word without a value keeps its place with mask 0, so the words after it do not move up.
    request.mask[i] = words[i] ? masks[i] : 0;
  }
  return request;
}
