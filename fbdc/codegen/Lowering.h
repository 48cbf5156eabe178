// The lowering of intermediate operations to p-code records. Every maker takes a
// fresh record and places it in the library's p-code buffer (PcodeBuffer::Place): the
// Thumb-2 printer measures it (which reserves the pool words it loads), its reach
// counts into the pool distance, and the buffer stores it and flushes the literal
// pool when it is due.
//
// Register numbers: 1 to 16 for r0 to r15, 128 + n for processor-stack position n.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct DirectAddress;

// Rail values: kind 10 (power), 11 (ground) or 12 (ZERO).
void LowerRailValue(uint8_t kind);
// A rail (component 0x3FFF) by its rail type, else a call of the block or its member
// (member null: the block itself); a called routine that is not built in is entered
// in the external list.
void LowerCall(uint16_t c, uint8_t railType, const char* name, const char* member, uint32_t flags, uint32_t value);
void LowerComponentCall(uint16_t c, const char* name, uint32_t flags, uint32_t value);
void LowerMemberCall(uint16_t c, const char* name, const char* member, uint32_t flags, uint32_t value);
// The same for component c's block named by its symbol name as written, its `member`
// too (the second form: the block itself), in any case: the call takes them in lower
// case, as the runtime's routines are named (each pair put in lower case once per
// external list).
void LowerClassCall(uint16_t c, std::string_view member, uint32_t flags, uint32_t value);
void LowerClassCall(uint16_t c, uint32_t flags, uint32_t value);
// The call of "sum<inputs>_<type>" (lower case, the type of the runtime's routine
// that adds `type`) with the component's flags and code.
void LowerSumCall(uint16_t c, uint16_t type, uint8_t inputs);

// Operand-stack slots in "__Nodes__".
void LowerStackStore(uint8_t reg, uint16_t type, uint16_t offset);
// A register byte of 128 or more loads into the work register r4 and pushes it.
void LowerStackLoad(uint8_t reg, uint16_t type, uint16_t offset);
void LowerStackRelease(uint32_t bytes);
void LowerRegisterMove(uint8_t target, uint8_t source);
// A value into register `reg` (r0 to r15): its low half, then its high half when it has
// one; internal error 6200 and nothing for a stack position.
void LowerRegisterValue(uint8_t reg, uint32_t value);
// r0 to the register the call's first value takes once its structure pointers are in
// r0 (and r1).
void LowerMovePreviousResult(uint16_t c);
// The PROPSTR pointer (bit 0 of s) and the DATASTR pointer (bit 1) of the instance
// (of netlist number `number`) into r0, r1 in that order; internal error -2 and nothing
// for an unknown instance.
void LowerStructureReferences(uint8_t s, uint32_t instance, uint16_t number);

void LowerNetBreakWrite(uint16_t c, uint16_t number);
void LowerNetBreakRead(uint16_t c, uint16_t number);
void LowerInlineOperand(uint16_t c, const DirectAddress& address);

void LowerExternalLabel(const std::string& name);
void LowerLabel(const std::string& name);
void LowerBranch(const std::string& name);
void LowerGlobal(const std::string& name);
void LowerInitCall(const std::string& name);
void LowerCyclePrologue();
void LowerCycleHousekeeping();
// Kinds 30 and 31 for a program with its own cycle, 36 and 37 for a sheet routine.
void LowerRoutineEntry(bool sheetRoutine);
void LowerRoutineExit(bool sheetRoutine);
