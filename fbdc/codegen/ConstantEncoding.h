// The constants of block instances as bytes: the properties record (PROPSTR) of an
// instance is the image of its constants in order, each by its IEC type, little-endian.
#pragma once

#include <cstdint>
#include <vector>

struct NetConstant;
struct VarEntry;

// Constant flag bit: the constant is a 4-byte resource operand.
inline constexpr uint32_t kConstantResourceOperand = 0x02;

// The constant's value as a 32-bit word, read by its declared IEC type: SINT and INT
// sign-extended, BYTE and WORD zero-extended, REAL its single-precision bits, BOOL,
// DINT, DWORD, TIME and DURATION32 their 32 bits. False (word 0) for a type with no
// such value (LREAL, STRING and codes outside the table).
bool ConstantWord(const NetConstant& constant, uint32_t& word);

// Appends the constant's bytes unless `skip` is set and answers their count. BOOL and
// BYTE take 1 byte (2 when the size class is above 1, 4 above 3), INT and WORD 2 (4
// above 3), DINT, DWORD and REAL 4; SINT, LREAL and STRING nothing; any other type
// raises internal error -2 and gives nothing.
uint16_t EncodeConstant(std::vector<uint8_t>& out, const NetConstant& constant, uint8_t sizeClass, bool skip);

// The constants of the record's component in order: a resource operand as the 4
// bytes of its resource address (the netlist line's number), every other constant by EncodeConstant. Answers the bytes
// appended.
uint16_t EncodeInstanceConstants(std::vector<uint8_t>& out, const VarEntry& record, uint8_t sizeClass);
