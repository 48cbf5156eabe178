/*
 * Turns type names into IEC codes, gives value sizes, and reads typed constants back as 64-bit
 * integers. A typed value is a code plus raw little-endian bytes, so the code alone decides how
 * many bytes count and whether they carry a sign. Unknown names and types without an integer
 * reading fall back to a neutral answer, not an error.
 */
#include "fbdc/IecTypes.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "commons/records/LittleEndian.h"
#include "commons/text/typ1131.h"
#include "fbdc/targets/Thumb2Conventions.h"

namespace {

struct NamedType {
  const char* name;
  uint16_t type;
};

constexpr NamedType kNetlistTypes[] = {
    {"*", kIecNone},      {"BOOL", kIecBool},     {"BYTE", kIecByte},
    {"WORD", kIecWord},   {"INT", kIecInt},       {"DINT", kIecDint},
    {"DWORD", kIecDword}, {"STRING", kIecString}, {"DURATION32", kIecDuration32},
    {"REAL", kIecReal},   {"LREAL", kIecLreal},   {"BITFIELD", kIecBitfield},
};

template <class T>
T Read(const TypedValue& value) {
  T out;
  // The value bytes follow a 16-bit code in a packed record and may be misaligned for T, so they
  // are copied out, not read through a cast pointer.
  std::memcpy(&out, value.bytes, sizeof out);
  return out;
}

int64_t TowardsZero(double value) {
  if (!std::isfinite(value)) return 0;
  // Casting a double outside the int64_t range is undefined, so the limit sits just below 2^63
  // (about 9.223e18) and larger values saturate. Within it the cast drops the fraction: -2.7 gives
  // -2.
  if (value >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (value <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

}  // namespace

uint16_t Iec1131TypeFromName(const char* name) {
  for (const NamedType& t : kNetlistTypes) {
    // A null name matches no entry and ends as kIecNone, the same answer as for "*".
    if (name && std::strcmp(name, t.name) == 0) return t.type;
  }
  return kIecNone;
}

uint16_t Iec1131TypeSize(uint16_t type, char stringForm, uint16_t stringLength) {
  if (type == kIecString) return Thumb2StringSize(stringForm, stringLength);
  return static_cast<uint16_t>(Typ1131::GetTypeSize(type, 0, 0));
}

void StoreRealValue(TypedValue& out, uint16_t type, float value) {
  out.type = type;
  if (type == kIecReal) std::memcpy(out.bytes, &value, sizeof value);
}

int64_t ConstValueToInt64(const TypedValue& value) {
  const uint32_t word = DecodeLittleEndian<uint32_t>(value.bytes);
  switch (value.type) {
    case kIecBool:
    case kIecDint: return static_cast<int32_t>(word);
    // The narrowing cast brings in the sign: a low byte of 0xFF gives -1 as SINT but 255 as BYTE
    // below.
    case kIecSint: return static_cast<int8_t>(word);
    case kIecInt: return static_cast<int16_t>(word);
    case kIecByte: return word & 0xFF;
    case kIecWord: return word & 0xFFFF;
    case kIecDword: return word;
    case kIecReal: return TowardsZero(Read<float>(value));
    case kIecLreal: return TowardsZero(Read<double>(value));
    default: return 0;
  }
}

bool IsDirectAddressText(const char* text, char* second) {
  if (text == nullptr || text[0] == '\0') return false;
  // Reading the second character is in bounds because the first is not NUL. It is stored even when
  // the answer turns out false, but a null or empty text leaves `second` untouched.
  if (second) *second = text[1];
  return text[0] == '%' && (text[1] == 'M' || text[1] == 'I' || text[1] == 'Q');
}
