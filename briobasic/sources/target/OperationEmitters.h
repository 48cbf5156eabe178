// The operation emitters: the instructions of one operator on one type, constant
// loads, register moves and variable loads and stores, each after its comment lines.
//
// Comparisons give 0 or 1 in r0 by the values as written: unsigned conditions for the
// unsigned types, and an Integer against a ULong compared as 33-bit values (r12 is
// scratch); floating-point types and the operators "^" and "~" are refused with a
// script error.
#pragma once

#include <cstdint>

#include "briobasic/sources/CodeBuffer.h"
#include "briobasic/sources/VarRecord.h"
#include "briobasic/sources/expeval/TypedValue.h"

namespace brio {

// Operator codes beyond the tracked ones.
enum ComparisonCode : uint8_t {
  kOpPower = 8,
  kOpLess = 20,
  kOpLessEqual = 21,
  kOpGreater = 22,
  kOpGreaterEqual = 23,
  kOpEqual = 24,
  kOpNotEqual = 25,
  kOpComplement = 30,
};

void EmitLoadImmediate(CodeBuffer& buffer, uint8_t reg, const TypedValue& constant);
void EmitMoveRegister(CodeBuffer& buffer, uint8_t destination, uint8_t source);
// 0 emitted; 1 refused (reported).
int EmitOperation(CodeBuffer& buffer, uint8_t op, uint16_t type, uint8_t a, uint8_t b);
// The comparison `op` of `a` (of `leftType`) with `b` (of `rightType`) into r0; 0
// emitted, 1 refused (reported).
int EmitComparison(CodeBuffer& buffer, uint8_t op, uint16_t leftType, uint16_t rightType, uint8_t a, uint8_t b);
// A variable in a register is moved, one in the frame loaded with the load of its
// size from [sp, #offset + spBias] (spBias: what was pushed since the frame was set
// up). 1, or 0 for an unknown name (an internal error).
int EmitLoadVariable(CodeBuffer& buffer, uint8_t destination, const char* name, int32_t spBias = 0);
// `reg` cut to the width of a narrow type (8 or 16 bits, all of them unsigned); the
// other types keep the 32 bits.
void EmitNarrowToType(CodeBuffer& buffer, uint8_t reg, uint16_t type);
// r0 into the variable's register (narrowed to 8 or 16 bits for the narrow types) or
// frame slot; `spBias` as for loads.
void EmitAssignToVariable(CodeBuffer& buffer, const VarRecord& variable, int32_t spBias = 0);
// The load or store of `reg` with the size of `type` at [sp, #offset].
void EmitFrameLoad(CodeBuffer& buffer, uint8_t reg, uint16_t type, int32_t offset);
void EmitFrameStore(CodeBuffer& buffer, uint8_t reg, uint16_t type, int32_t offset);

}  // namespace brio
