// The IEC 61131-3 values of the compiler: a typed value (a 16-bit IEC type code and
// up to 8 value bytes, little-endian), type names and sizes, and the recognition of
// direct-address texts.
#pragma once

#include <cstdint>
#include <cstring>

#include "commons/records/LittleEndian.h"
#include "commons/text/typ1131.h"

#pragma pack(push, 1)
struct TypedValue {
  uint16_t type = 0;
  uint8_t bytes[8] = {};
};
#pragma pack(pop)
static_assert(sizeof(TypedValue) == 10);

// The type code of a name as the netlist writes it: *, BOOL, BYTE, WORD, INT, DINT,
// DWORD, STRING, DURATION32, REAL, LREAL, BITFIELD; 0 for any other name.
uint16_t Iec1131TypeFromName(const char* name);
// Bytes of a value; a STRING has its declared length + 4 in form 'F', else 0.
uint16_t Iec1131TypeSize(uint16_t type, char stringForm, uint16_t stringLength);
// Bytes a stored value keeps of its 32-bit integer. A duration literal (TIME) keeps
// its ticks and marker bit, so T#3S reaches the program as 60 ticks, not as 0.
inline int StoredBytes(uint16_t type) {
  switch (type) {
    case kIecBool:
    case kIecDint:
    case kIecDword:
    case kIecTime:
    case kIecDuration32: return 4;
    case kIecSint:
    case kIecByte: return 1;
    case kIecInt:
    case kIecWord: return 2;
    default: return 0;
  }
}

// BOOL, DINT, DWORD and DURATION32 keep 32 bits, SINT and BYTE 8, INT and WORD 16;
// other types keep no value bytes. In line: the reader stores a value a plug line.
inline void StoreTypedValue(TypedValue& out, uint16_t type, int32_t value) {
  out.type = type;
  unsigned char bytes[4];
  EncodeLittleEndian(static_cast<uint32_t>(value), bytes);
  const auto count = static_cast<std::size_t>(StoredBytes(type));
  if (count == sizeof bytes) {  // the commonest: a copy of known length, no call
    std::memcpy(out.bytes, bytes, sizeof bytes);
    return;
  }
  std::memcpy(out.bytes, bytes, count);
}
// REAL keeps the float; other types only their code.
void StoreRealValue(TypedValue& out, uint16_t type, float value);
// Signed types sign-extended, BYTE, WORD and DWORD zero-extended, REAL and LREAL
// towards zero; 0 for other types.
int64_t ConstValueToInt64(const TypedValue& value);
// "%" followed by an upper-case I, Q or M; `second` receives the second character.
bool IsDirectAddressText(const char* text, char* second = nullptr);
