/*
 * Reduces a constant to one 32-bit word according to its type, then appends as many low bytes of
 * that word as the type takes, least significant first, with zero padding chosen by the size
 * class. Encoding an instance walks its component's constants in order and sums the byte counts. A
 * resource operand bypasses the types and gives its number as four bytes.
 */
#include "fbdc/codegen/ConstantEncoding.h"

#include <bit>

#include "commons/records/LittleEndian.h"
#include "commons/text/typ1131.h"
#include "fbdc/codegen/VarSegments.h"
#include "fbdc/driver/RaiseError.h"
#include "fbdc/netlist/ComponentAccess.h"

namespace {

uint32_t StoredWord(const TypedValue& value) { return DecodeLittleEndian<uint32_t>(value.bytes); }

// The value as an integer: TIME and DURATION32 keep their stored 32 bits.
int64_t IntegerValue(const TypedValue& value) {
  // Taken as unsigned, so a TIME with its top bit set stays positive in the 64-bit result.
  if (value.type == kIecTime || value.type == kIecDuration32) return StoredWord(value);
  return ConstValueToInt64(value);
}

uint32_t RealBits(const TypedValue& value) {
  if (value.type == kIecReal) return StoredWord(value);
  // An integer given for a REAL is converted by value, not by bits: 1 becomes 0x3F800000.
  return std::bit_cast<uint32_t>(static_cast<float>(IntegerValue(value)));
}

// Appends `count` bytes of the word, least significant first, then `pad` zero bytes.
uint16_t Append(std::vector<uint8_t>& out, uint32_t word, int count, int pad) {
  for (int i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(word >> (8 * i)));
  out.insert(out.end(), static_cast<std::size_t>(pad), 0);
  return static_cast<uint16_t>(count + pad);
}

}  // namespace

bool ConstantWord(const NetConstant& constant, uint32_t& word) {
  // A constant without a declared type is read by the type of its value.
  const uint16_t type = constant.type != 0 ? constant.type : constant.value.type;
  const auto integer = static_cast<uint32_t>(IntegerValue(constant.value));
  switch (type) {
    case kIecSint: word = static_cast<uint32_t>(static_cast<int8_t>(integer)); return true;
    // The cast to the narrow signed type drops the upper bits and extends the sign: 0xFFFF gives
    // 0xFFFFFFFF.
    case kIecInt: word = static_cast<uint32_t>(static_cast<int16_t>(integer)); return true;
    case kIecByte: word = integer & 0xFF; return true;
    case kIecWord: word = integer & 0xFFFF; return true;
    case kIecReal: word = RealBits(constant.value); return true;
    case kIecBool:
    case kIecDint:
    case kIecDword:
    case kIecTime:
    case kIecDuration32: word = integer; return true;
    default: word = 0; return false;
  }
}

uint16_t EncodeConstant(std::vector<uint8_t>& out, const NetConstant& constant, uint8_t sizeClass, bool skip) {
  if (skip) return 0;
  uint32_t word = 0;
  // The answer needs no check: the types that append bytes below all have a word.
  ConstantWord(constant, word);
  switch (constant.type) {
    case kIecBool:
    // The byte 0x12 becomes 12 in size class 1, 12 00 in class 2 and 12 00 00 00 in class 4.
    case kIecByte: return Append(out, word, 1, sizeClass > 3 ? 3 : sizeClass > 1 ? 1 : 0);
    case kIecInt:
    case kIecWord: return Append(out, word, 2, sizeClass > 3 ? 2 : 0);
    case kIecDint:
    case kIecDword:
    case kIecReal: return Append(out, word, 4, 0);
    case kIecSint:
    case kIecLreal:
    case kIecString: return 0;
    default: fbdc::RaiseError(fbdc::kListFull, 1, "vars", __LINE__); return 0;
  }
}

uint16_t EncodeInstanceConstants(std::vector<uint8_t>& out, const VarEntry& record, uint8_t sizeClass) {
  uint16_t total = 0;
  const uint16_t c = record.componentIndex;
  for (uint8_t n = 0; n < CompGetConstantCount(c); ++n) {
    const NetConstant& constant = CompGetConstant(c, n);
    const bool resource = (constant.flags & kConstantResourceOperand) != 0;
    total = static_cast<uint16_t>(
        total + (resource ? Append(out, constant.number, 4, 0) : EncodeConstant(out, constant, sizeClass, false)));
  }
  return total;
}
