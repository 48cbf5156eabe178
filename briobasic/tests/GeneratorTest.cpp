// The ARMv7-M generator: golden lines, refused forms, and whole files that the GNU
// assembler takes without a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "briobasic/sources/RegisterSet.h"
#include "briobasic/sources/target/AsmOutput.h"
#include "briobasic/sources/target/CommentLines.h"
#include "briobasic/sources/target/LineBuilders.h"
#include "briobasic/sources/target/OperationEmitters.h"
#include "briobasic/tests/BriobasicFixture.h"
#include "testsupport/ArmTools.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace brio {
namespace {

// Checks the assembler text that the line builders and emitters append to a CodeBuffer, and the
// reports and return codes for forms they refuse. Most tests fill a buffer of their own and
// compare Code(), which leaves comment lines out. The last test fills the shared AsmOutput()
// buffer instead, writes it to a file and hands the text to the assembler. SetUp resets that
// shared buffer after the base fixture is ready, so that no test sees another's lines.
class GeneratorTest : public BriobasicFixture {
 protected:
  void SetUp() override {
    BriobasicFixture::SetUp();
    AsmOutput().Reset();
  }
};

// The code of a buffer without its comment lines.
std::string Code(const CodeBuffer& buffer) {
  std::string text;
  for (const CodeLine& line : buffer.GetLines()) {
    const std::string part = CodeLineText(line);
    // rfind with position 0 can match only at the start, so this drops lines that begin with a tab
    // and a hash. A breakpoint label with a trailing comment begins with its name and stays.
    if (part.rfind("\t#", 0) != 0) text += part;
  }
  return text;
}

// Builds a non-floating constant. An unsigned value above 0x7FFFFFFF has to be cast to int32_t by
// the caller, which keeps its bit pattern.
TypedValue Value(uint16_t type, int32_t v) { return TypedValue{type, v, 0.0}; }

// A constant is loaded in halves: 0x12345 gives movw with 0x2345, then movt with 0x0001. The movt
// is dropped when the upper half is zero, as for 0x1234, but a zero lower half is still written
// when the upper one is not, as for 0x80000000. A Word is cut to 16 bits first, so 0x12345 loads
// 0x2345 alone.
TEST_F(GeneratorTest, ConstantLoads) {
  struct Case {
    uint8_t reg;
    TypedValue value;
    const char* text;
  } cases[] = {
      {kR2, Value(kTypeInteger, 0x12345), "\tmovw r2,#0x2345\n\tmovt r2,#0x0001\n"},
      {kR2, Value(kTypeInteger, 0x1234), "\tmovw r2,#0x1234\n"},
      {kR2, Value(kTypeInteger, 0), "\tmov r2,#0\n"},
      {kR0, Value(kTypeInteger, -1), "\tmovw r0,#0xFFFF\n\tmovt r0,#0xFFFF\n"},
      {kR4, Value(kTypeULong, static_cast<int32_t>(0x80000000u)), "\tmovw r4,#0x0000\n\tmovt r4,#0x8000\n"},
      {kR4, Value(kTypeWord, 0x12345), "\tmovw r4,#0x2345\n"},
      {kR0R1, TypedValue{kTypeDouble, 0, 0.0}, "\tmov r0,#0\n\tmov r1,#0\n"},
  };
  for (const Case& c : cases) {
    CodeBuffer buffer;
    EmitLoadImmediate(buffer, c.reg, c.value);
    EXPECT_EQ(Code(buffer), c.text) << c.value.integer;
    // Code() hides the comment that introduces the load, so it is checked on the raw buffer, where
    // it must be the first line.
    EXPECT_EQ(buffer.GetLines()[0].text.rfind("\t# [ldim] ", 0), 0u);
  }
}

TEST_F(GeneratorTest, LabelsAndBreakpoints) {
  CodeBuffer buffer;
  for (int i = 0; i < 4; ++i) NewNumberedLabel(buffer);
  // Each call appends a label line and returns its number, so after four calls the fifth gives 5.
  // Numbers are padded to five digits and grow wider beyond that, as 123456 shows.
  EXPECT_EQ(NewNumberedLabel(buffer), 5);
  EXPECT_EQ(CodeLineText(buffer.GetLines().back()), "L00005:\n");
  EXPECT_EQ(LabelText(123456), "L123456");
  CodeBuffer more;
  AddLabelLine(more, "Blink", true, true);
  AddBranchFalseLine(more, 7);
  AddBreakpointLine(more, 12, kPointFni, 0);
  // Kind 9 has no suffix of its own: the label ends in NULL, while the comment keeps the number as
  // KOF=9.
  AddBreakpointLine(more, 3, 9, 2);
  EXPECT_EQ(Code(more),
            "\t.thumb_func\nBlink:\n\tcmp r0,#0\n\tbeq L00007\nBRKP_000012_FNI: # $-BRKP(12,KOF=1,CBI=0)\n"
            "BRKP_000003_NULL: # $-BRKP(3,KOF=9,CBI=2)\n");
  EXPECT_EQ(more.GetLines()[0].kind, LINE_PUBLIC);
}

// The operand type picks the instruction: Integer takes the signed forms (sdiv, lt, ge), while
// Byte, Word, UWord and Boolean take the unsigned ones (udiv, lo, ls, hi). Equality does not
// depend on sign. A comparison leaves 0 or 1 in the first register. Multiplication writes a 64-bit
// product over both registers, so the second operand is lost: 0x10000 times 0x10000 leaves 0 in r0
// and 1 in r1.
TEST_F(GeneratorTest, OperatorsPerType) {
  struct Case {
    uint8_t op;
    uint16_t type;
    const char* code;
  } cases[] = {
      {kOpAdd, kTypeULong, "\tadd r0,r1\n"},
      {kOpSubtract, kTypeInteger, "\tsub r0,r0,r1\n"},
      {kOpMultiply, kTypeInteger, "\tsmull r0,r1,r0,r1\n"},
      {kOpMultiply, kTypeULong, "\tumull r0,r1,r0,r1\n"},
      {kOpDivide, kTypeInteger, "\tsdiv r0,r0,r1\n"},
      {kOpDivide, kTypeWord, "\tudiv r0,r0,r1\n"},
      {kOpLess, kTypeInteger, "\tcmp r0,r1\n\tmov r0,#0\n\tit lt\n\taddlt r0,#1\n"},
      {kOpLess, kTypeByte, "\tcmp r0,r1\n\tmov r0,#0\n\tit lo\n\taddlo r0,#1\n"},
      {kOpLessEqual, kTypeUWord, "\tcmp r0,r1\n\tmov r0,#0\n\tit ls\n\taddls r0,#1\n"},
      {kOpGreater, kTypeBoolean, "\tcmp r0,r1\n\tmov r0,#0\n\tit hi\n\taddhi r0,#1\n"},
      {kOpGreaterEqual, kTypeInteger, "\tcmp r0,r1\n\tmov r0,#0\n\tit ge\n\taddge r0,#1\n"},
      {kOpEqual, kTypeULong, "\tcmp r0,r1\n\tmov r0,#0\n\tit eq\n\taddeq r0,#1\n"},
      {kOpNotEqual, kTypeInteger, "\tcmp r0,r1\n\tmov r0,#0\n\tit ne\n\taddne r0,#1\n"},
      {kOpNot, kTypeInteger, "\tmvn r0,r0\n"},
      {kOpNegate, kTypeInteger, "\trsb r0,r0,#0\n"},
      {kOpPlus, kTypeInteger, ""},
  };
  for (const Case& c : cases) {
    CodeBuffer buffer;
    EXPECT_EQ(EmitOperation(buffer, c.op, c.type, kR0, kR1), 0);
    EXPECT_EQ(Code(buffer), c.code) << int(c.op) << " " << c.type;
  }
  EXPECT_TRUE(RecordedReports().empty());
}

// A refused form returns 1, emits no code and makes exactly one report. Mixing a single register
// with a pair is refused even for an Integer addition.
TEST_F(GeneratorTest, RefusedForms) {
  struct Case {
    uint8_t op;
    uint16_t type;
    uint8_t b;
    const char* report;
  } cases[] = {
      {kOpPower, kTypeInteger, kR1, "the operator ^ is not supported"},
      {kOpComplement, kTypeInteger, kR1, "the operator ~ is not supported"},
      {kOpAdd, kTypeFloat, kR1, "Float operations are not supported"},
      {kOpLess, kTypeDouble, kR1, "Double operations are not supported"},
      {kOpAdd, kTypeInteger, kR2R3, "RaiseError <arm_v7m> <"},
      {99, kTypeInteger, kR1, "RaiseError <arm_v7m> <"},
  };
  for (const Case& c : cases) {
    ClearRecordedReports();
    CodeBuffer buffer;
    EXPECT_EQ(EmitOperation(buffer, c.op, c.type, kR0, c.b), 1);
    EXPECT_EQ(Code(buffer), "");
    ASSERT_EQ(RecordedReports().size(), 1u);
    EXPECT_EQ(RecordedReports()[0].rfind(c.report, 0), 0u) << RecordedReports()[0];
  }
  // Clearing the recorded reports does not reset the error count, so the six cases add up here.
  EXPECT_EQ(CompilerGetErrorCount(), 6);
}

// A variable with a register is moved, one without is reached through sp at its offset. The width
// follows the type: w, a Word at offset 4, uses ldrh and strh, and b, a Byte at 8, uses ldrb.
// Assignments take the value from r0.
TEST_F(GeneratorTest, VariablesInRegistersAndInTheFrame) {
  BasicTables& t = GetBasicTables();
  *t.arguments.Insert("n") = VarRecord{kVarArgument, 0, 0, "n", kTypeInteger, kR1};
  *t.locals.Insert("w") = VarRecord{kVarDim, 0, 4, "w", kTypeWord, 0};
  *t.locals.Insert("b") = VarRecord{kVarDim, 0, 8, "b", kTypeByte, 0};
  *t.locals.Insert("i") = VarRecord{kVarDim, 0, 0, "i", kTypeInteger, kR4};
  CodeBuffer buffer;
  EXPECT_EQ(EmitLoadVariable(buffer, kR2, "n"), 1);
  EXPECT_EQ(EmitLoadVariable(buffer, kR2, "w"), 1);
  EXPECT_EQ(EmitLoadVariable(buffer, kR3, "b"), 1);
  EmitAssignToVariable(buffer, *t.locals.Find("w"));
  EmitAssignToVariable(buffer, *t.locals.Find("i"));
  EXPECT_EQ(Code(buffer), "\tmov r2,r1\n\tldrh r2,[sp,#4]\n\tldrb r3,[sp,#8]\n\tstrh r0,[sp,#4]\n\tmov r4,r0\n");
  // An unknown name returns 0 where the loads above return 1. The code was compared before this
  // call, so only the return value is checked.
  EXPECT_EQ(EmitLoadVariable(buffer, kR2, "missing"), 0);
}

// Every line the generator writes assembles.
TEST_F(GeneratorTest, WholeFileAssembles) {
  // WriteAsmFile takes no buffer, so the lines must go into the shared one.
  CodeBuffer& out = AsmOutput();
  AddLabelLine(out, "Harness", true, true);
  AddEnterLine(out, 16, "Harness");
  AddPushVarsLine(out, "r4,r5");
  AddArgCopyLine(out);
  EmitLoadImmediate(out, kR0, Value(kTypeInteger, -123456));
  EmitLoadImmediate(out, kR1, Value(kTypeULong, 7));
  EmitLoadImmediate(out, kR2R3, TypedValue{kTypeDouble, 0, 0.0});
  for (uint8_t op :
       std::initializer_list<uint8_t>{kOpAdd, kOpSubtract, kOpMultiply, kOpDivide, kOpLess, kOpLessEqual, kOpGreater,
                                      kOpGreaterEqual, kOpEqual, kOpNotEqual, kOpNot, kOpNegate}) {
    EmitOperation(out, op, kTypeInteger, kR0, kR1);
    EmitOperation(out, op, kTypeULong, kR4, kR5);
  }
  EmitMoveRegister(out, kR4, kR0);
  EmitMoveRegister(out, kR2R3, kR0R1);
  // This also places the label line, so both branches below have a target defined in the file. The
  // call further down names Harness itself for the same reason.
  const int32_t exit = NewNumberedLabel(out);
  AddBranchLine(out, exit);
  AddBranchFalseLine(out, exit);
  AddBreakpointLine(out, 12, kPointFni, 0);
  AddCallLine(out, "Harness");
  AppendSeparator(out);
  AppendPlainComment(out, "100%% plain\n");
  AppendLineComment(out, 1, 7, "at %s\n", "x");
  // The closing lines repeat the register list and the frame size of the opening ones, in reverse
  // order.
  AddPopVarsLine(out, "r4,r5");
  AddLeaveLine(out, 16, "Harness");
  qztest::TempFile file("gen.asm");
  ASSERT_TRUE(WriteAsmFile(file.path()));
  // Writing the file also empties the shared buffer.
  EXPECT_TRUE(AsmOutput().IsEmpty());
  const std::string text = qztest::ReadWholeFile(file.path());
  EXPECT_NE(text.find("\t.file \"gen.asm\"\n\t.align 2\n\t.code 16\n\t.arch armv7-m \n"), std::string::npos);
  // Harness is listed here because its label line was added as public.
  EXPECT_NE(text.find("\t# Public(s)\n\t.global Harness\n\t# Breakpoint(s)\n"), std::string::npos);
  EXPECT_NE(text.find("\tstmfd sp!,{lr}\n\t# (PVIR)"), std::string::npos);
  const qztest::AssemblyResult result = qztest::AssembleThumb(text);
  // Without an assembler the test is skipped only at this point, after the text checks have run.
  if (!result.available) GTEST_SKIP() << "no assembler";
  EXPECT_EQ(result.exitCode, 0) << result.messages;
  // The exit code can be 0 despite warnings, so the messages must be empty too.
  EXPECT_EQ(result.messages, "");
}

}  // namespace
}  // namespace brio
