// The components built into the compiler (rails, sums, conversions, arithmetic,
// logic, value and variable components, net-break read and write): per name a code
// word (bits 16-23 class, 8-15 source type of a conversion, 0-7 operation), a flag
// word telling how it is compiled, and the number of operands loaded before it.
// One table for the library, built again at the start of every compilation.
#pragma once

#include <cstdint>

enum IntrinsicClass : uint8_t {
  kIntrinsicRail = 1,
  kIntrinsicNetBreakWrite = 2,
  kIntrinsicNetBreakRead = 3,
  kIntrinsicConversion = 4,
  kIntrinsicSum = 5,
};

// Flag word bits.
inline constexpr uint32_t kIntrinsicInline = 0x40000000;
inline constexpr uint32_t kIntrinsicValue = 0x00000020;
inline constexpr uint32_t kIntrinsicNetBreakWriteFlag = 0x00000040;
inline constexpr uint32_t kIntrinsicNetBreakReadFlag = 0x00000080;
inline constexpr uint32_t kIntrinsicAssign = 0x00000400;
inline constexpr uint32_t kIntrinsicReadVariable = 0x00000800;
inline constexpr uint32_t kIntrinsicDashedName = 0x00010000;

inline constexpr uint16_t kIntrinsicTableSize = 500;
inline constexpr uint16_t kIntrinsicCount = 124;

// Empties the table (creating it on the first call) and enters the 124 entries; 1,
// or 0 with internal error 6200 when the table cannot be created.
int Thumb2BuildIntrinsicTable();
// 0 when the table is full or an index refuses the key.
int Thumb2AddIntrinsic(const char* name, uint32_t code, uint32_t flags, uint8_t operands);
uint16_t Thumb2IntrinsicCount();
// 0 for a name not in the table (a library block).
uint32_t Thumb2GetIntrinsicCode(const char* name);
// The flag word (0 when absent), with 0x10000 when the name contains "-".
uint32_t Thumb2GetIntrinsicFlags(const char* name);
// The operand count of a code word: 1 for every conversion, 2 for every sum; internal
// error 6200 and 0 for any other code word not in the table.
uint16_t Thumb2GetIntrinsicOperands(uint32_t code);
// The code word of a sum of the IEC type; internal error 6200 and 0 for a type
// without a sum code.
uint32_t Thumb2SumCode(uint16_t type);
// The type whose runtime routine ("__sum<n>_<type name>") adds values of `type`: the
// type itself, DWORD for DURATION32; 0 (none) for a type no routine adds.
uint16_t Thumb2SumType(uint16_t type);
