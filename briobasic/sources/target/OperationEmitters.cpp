/*
 * Writes the instructions for operators, loads, stores and moves into a code buffer. Operators are
 * driven by a table: EmitOperation finds the row, checks type and registers, and fills the row's
 * pattern or writes a compare sequence. EmitComparison takes over when an Integer meets a ULong
 * and passes other cases on to EmitOperation. Variables live either in a register or in a frame
 * slot, and the load and assign emitters choose by the variable's record.
 */
#include "briobasic/sources/target/OperationEmitters.h"

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/RegisterSet.h"
#include "briobasic/sources/TraceLog.h"
#include "briobasic/sources/target/CommentLines.h"
#include "briobasic/sources/target/LineBuilders.h"

namespace brio {
namespace {

// kNone is for an operator that needs no instruction.
enum class Form { kArithmetic, kCompare, kUnary, kNone };

struct OperatorRow {
  uint8_t op;
  const char* tag;
  Form form;
  const char* signedText;  // the mnemonic, or the condition of a comparison
  const char* unsignedText;
  const char* operands;  // the operand pattern of the instruction
  bool logged;
};

// Signed and unsigned rows differ where the sign changes the result: "lt" against "lo", sdiv
// against udiv. The multiply pattern writes the low 32 bits to %A and the high 32 bits to %B, so
// the right operand's register is lost. rsb with #0 computes 0 - %A.
constexpr OperatorRow kOperators[] = {
    {kOpAdd, "add", Form::kArithmetic, "add", "add", "%s %A,%B", true},
    {kOpSubtract, "sub", Form::kArithmetic, "sub", "sub", "%s %A,%A,%B", true},
    {kOpMultiply, "mul", Form::kArithmetic, "smull", "umull", "%s %A,%B,%A,%B", true},
    {kOpDivide, "div", Form::kArithmetic, "sdiv", "udiv", "%s %A,%A,%B", true},
    {kOpLess, "lt", Form::kCompare, "lt", "lo", "", false},
    {kOpLessEqual, "le", Form::kCompare, "le", "ls", "", false},
    {kOpGreater, "gt", Form::kCompare, "gt", "hi", "", false},
    {kOpGreaterEqual, "ge", Form::kCompare, "ge", "hs", "", false},
    {kOpEqual, "eq", Form::kCompare, "eq", "eq", "", false},
    {kOpNotEqual, "ne", Form::kCompare, "ne", "ne", "", false},
    {kOpNot, "not", Form::kUnary, "mvn", "mvn", "%s %A,%A", true},
    {kOpNegate, "neg", Form::kUnary, "rsb", "rsb", "%s %A,%A,#0", true},
    {kOpPlus, "", Form::kNone, "", "", "", false},
};

// The instruction of a pattern: %s the mnemonic, %A and %B the registers.
std::string Instruction(const char* pattern, const char* mnemonic, const char* a, const char* b) {
  std::string text;
  for (const char* p = pattern; *p; ++p) {
    // A "%" at the very end is copied as it is. The pattern "%s %A,%A,%B" with sub, r0 and r1
    // becomes "sub r0,r0,r1".
    if (*p != '%' || p[1] == '\0') {
      text += *p;
      continue;
    }
    ++p;
    text += *p == 's' ? mnemonic : *p == 'A' ? a : b;
  }
  return text;
}

const OperatorRow* FindOperator(uint8_t op) {
  for (const OperatorRow& row : kOperators) {
    if (row.op == op) return &row;
  }
  return nullptr;
}

const char* Name(uint8_t reg) { return RegisterTableName(reg); }

// The load or store of a frame variable of `type`.
const char* SizedAccess(uint16_t type, bool store) {
  // Loads fill the whole register: ldrb and ldrh clear the upper bits, ldrsh repeats the sign.
  switch (TypeMetric(type)) {
    case 8: return store ? "strb" : "ldrb";
    case 16: return store ? "strh" : (IsSignedType(type) ? "ldrsh" : "ldrh");
    default: return store ? "str" : "ldr";
  }
}

// The flags that compare `a` with `b`, one an Integer (`a` when `leftSigned`), the
// other a ULong, by their values; the condition that holds when `op` does. Equal
// bits are equal values only when the Integer is not negative; the others take x - y
// over 33 bits, the upper word in r12, whose "lt" is x < y and "ge" x >= y (a > b and
// a <= b take b - a).
const char* EmitMixedFlags(CodeBuffer& buffer, uint8_t op, bool leftSigned, uint8_t a, uint8_t b) {
  if (op == kOpEqual || op == kOpNotEqual) {
    AppendInstruction(buffer, "cmp %s,%s", Name(a), Name(b));
    AppendInstruction(buffer, "it eq");
    // Runs just when the bits are equal, and turns "eq" into "ne" if the Integer's sign bit is
    // set: -1 and 4294967295 have the same bits but are different values.
    AppendInstruction(buffer, "tsteq %s,#0x80000000", Name(leftSigned ? a : b));
    return op == kOpEqual ? "eq" : "ne";
  }
  const bool swap = op == kOpGreater || op == kOpLessEqual;
  const uint8_t x = swap ? b : a;
  const uint8_t y = swap ? a : b;
  // x is the Integer if it is the left operand and nothing was swapped, or the right operand and
  // the two were swapped.
  const bool xSigned = swap != leftSigned;
  if (xSigned) {
    // The upper word is 0 or -1. For x = -1 and y = 1, r12 is -1, the cmp of the low words borrows
    // nothing, and sbcs leaves -1, so "lt" holds; an unsigned compare alone would call x the
    // larger.
    AppendInstruction(buffer, "asr r12,%s,#31", Name(x));
    AppendInstruction(buffer, "cmp %s,%s", Name(x), Name(y));
    AppendInstruction(buffer, "sbcs r12,r12,#0");
  } else {
    AppendInstruction(buffer, "mov r12,#0");
    AppendInstruction(buffer, "cmp %s,%s", Name(x), Name(y));
    // Here y brings the sign. For x = 1 and y = -1 the cmp borrows, and sbcs computes 0 - (-1) - 1
    // = 0, so "ge" holds.
    AppendInstruction(buffer, "sbcs r12,r12,%s,asr #31", Name(y));
  }
  return op == kOpLess || op == kOpGreater ? "lt" : "ge";
}

}  // namespace

void EmitLoadImmediate(CodeBuffer& buffer, uint8_t reg, const TypedValue& constant) {
  AppendComment(buffer, 1, "[ldim] %s <= %s\n", Name(reg), constant.Text());
  CodeLog().LogPrint("# Load immediate value %s\n", constant.Text());
  AddLoadImmediateLine(buffer, reg, constant);
}

void EmitMoveRegister(CodeBuffer& buffer, uint8_t destination, uint8_t source) {
  AppendComment(buffer, 1, "[movr] <%s> <- <%s>\n", Name(destination), Name(source));
  AddMvrLine(buffer, destination, source);
}

int EmitOperation(CodeBuffer& buffer, uint8_t op, uint16_t type, uint8_t a, uint8_t b) {
  // These two have no row in the table, so they must be caught before the lookup; there they would
  // count as an internal error instead of an error in the script.
  if (op == kOpPower || op == kOpComplement) {
    ReportScriptError(kMsgUnsupportedOperator, op == kOpPower ? "^" : "~");
    return 1;
  }
  const OperatorRow* row = FindOperator(op);
  if (!row) {
    RaiseBasicError(1, "arm_v7m", __LINE__);
    return 1;
  }
  // Stands before the type check, so a plus sign is accepted for floating-point types as well.
  if (row->form == Form::kNone) return 0;
  if (type == kTypeFloat || type == kTypeDouble) {
    ReportScriptError(kMsgUnsupportedOperations, TypeName(type));
    return 1;
  }
  // For a unary operator b is not looked at and may be any value.
  if (RegisterTableWidth(a) != 32 || (row->form != Form::kUnary && RegisterTableWidth(b) != 32)) {
    RaiseBasicError(kInternalErrorCode, "arm_v7m", __LINE__);
    return 1;
  }
  AppendComment(buffer, 1, "[%s]\n", row->tag);
  if (row->logged) CodeLog().LogPrint("[%s]\n", row->tag);
  const char* chosen = IsSignedType(type) ? row->signedText : row->unsignedText;
  if (row->form != Form::kUnary) {
    AppendComment(buffer, 1, "[%s %s] %s %s\n", row->tag, TypeName(type), Name(a), Name(b));
  }
  if (row->form != Form::kCompare) {
    AppendInstruction(buffer, "%s", Instruction(row->operands, chosen, Name(a), Name(b)));
    return 0;
  }
  AppendInstruction(buffer, "cmp %s,%s", Name(a), Name(b));
  // r0 may be one of the operands, so it is cleared after the cmp. A plain mov leaves the flags
  // alone; a movs here would destroy the result before "it" reads it.
  AppendInstruction(buffer, "mov r0,#0");
  AppendInstruction(buffer, "it %s", chosen);
  AppendInstruction(buffer, "add%s r0,#1", chosen);
  return 0;
}

int EmitComparison(CodeBuffer& buffer, uint8_t op, uint16_t leftType, uint16_t rightType, uint8_t a, uint8_t b) {
  const bool mixed =
      (leftType == kTypeInteger && rightType == kTypeULong) || (leftType == kTypeULong && rightType == kTypeInteger);
  const OperatorRow* row = FindOperator(op);
  // Operators that are not comparisons also go this way, even for an Integer with a ULong, and
  // work on the one type that NegotiateType gives.
  if (!mixed || !row || row->form != Form::kCompare) {
    return EmitOperation(buffer, op, NegotiateType(rightType, leftType), a, b);
  }
  AppendComment(buffer, 1, "[%s]\n", row->tag);
  AppendComment(buffer, 1, "[%s %s %s] %s %s\n", row->tag, TypeName(leftType), TypeName(rightType), Name(a), Name(b));
  const char* condition = EmitMixedFlags(buffer, op, leftType == kTypeInteger, a, b);
  AppendInstruction(buffer, "mov r0,#0");
  AppendInstruction(buffer, "it %s", condition);
  AppendInstruction(buffer, "add%s r0,#1", condition);
  return 0;
}

int EmitLoadVariable(CodeBuffer& buffer, uint8_t destination, const char* name, int32_t spBias) {
  AppendComment(buffer, 1, "LoadVar %s <- %s\n", Name(destination), name);
  BasicTables& t = GetBasicTables();
  // The first hit counts, so an argument hides a local or global of the same name, and a local
  // hides a global.
  const VarRecord* variable = t.arguments.Find(name);
  if (!variable) variable = t.locals.Find(name);
  if (!variable) variable = t.globals.Find(name);
  if (!variable) {
    RaiseBasicError(kInternalErrorCode, "arm_v7m", __LINE__);
    return 0;
  }
  if (variable->reg != 0) {
    AppendInstruction(buffer, "mov %s,%s", Name(destination), Name(variable->reg));
  } else {
    // With a frame offset of 8 and two registers pushed since (spBias 8), the load reads [sp,#16].
    EmitFrameLoad(buffer, destination, variable->typeId, variable->frameOffset + spBias);
  }
  // 1 means success here, the reverse of EmitOperation and EmitComparison, where 0 does.
  return 1;
}

void EmitFrameLoad(CodeBuffer& buffer, uint8_t reg, uint16_t type, int32_t offset) {
  AppendInstruction(buffer, "%s %s,[sp,#%d]", SizedAccess(type, false), Name(reg), offset);
}

void EmitFrameStore(CodeBuffer& buffer, uint8_t reg, uint16_t type, int32_t offset) {
  AppendInstruction(buffer, "%s %s,[sp,#%d]", SizedAccess(type, true), Name(reg), offset);
}

void EmitNarrowToType(CodeBuffer& buffer, uint8_t reg, uint16_t type) {
  const uint8_t metric = TypeMetric(type);
  if (metric != 8 && metric != 16) return;
  // The upper bits are cleared: 300 (0x12C) in an 8-bit type becomes 0x2C, 44.
  AppendInstruction(buffer, "%s %s,%s", metric == 8 ? "uxtb" : "uxth", Name(reg), Name(reg));
}

void EmitAssignToVariable(CodeBuffer& buffer, const VarRecord& variable, int32_t spBias) {
  AppendComment(buffer, 1, "[let/assign]\n");
  if (variable.reg != 0) {
    // The value is expected in r0, or in r0r1 for a variable held in a pair. Narrowing follows the
    // move and works on the variable's register, so r0 keeps the full value.
    AddMvrLine(buffer, variable.reg, RegisterTableWidth(variable.reg) == 64 ? kR0R1 : kR0);
    EmitNarrowToType(buffer, variable.reg, variable.typeId);
    return;
  }
  AppendComment(buffer, 1, "Store variable %s displacement %d\n", variable.name, variable.frameOffset);
  // No narrowing is needed here, since strb and strh store just the low bits. The comment and the
  // log show the offset without spBias, the instruction with it.
  EmitFrameStore(buffer, kR0, variable.typeId, variable.frameOffset + spBias);
  CodeLog().LogPrint("strm %s offset %d\n", Name(kR0), variable.frameOffset);
}

}  // namespace brio
