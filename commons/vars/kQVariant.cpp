/*
 * Stores a typed value in eight little-endian bytes or, for a STRING, in a text, and reads it
 * back. The setters record the type code, and the numeric getters decode the low bytes without
 * checking it, so a caller has to ask GetType to pick the right getter.
 */
#include "commons/vars/kQVariant.h"

#include <cstring>

#include "commons/records/LittleEndian.h"
#include "commons/text/typ1131.h"

namespace {

constexpr uint16_t kCode12 = 12;  // stored as a float like the other numeric codes

}  // namespace

kQVariant::kQVariant() = default;

kQVariant::kQVariant(float real) { SetReal(real); }

kQVariant::kQVariant(const kQVariant& other) : type_(other.type_), text_(other.text_) {
  std::memcpy(value_, other.value_, sizeof value_);
}

kQVariant::~kQVariant() = default;

kQVariant& kQVariant::operator=(const kQVariant& other) {
  // Without this check, assigning a variant to itself would free the text it is about to copy.
  if (this == &other) return *this;
  type_ = other.type_;
  std::memcpy(value_, other.value_, sizeof value_);
  text_.Free();
  if (type_ == kString) text_.Copy(&other.text_);
  return *this;
}

void kQVariant::StoreLow(uint64_t value, int bytes) {
  std::memset(value_, 0, sizeof value_);
  uint8_t all[kValueBytes];
  EncodeLittleEndian(value, all);
  std::memcpy(value_, all, static_cast<std::size_t>(bytes));
}

void kQVariant::SetFromInteger(uint16_t type, int32_t value) {
  type_ = type;
  const auto bits = static_cast<uint32_t>(value);
  switch (type) {
    case kIecBool:
    case kIecDint:
    case kIecDword: return StoreLow(bits, 4);
    case kIecByte: return StoreLow(bits & 0xFFu, 1);
    // A value of -1 becomes 65535 here, and the other six bytes stay zero.
    case kIecWord: return StoreLow(bits & 0xFFFFu, 2);
    case kIecSint:
    case kIecUsint:
    case kIecInt:
    case kIecUint:
    case kIecUdint:
    case kIecTime:
    case kIecReal:
    case kCode12:
      StoreLow(0, 0);
      // 5 as an INT is stored as 5.0f (0x40A00000), so GetReal returns 5 while GetWord returns 0.
      EncodeLittleEndian(static_cast<float>(value), value_);
      return;
    default: return;
  }
}

void kQVariant::SetReal(float real) {
  // Sets the type and clears all eight bytes; the float then fills the first four.
  SetFromInteger(kIecReal, 0);
  EncodeLittleEndian(real, value_);
}

unsigned char kQVariant::SetString(const char* text) {
  type_ = kString;
  StoreLow(0, 0);
  text_.Free();
  return (text == nullptr || *text == '\0') ? 1 : text_.Copy(text);
}

uint8_t kQVariant::GetByte() const { return value_[0]; }

uint16_t kQVariant::GetWord() const { return DecodeLittleEndian<uint16_t>(value_); }

uint32_t kQVariant::GetDword() const { return DecodeLittleEndian<uint32_t>(value_); }

float kQVariant::GetReal() const { return DecodeLittleEndian<float>(value_); }
