// The intermediate operations of the tree walk: one or a few per component, in the
// order their code must run. Each writes a line of the diagnostic trace (indented by
// the block depth), most a boxed comment into the assembler output, and, when
// `emit` is set, the p-code records of the lowering and an entry of the
// code-generation report. Without `emit` only the trace and comment lines are made.
#pragma once

#include <cstdint>

// A tree begins at the terminal whose plug is link `link` of `node`: block depth 0.
void IlStartingTree(bool emit, uint16_t node, uint16_t link);
void IlStartBlock(bool emit, uint16_t c);
void IlEndBlock(bool emit, uint16_t c);
// The sources: the power rail, the ZERO component, a net-break read; the ground.
void IlPower(bool emit, uint16_t c);
void IlZero(bool emit, uint16_t c);
void IlGround(bool emit, uint16_t c);
void IlNetBreakRead(bool emit, uint16_t c);
void IlNetBreakWrite(bool emit, uint16_t c);
// The value the walk left in r0 parked on the operand stack for input `plug` of c.
void IlStoreValue(bool emit, uint16_t c, uint16_t plug, uint16_t type);
// c's parked inputs into their argument registers (register pins first, then the
// stack pins pushed, the last pin first, so that the fifth argument lies on top),
// then its PROPSTR and DATASTR pointers into r0 (and r1).
void IlLoadOperands(bool emit, uint16_t c);
// The single input's value moved to the register it takes behind the structure pointers.
void IlMovePreviousResult(bool emit, uint16_t c);
// The call of c's main function (or `member`, null for none), or the built-in code
// of a cast, a sum, a net-break write, a contact or coil, an assignment or a read.
void IlPlaceComponent(bool emit, uint16_t c, const char* member);
// The resource operand of c's direct address behind its call; false after internal
// error 6200 when c has no address.
bool IlInlineOperand(bool emit, uint16_t c);
// c's parked values dropped; the processor stack given back what its stack pins took.
void IlStackClearing(bool emit, uint16_t c);
// The call of one member of a state component, the one named by its plug `plug`, with
// its structure pointers loaded.
void IlMemberCall(bool emit, uint16_t c, uint16_t plug);
// The component initialisation routine and the watch hooks, after the last tree.
void IlComponentInitPass(bool emit);
void IlWatchHookPass(bool emit);
// The meaning of the operation symbols, into the diagnostic trace.
void IlLegend();

// The text a contact, coil, assignment or read takes its address from: the direct
// address of its reference, else its third (physical) text; empty when it has none.
const char* CompGetThirdText(uint16_t c);
