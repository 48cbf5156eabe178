// The Thumb-2 printer: the text and size of every record kind, the in-line
// operations, constant loads, the r5 address cache and the direct-address calls;
// what it prints assembles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commons/text/typ1131.h"
#include "fbdc/codegen/IntermediateOperations.h"
#include "fbdc/codegen/Lowering.h"
#include "fbdc/codegen/VarSegments.h"
#include "fbdc/driver/RaiseError.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetlistText.h"
#include "fbdc/targets/Thumb2Casts.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "fbdc/targets/Thumb2DirectAddressCalls.h"
#include "fbdc/targets/Thumb2Intrinsics.h"
#include "fbdc/tests/CodegenFixture.h"
#include "platform/Format.h"
#include "qzlang/MessageCodes.h"
#include "testsupport/ArmTools.h"

namespace {

// Drives the Thumb-2 back end through its shared record buffer: a test lowers operations or places
// records by hand, checks the size each was stored with, and compares the text that Print makes of
// the buffer with literals. Sizes matter as much as text, because addresses and the distance to
// the constant pool are counted from them. The buffer also remembers what r5 holds and which pool
// words exist, so the order of the calls decides what is printed. Several tests end by giving the
// printed text to the assembler, which catches lines that match the literals but are not valid
// code.
class Thumb2PrinterTest : public CodegenFixture {
 protected:
  // A component with one constant "VALUE" of the type.
  uint16_t ValueComponent(uint16_t type, uint32_t word) {
    NetworkTables& t = GetNetwork();
    const uint16_t c = TakeComponents();
    // TakeRecord hands out the record at constantCount without raising the count; that happens
    // below, once the record is filled.
    NetConstant& constant = TakeRecord(t.constants, t.constantsUsed, t.constantCount);
    constant.name = "VALUE";
    constant.type = type;
    // The stored value is tagged as a real or a plain 32-bit word, while constant.type keeps the
    // type asked for. This lets a test give a narrow type more bits than it holds and see them cut
    // or extended.
    constant.value.type = type == kIecReal ? kIecReal : kIecDword;
    std::memcpy(constant.value.bytes, &word, 4);
    // The post-increment matters: the component gets the index of the constant just filled, and
    // then the count moves past it.
    t.components[c].firstConstant = t.constantCount++;
    t.components[c].constantCount = 1;
    return c;
  }
  // The measured size of the last record stored.
  static uint8_t LastSize() {
    // Records keep their start address, so the size of the last one is the buffer's current
    // address minus its own. A missing record counts as 0.
    const PcodeBuffer& out = GetPcodeBuffer();
    const PcodeRecord* last = out.GetRecord(out.GetCount() - 1);
    return last ? static_cast<uint8_t>(out.GetAddress() - last->address) : 0;
  }
  // Two levels mean a word and a bit number; a test passes 1 for an address without a bit.
  static DirectAddress Address(char area, uint16_t word, uint8_t bit, uint8_t levels = 2) {
    DirectAddress address;
    address.area = area;
    address.second = word;
    address.bit = bit;
    address.levels = levels;
    return address;
  }
  static std::string Assembled(const std::string& code) { return ".syntax unified\n.thumb\n.text\n" + code; }
  static void ExpectAssembles(const std::string& text) {
    const qztest::AssemblyResult result = qztest::AssembleThumb(text);
    // GTEST_SKIP returns from this helper and not from the test that called it, so whatever
    // follows the call still runs. Calling the helper last avoids that.
    if (!result.available) GTEST_SKIP() << "arm-none-eabi-as is not available";
    EXPECT_EQ(result.exitCode, 0) << result.messages << text;
    EXPECT_EQ(result.messages, "") << text;
  }
};

// What the last pool of a file begins with.
const std::string kPoolHead =
    "\t#------------------------------------------------------------\n"
    "\t# Immediate data access section\n"
    "\t#------------------------------------------------------------\n"
    "\t#------------------------------------------------------------\n"
    "\t# IL_Flush2ndPartPrefix\n"
    "\t#------------------------------------------------------------\n"
    "\t.align 2\n";

// The size is what the record is stored with, not a measured encoding. It leaves out the "##
// inline" line, which is a comment and is therefore missing from the lines here as well.
struct InlineCase {
  const char* name;
  uint8_t size;
  const char* lines;
};

// Every intrinsic printed in line, with its size and lines.
const InlineCase kInlineCases[] = {
    {"ZERO", 2, "\tmov r0,#0\n"},
    {"SUM_2_BYTE", 8, "\tadd r0,r1\n\tuxtb r0,r0\n"},
    {"SUM_2_WORD", 8, "\tadd r0,r1\n\tuxth r0,r0\n"},
    {"SUM_2_DWORD", 4, "\tadd r0,r1\n"},
    {"MUL", 12, "\tmov r2,r0\n\tmul r0,r2,r1\n\tuxth r0,r0\n"},
    {"ADD", 8, "\tadd r0,r0,r1\n\tuxth r0,r0\n"},
    {"SUB", 8, "\tsub r0,r0,r1\n\tuxth r0,r0\n"},
    {"DIV", 4, "\tudiv r0,r0,r1\n"},
    {"MUL32", 8, "\tmov r2,r0\n\tmul r0,r2,r1\n"},
    {"ADD32", 4, "\tadd r0,r0,r1\n"},
    {"SUB32", 4, "\tsub r0,r0,r1\n"},
    {"DIV32", 4, "\tudiv r0,r0,r1\n"},
    {"ADD_S32", 4, "\tadd r0,r0,r1\n"},
    {"SUB_S32", 4, "\tsub r0,r0,r1\n"},
    {"MUL_S32", 4, "\tsmull r0,r1,r0,r1\n"},
    {"DIV_S32", 4, "\tsdiv r0,r0,r1\n"},
    {"AND", 4, "\tand r0,r0,r1\n"},
    {"OR", 4, "\torr r0,r0,r1\n"},
    {"XOR", 4, "\teor r0,r0,r1\n"},
    {"NOT", 4, "\teor r0,r0,#1\n"},
    {"AND16", 8, "\tand r0,r0,r1\n\tmovt r0,#0\n"},
    {"OR16", 8, "\torr r0,r0,r1\n\tmovt r0,#0\n"},
    {"XOR16", 8, "\teor r0,r0,r1\n\tmovt r0,#0\n"},
    {"CPL16", 16, "\tmov r1,#0\n\tsub r1,#1\n\teor r0,r0,r1\n\tmovt r0,#0\n"},
    {"AND32", 4, "\tand r0,r0,r1\n"},
    {"OR32", 4, "\torr r0,r0,r1\n"},
    {"XOR32", 4, "\teor r0,r0,r1\n"},
    {"CPL32", 12, "\tmov r1,#0\n\tsub r1,#1\n\teor r0,r0,r1\n"},
    {"SHR", 4, "\tmov r0,r0,lsr r1\n"},
    {"SHL", 8, "\tmov r0,r0,lsl r1\n\tmovt r0,#0\n"},
    {"SHR32", 4, "\tmov r0,r0,lsr r1\n"},
    {"SHL32", 4, "\tmov r0,r0,lsl r1\n"},
    {"SEL", 16, "\tcmp r0,#0\n\tite eq\n\tmoveq r0,r1\n\tmovne r0,r2\n"},
    {"BIT", 12, "\tand r1,r1,#15\n\tmov r0,r0,lsr r1\n\tand r0,r0,#1\n"},
    {"BIT32", 12, "\tand r1,r1,#31\n\tmov r0,r0,lsr r1\n\tand r0,r0,#1\n"},
    {"HBYTE", 8, "\tmov r0,r0,lsr#8\n\tand r0,r0,#0xFF\n"},
    {"LBYTE", 4, "\tand r0,r0,#0xFF\n"},
    {"MKWORD", 16, "\tand r0,r0,#0xFF\n\tmov r0,r0,lsl#8\n\tand r1,r1,#0xFF\n\torr r0,r0,r1\n"},
};

// Some sequences are worth following by hand. CPL16 makes a mask from 0 - 1 = 0xFFFFFFFF and flips
// all 32 bits, so 0x1234 becomes 0xFFFFEDCB, and movt then clears the upper half to leave 0xEDCB.
// BIT limits the bit number to 0 to 15 before shifting: for word 8 and bit 19, 19 & 15 = 3, 8 >> 3
// = 1, and the result is 1. In SEL, ite makes the next two moves conditional, one for equal and
// one for not equal.
TEST_F(Thumb2PrinterTest, EveryInlineOperationPrintsItsLinesAndSize) {
  std::string expected;
  std::string code;
  for (const InlineCase& c : kInlineCases) {
    const uint32_t flags = Thumb2GetIntrinsicFlags(c.name);
    ASSERT_NE(flags & kIntrinsicInline, 0u) << c.name;
    // Flags and code come from the table by name, as they would for a real call; the in-line flag
    // checked above is what turns the call into printed lines.
    LowerCall(0, 0, c.name, nullptr, flags, Thumb2GetIntrinsicCode(c.name));
    EXPECT_EQ(LastSize(), c.size) << c.name;
    expected += std::string("\t## inline ") + c.name + "\n" + c.lines;
    // The instruction lines are also gathered without their headings, so that the assembler sees
    // plain code.
    code += c.lines;
  }
  EXPECT_EQ(GetVarSegments().GetExternals().GetCount(), 0) << "in-line operations call no routine";
  EXPECT_EQ(Print(), expected);
  EXPECT_TRUE(internal.empty());
  ExpectAssembles(Assembled(code));
}

TEST_F(Thumb2PrinterTest, AnInlineCodeWordOutsideTheTableRaisesAnInternalError) {
  // MOD has a code but is not flagged in-line in the table. Forcing the flag reaches the printer
  // with a code it has no lines for: the heading is still printed, and the missing operation is
  // reported.
  LowerComponentCall(0, "MOD", kIntrinsicInline, 0x080005);
  EXPECT_EQ(Print(), "\t## inline MOD\n");
  EXPECT_EQ(internal, std::vector<int>{codes::kFbdImpossibleState});
}

struct ConstantCase {
  uint16_t type;
  uint32_t word;
  const char* lines;
};

// The word is split into four bytes, from the lowest up. The first byte that is not zero is loaded
// with mov and the others are added: 0x3F800000 has the bytes 00, 00, 80 and 3F, which takes two
// lines. Zero still needs one mov, or r0 would keep its old value. The type is applied first: INT
// 0xFFFF is sign-extended to 0xFFFFFFFF and takes four lines, while BYTE 0x1FF is cut to 0xFF.
TEST_F(Thumb2PrinterTest, ConstantsLoadOneLinePerNonZeroByteLane) {
  const ConstantCase cases[] = {
      {kIecReal, 0x3F800000, "\tmov r0,#0x800000\n\tadd r0,r0,#0x3f000000\n"},
      {kIecInt, 0xFFFF, "\tmov r0,#0xff\n\tadd r0,r0,#0xff00\n\tadd r0,r0,#0xff0000\n\tadd r0,r0,#0xff000000\n"},
      {kIecDint, 0, "\tmov r0,#0\n"},
      {kIecWord, 0x1234, "\tmov r0,#0x34\n\tadd r0,r0,#0x1200\n"},
      {kIecByte, 0x1FF, "\tmov r0,#0xff\n"},
      {kIecDword, 0x12000056, "\tmov r0,#0x56\n\tadd r0,r0,#0x12000000\n"},
  };
  std::string expected;
  for (const ConstantCase& c : cases) {
    LowerComponentCall(ValueComponent(c.type, c.word), "IDENT", kIntrinsicValue, 0x010006);
    const std::string lines = c.lines;
    EXPECT_EQ(LastSize(), 4 * std::count(lines.begin(), lines.end(), '\n')) << lines;
    expected += lines;
  }
  // Six calls leave one entry, since they all name the same block.
  EXPECT_EQ(GetVarSegments().GetExternals().GetCount(), 1) << "a value component is a block of the library";
  const std::string text = Print();
  EXPECT_EQ(text, expected);
  EXPECT_TRUE(internal.empty());
  ExpectAssembles(Assembled(text));
}

TEST_F(Thumb2PrinterTest, AValueComponentWithoutValueLoadsZero) {
  const uint16_t c = TakeComponents();
  // The component has no constant, so there is nothing to load. A zero is printed in its place,
  // and the error tells it apart from a real zero.
  LowerComponentCall(c, "IDENT", kIntrinsicValue, 0x010006);
  EXPECT_EQ(Print(), "\tmov r0,#0\n");
  EXPECT_EQ(internal, std::vector<int>{codes::kFbdImpossibleState});
}

// Net break n lies at offset (n - 1) * 4, so number 3 is [r5,#8] and number 1 is plain [r5]. A
// size of 8 means that r5 was loaded first, 4 that it was still valid. Switching to the node area
// replaces the address. The two calls drop it because a routine may change r5, and the label drops
// it because control can arrive there from elsewhere. Forgetting r5 does not cost a new pool word:
// later loads use LC0001 again.
TEST_F(Thumb2PrinterTest, R5IsLoadedOncePerAreaUntilACallOrALabel) {
  const uint16_t c = TakeComponents();
  LowerNetBreakWrite(c, 3);
  EXPECT_EQ(LastSize(), 8);
  LowerNetBreakWrite(c, 3);
  EXPECT_EQ(LastSize(), 4);
  LowerNetBreakRead(c, 1);
  LowerStackStore(1, kIecBool, 0);  // another area: r5 reloaded
  LowerStackLoad(2, kIecWord, 6);
  LowerComponentCall(c, "ton", 0, 0);
  LowerNetBreakRead(c, 3);
  Thumb2EmitAssign(Address('M', 4, 0), kIecDword);
  LowerNetBreakRead(c, 2);
  LowerLabel("__forever");
  LowerNetBreakRead(c, 2);
  const std::string text = Print();
  EXPECT_EQ(text,
            "\t# net break write\n\tldr r5,LC0001\n\tstr  r0,[r5,#8]\n"
            "\t# net break write\n\tstr  r0,[r5,#8]\n"
            "\t# net break read\n\tldr  r0,[r5]\n"
            "\tldr r5,LC0002\n\tstrb r0,[r5]\n"
            "\tldrh r1,[r5,#6]\n"
            "\tbl __ton\n"
            "\t# net break read\n\tldr r5,LC0001\n\tldr  r0,[r5,#8]\n"
            "\tbl __assign32\n\t.word 0x00000040\n"
            "\t# net break read\n\tldr r5,LC0001\n\tldr  r0,[r5,#4]\n"
            "\t.thumb_func\n__forever:\n"
            "\t# net break read\n\tldr r5,LC0001\n\tldr  r0,[r5,#4]\n" +
                kPoolHead +
                "LC0001:\t.word __netbrk__\n"
                "LC0002:\t.word __Nodes__\n");
  // The printed text refers to these symbols without defining them, so small stand-alone
  // definitions are appended for the assembler.
  ExpectAssembles(Assembled(text + "__netbrk__: .space 12\n__Nodes__: .space 8\n__ton: bx lr\n__assign32: bx lr\n"));
}

// Register numbers from kRegisterStack up name stack slots, which ldrh cannot load into. The value
// goes to r4 first and is then pushed. Both loads read the same area, so r5 is set once.
TEST_F(Thumb2PrinterTest, AStackValueForTheProcessorStackTravelsThroughR4) {
  LowerStackLoad(kRegisterStack + 1, kIecWord, 4);
  LowerStackLoad(kRegisterStack + 2, kIecTime, 4);  // no width: not pushed
  EXPECT_EQ(Print(), "\tldr r5,LC0001\n\tldrh r4,[r5,#4]\n\tstmfd sp!,{r4}\n\tldrh r4,[r5,#4]\n" + kPoolHead +
                         "LC0001:\t.word __Nodes__\n");
}

struct KindCase {
  uint8_t kind;
  uint8_t size;
  const char* text;
};

// One record layout serves all kinds, and each kind picks the fields it needs. Label id 7 with a
// branch label gives LB0007, reg 2 and reg2 1 give "mov r1,r0", and stackBytes 8 gives "add
// sp,sp,#8". The unassigned kinds 0 and 39 print nothing and have size 0.
TEST_F(Thumb2PrinterTest, EveryKindPrintsItsTextAndSize) {
  const KindCase cases[] = {
      {kPcodeComment, 0, "\t# U1.3 at 50%\n"},
      {kPcodeDirective, 0, "\t.extern __x\n"},
      {kPcodeBranch, 4, "\tb LB0007\n"},
      {kPcodeLabel, 0, "LB0007:\n"},
      {kPcodeSupplyPower, 4, "\tmov r0,#1\n"},
      {kPcodeSupplyGround, 0, ""},
      {kPcodeSupplyZero, 4, "\tmov r0,#0\n"},
      {kPcodeCallMember, 4, "\tbl __ctu_count\n"},
      {kPcodeExtern, 0, "\t.extern __ctu_count\n"},
      {kPcodeRoutine, 0, "\t.thumb_func\n__ctu_count:\n"},
      {kPcodeBranchNamed, 4, "\tb __ctu_count\n"},
      {kPcodeVerbatim, 0, "\t# CONST\n"},
      {kPcodeInstructionText, 0, "\tnop\n"},
      {kPcodeStackClear, 4, "\t# Stack Clearing, 8 bytes\n\tadd sp,sp,#8\n"},
      {kPcodeCode, 0, "\tnop\n"},
      {kPcodeCallNamed, 4, "\tbl ctu\n"},
      {kPcodeCyclePrologue, 8, "\t# House Left\n\tbl __HandleSysTick\n\tbl __input_capture\n"},
      {kPcodeCycleHousekeeping, 16,
       "\t# House Holding\n\tbl __output_refresh\n\tbl __householding\n\tcmp r0,#'R'\n\tbne __exitcycle\n"},
      {kPcodeMove, 4, "\tmov r1,r0\n"},
      {kPcodeEntryWithLoop, 4, "\tstmfd sp!,{lr}\n"},
      {kPcodeExitWithLoop, 8, "__exitcycle:\n\tldmfd sp!,{lr}\n\tmov pc,lr\n"},
      {kPcodeGlobal, 0, "\t.global __ctu_count\n"},
      {kPcodeDataWord, 4, "\t.word 0x00000053\n"},
      {kPcodeEntry, 4, "\tstmfd sp!,{lr}\n"},
      {kPcodeReturn, 8, "\tldmfd sp!,{lr}\n\tmov pc,lr\n"},
      {0, 0, ""},
      {39, 0, ""},
  };
  std::string expected;
  for (const KindCase& c : cases) {
    PcodeRecord record;
    record.kind = c.kind;
    record.labelId = 7;
    record.operand.labelType = kLabelBranch;
    record.operand.stackBytes = 8;
    record.operand.reg = 2;
    record.operand.reg2 = 1;
    record.auxValue = 0x53;
    record.blockName = "ctu";
    record.memberName = "count";
    record.name = "__ctu_count";
    // Kinds that carry their own text need one that suits them. kPcodeInstructionText is given a
    // bare "nop" because the printer adds the tab and the line end; kPcodeCode is given the whole
    // line.
    record.text = c.kind == kPcodeComment           ? "\t# U1.3 at 50%\n"
                  : c.kind == kPcodeDirective       ? "\t.extern __x\n"
                  : c.kind == kPcodeVerbatim        ? "\t# CONST\n"
                  : c.kind == kPcodeInstructionText ? "nop"
                                                    : "\tnop\n";
    // The size is asked for directly first; the record is then stored with that size so that Print
    // can show its text.
    EXPECT_EQ(Thumb2PrintRecord(GetPcodeBuffer(), record, 0), c.size) << int{c.kind};
    GetPcodeBuffer().Add(record, c.size, false);
    // Comments have '.' and '%' replaced, so "U1.3 at 50%" comes out as "U1_3 at 50_".
    expected += c.kind == kPcodeComment ? "\t# U1_3 at 50_\n" : c.text;
  }
  EXPECT_EQ(Print(), expected);
}

// The flags are part of a case because the same kind can differ by them: a data word, or a runtime
// call, forgets r5 with kCallsRoutine and keeps it without.
struct PlacedKindCase {
  uint8_t kind;
  uint32_t flags;
  uint8_t size;
  bool forgetsR5;
};

// A record of a kind whose size its operands never change is placed with that size, its
// reach (its size) counted into the pool distance, and r5 forgotten only by a call.
TEST_F(Thumb2PrinterTest, RecordsOfAFixedSizeCountTheirReachAndForgetR5OnlyWhenTheyCall) {
  const PlacedKindCase cases[] = {
      {kPcodeBranch, 0, 4, false},
      {kPcodeSupplyPower, 0, 4, false},
      {kPcodeSupplyZero, 0, 4, false},
      {kPcodeCallMember, 0, 4, true},
      {kPcodeBranchNamed, 0, 4, false},
      {kPcodeCallNamed, 0, 4, false},
      {kPcodeMove, 0, 4, false},
      {kPcodeDataWord, 0, 4, false},
      {kPcodeDataWord, PcodeRecord::kCallsRoutine, 4, true},
      {kPcodeRuntimeCall, PcodeRecord::kCallsRoutine, 8, true},
      {kPcodeRuntimeCall, 0, 8, false},
  };
  const uint16_t c = TakeComponents();
  PcodeBuffer& out = GetPcodeBuffer();
  for (const PlacedKindCase& k : cases) {
    // This read leaves the net break address in r5. The same read after the record then acts as a
    // probe: 4 bytes mean that the address survived, 8 that it had to be loaded again.
    LowerNetBreakRead(c, 1);
    PcodeRecord& record = out.NewRecord(k.kind);
    record.flags = k.flags;
    record.name = "assign32";
    record.blockName = "ctu";
    // The distance is taken after the first read and before PlaceBuilt, so the difference belongs
    // to the record under test alone.
    const uint32_t distance = out.GetPoolDistance();
    EXPECT_EQ(out.PlaceBuilt(), k.size) << int{k.kind};
    EXPECT_EQ(out.GetPoolDistance() - distance, k.size) << int{k.kind};
    EXPECT_EQ(LastSize(), k.size) << int{k.kind};
    LowerNetBreakRead(c, 1);
    EXPECT_EQ(LastSize(), k.forgetsR5 ? 8 : 4) << int{k.kind} << " " << k.flags;
  }
}

struct CallNamesCase {
  std::string name;
  std::string member;
};

// The names of a routine's call print whole beside the line's fixed pieces, whatever
// their length, in every form of call; a member call whose names hold a NUL character
// ends there, as a line of the record's texts does (a runtime routine's name and a lone
// block name hold none).
TEST_F(Thumb2PrinterTest, CallNamesOfEveryLengthPrintWhole) {
  std::vector<CallNamesCase> cases;
  std::string letters;
  // Lengths from 0 to 40 cover short and long names alike. The member is the reversed name behind
  // an "m", so it differs from the name: for three letters the line is "bl __abc_mcba".
  for (std::size_t n = 0; n <= 40; ++n) {
    cases.push_back({letters, "m" + std::string(letters.rbegin(), letters.rend())});
    letters += static_cast<char>('a' + n % 26);
  }
  // The explicit length keeps the characters behind the NUL; built from the bare literal, the
  // string would stop at "ctu".
  cases.push_back({std::string("ctu\0count_up_to_a_long_name", 28), "q"});
  cases.push_back({"ton", std::string("elapsed\0time", 12)});
  PcodeBuffer& out = GetPcodeBuffer();
  std::string expected;
  for (const CallNamesCase& c : cases) {
    PcodeRecord member;
    member.kind = kPcodeCallMember;
    member.blockName = c.name;
    member.memberName = c.member;
    out.Add(member, 4, false);
    const std::string line = "\tbl __" + c.name + "_" + c.member + "\n";
    // Cutting at the NUL takes the line end away too, so the next line continues on the same one.
    // Without a NUL, find gives npos and substr keeps the whole line.
    expected += line.substr(0, line.find('\0'));
    if (c.name.find('\0') != std::string::npos) continue;
    member.memberName.clear();
    out.Add(member, 4, false);
    expected += "\tbl __" + c.name + "\n";
    // The length is added to the word, so each call has its own operand: a name of three letters
    // gives 1A2B3C03. An operand printed beside the wrong call would show.
    const auto word = static_cast<uint32_t>(0x1A2B3C00u + c.name.size());
    PcodeRecord call;
    call.kind = kPcodeRuntimeCall;
    call.name = c.name;
    call.auxValue = word;
    out.Add(call, 8, false);
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", word);
    expected += "\tbl __" + c.name + "\n\t.word 0x" + digits + "\n";
  }
  EXPECT_EQ(Print(), expected);
}

// Every register's name prints whole in the lines that name registers, whatever its
// length, and a number that names no register prints as nothing.
TEST_F(Thumb2PrinterTest, EveryRegisterPrintsItsName) {
  // The expected name is worked out here from the number, without asking Thumb2RegisterName, so an
  // error there cannot hide itself.
  const auto name = [](int n) {
    if (n >= 1 && n <= 16) return "r" + std::to_string(n - 1);
    if (n >= kRegisterStack && n < kRegisterStack + 16) return "stack#" + std::to_string(n - kRegisterStack);
    return std::string();
  };
  PcodeBuffer& out = GetPcodeBuffer();
  std::string expected;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  // The second register runs backwards, which gives lines with a name on one side and nothing on
  // the other: n = 1 prints "mov r0," since 254 names no register.
  for (int n = 0; n < 256; ++n) {
    PcodeRecord record;
    record.kind = kPcodeMove;
    record.operand.reg = static_cast<uint8_t>(n);
    record.operand.reg2 = static_cast<uint8_t>(255 - n);
    record.operand.width = 32;
    out.Add(record, 4, false);
    record.kind = kPcodePush;
    out.Add(record, 4, false);
    expected += "\tmov " + name(n) + "," + name(255 - n) + "\n\tstmfd sp!,{" + name(n) + "}\n";
  }
  EXPECT_EQ(Print(), expected);
}

// A comment prints up to its first NUL character however it was made: joined to the
// comment before it, placed whole, or handed in marked as holding none; a comment
// without one prints whole, '%' and '.' written as '_'.
TEST_F(Thumb2PrinterTest, ACommentEndsAtItsFirstNulHoweverItWasMade) {
  PcodeBuffer& out = GetPcodeBuffer();
  out.Printf("\t# one\n");
  // Printf puts a real NUL into the text through %c. The cut removes " three" and the line end, so
  // the next comment follows on the same line, but that next comment is not lost although the
  // three are joined.
  out.Printf("\t# two%c three\n", 0);
  out.Printf("\t# four%%\n");
  PcodeRecord marked;
  marked.kind = kPcodeComment;
  // The flag claims that the text holds no NUL, and the text below breaks that claim on purpose.
  // The printer must still stop at "five".
  marked.flags = PcodeRecord::kWholeComment;
  marked.text = std::string("\t# five\0six\n", 12);
  out.Place(marked);
  out.Place(marked);
  marked.text = "\t# seven\n";
  out.Place(marked);
  EXPECT_EQ(Print(), "\t# one\n\t# two\t# four_\n\t# five\t# five\t# seven\n");
}

// Every '%' and '.' of a comment is written as '_' wherever the comment lies: at the
// start or end of one of the buffer's blocks of comment texts, beside comments without
// them, in a later block, or inserted ahead of comments made before it.
TEST_F(Thumb2PrinterTest, EveryCommentIsMadeSafeWhereverItsTextLies) {
  PcodeBuffer& out = GetPcodeBuffer();
  const std::string filler(120, '-');
  std::vector<std::string> expected;
  // The three divisors share no factor, so the marks meet in different combinations and many
  // comments stay without one. For i = 13 the two characters behind the number become "%.", and
  // "13%.---" is expected as "13__---". The other two rules put a mark near the front and just
  // before the line end.
  for (int i = 0; i < 1500; ++i) {  // about three blocks of texts
    std::string text = "\t# " + std::to_string(i) + filler + "\n";
    if (i % 7 == 3) text[4] = '.';
    if (i % 11 == 5) text[text.size() - 2] = '%';
    if (i % 13 == 0) text.replace(5, 2, "%.");
    out.PrintPieces(false, text);
    std::replace(text.begin(), text.end(), '.', '_');
    std::replace(text.begin(), text.end(), '%', '_');
    expected.push_back(text);
    // A code line after each comment keeps neighbouring comments from being joined into one
    // record. It also gives the expected list one entry per record, which the insertion below
    // relies on.
    out.PlaceCodeLine(4, "nop");
    expected.push_back("\tnop\n");
  }
  // Ahead of the last comments, whose texts lie before its own in the same block.
  const int position = out.GetCount() - 20;
  // Insert mode puts new records at the given position instead of the end. It is switched off
  // again afterwards so that later records are appended as usual.
  out.SetInsertMode(true);
  out.SetInsertPosition(position);
  out.PrintPieces(false, "\t# inserted 1.5%\n");
  out.SetInsertMode(false);
  // The record position serves directly as an index here: 1500 rounds of two records make 3000, so
  // the new comment goes in at 2980.
  expected.insert(expected.begin() + position, "\t# inserted 1_5_\n");
  std::string joined;
  for (const std::string& line : expected) joined += line;
  EXPECT_EQ(Print(), joined);
}

// A comment is written unsearched only when every piece of it was said to hold no '%'
// nor '.': one that joins a comment said so, or is joined by it, has its '%' and '.'
// written as '_' all the same, in a row of comments or inserted ahead of them.
TEST_F(Thumb2PrinterTest, ACommentIsWrittenUnsearchedOnlyWhenAllItsPiecesAreSafe) {
  // kSafePieces claims that the text holds neither character, kPieces makes no such claim,
  // kFormatted goes through Printf, and kCode is an instruction that ends a row of joined
  // comments.
  enum class Made { kSafePieces, kPieces, kFormatted, kCode };
  struct Piece {
    Made made;
    const char* text;
  };
  struct Case {
    std::vector<Piece> pieces;
    bool inserted;  // the last piece inserted ahead of the others
    const char* printed;
  };
  const Piece nop{Made::kCode, "nop"};
  const Case cases[] = {
      {{{Made::kSafePieces, "\t# a\n"}, {Made::kPieces, "\t# 1.5%\n"}}, false, "\t# a\n\t# 1_5_\n"},
      {{{Made::kSafePieces, "\t# a\n"}, {Made::kFormatted, "\t# 1.5%\n"}}, false, "\t# a\n\t# 1_5_\n"},
      {{{Made::kPieces, "\t# 1.5\n"}, {Made::kSafePieces, "\t# b\n"}}, false, "\t# 1_5\n\t# b\n"},
      {{{Made::kFormatted, "\t# 1.5\n"}, {Made::kSafePieces, "\t# b\n"}}, false, "\t# 1_5\n\t# b\n"},
      {{{Made::kSafePieces, "\t# a\n"}, {Made::kSafePieces, "\t# b\n"}, {Made::kPieces, "\t# c.d\n"}},
       false,
       "\t# a\n\t# b\n\t# c_d\n"},
      {{{Made::kSafePieces, "\t# a\n"}, {Made::kPieces, "\t# c.d\n"}, {Made::kSafePieces, "\t# e\n"}},
       false,
       "\t# a\n\t# c_d\n\t# e\n"},
      {{{Made::kSafePieces, "\t# a\n"}, nop, {Made::kPieces, "\t# c%d\n"}}, false, "\t# a\n\tnop\n\t# c_d\n"},
      {{{Made::kPieces, "\t# c.d\n"}, nop, {Made::kSafePieces, "\t# e\n"}}, false, "\t# c_d\n\tnop\n\t# e\n"},
      {{{Made::kSafePieces, "\t# a\n"}, {Made::kPieces, "\t# f.g\n"}}, true, "\t# f_g\n\t# a\n"},
      {{{Made::kPieces, "\t# f.g\n"}, {Made::kSafePieces, "\t# h\n"}}, true, "\t# h\n\t# f_g\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    PcodeBuffer& out = GetPcodeBuffer();
    // Each case needs an empty buffer, or its first comment would join the last one of the case
    // before.
    out.Reset();
    for (std::size_t k = 0; k < c.pieces.size(); ++k) {
      if (c.inserted && k + 1 == c.pieces.size()) {
        out.SetInsertMode(true);
        out.SetInsertPosition(0);
      }
      const std::string_view text = c.pieces[k].text;
      switch (c.pieces[k].made) {
        case Made::kSafePieces: out.PrintPieces(true, text); break;
        case Made::kPieces: out.PrintPieces(false, text); break;
        // The text goes in as an argument because it can hold a '%', which Printf would take for a
        // conversion if it were the format itself.
        case Made::kFormatted: out.Printf("%s", c.pieces[k].text); break;
        case Made::kCode: out.PlaceCodeLine(4, text); break;
      }
    }
    out.SetInsertMode(false);
    EXPECT_EQ(Print(), c.printed);
  }
}

// A banner naming a component is written unsearched only when its symbol name, its
// reference and the member it calls hold no '%' nor '.': otherwise they are written
// with '_' for them, as every comment is.
TEST_F(Thumb2PrinterTest, ComponentBannersWriteEveryPercentAndDotOfTheirNamesSafe) {
  struct Case {
    const char* symbol;
    const char* reference;
    const char* member;
  };
  // The rows put one character into one name at a time and end with both characters in all three.
  // A check that leaves out one of the names would fail in the row for that name.
  const Case cases[] = {{"ADD", "A1", "OUT"},  {"ADD", "A.1", "OUT"}, {"ADD", "A%1", "OUT"}, {"AD.D", "A1", "OUT"},
                        {"AD%D", "A1", "OUT"}, {"ADD", "A1", "O.UT"}, {"ADD", "A1", "O%UT"}, {"A.D%D", "A%.1", "O.%"}};
  const auto safe = [](std::string text) {
    std::replace(text.begin(), text.end(), '.', '_');
    std::replace(text.begin(), text.end(), '%', '_');
    return text;
  };
  std::string netlist = NetlistHeader();
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const std::string plug = std::string("(\"") + cases[k].member + "\",BOOL,1)";
    // The netlist is loaded with plain references R0, R1 and so on. The names under test are set
    // on the records after loading; the member name alone travels through the netlist.
    const std::string reference = "R" + std::to_string(k);
    netlist += NetlistBlock("ADD", reference.c_str(), "", static_cast<int>(k + 1), static_cast<int>(10 + 40 * k), 10,
                            {plug.c_str()});
  }
  ASSERT_EQ(Load(netlist + "END\n"), 0);
  for (uint16_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(std::string(c.symbol) + " " + c.reference + " " + c.member);
    CompSetSymbolName(CompGetRecord(k), c.symbol);  // as the editing names a component
    CompSetReference(CompGetRecord(k), c.reference);
    GetPcodeBuffer().Reset();
    IlPower(false, k);
    IlPlaceComponent(false, k, nullptr);
    // This instruction separates the component banner from the member banner, so the latter starts
    // a comment of its own instead of joining the earlier ones.
    GetPcodeBuffer().PlaceCodeLine(4, "nop");
    IlMemberCall(false, k, CompGetRecord(k).firstPlug);
    const std::string symbol = safe(c.symbol);
    const std::string reference = safe(c.reference);
    const std::string& rule = Thumb2SeparatorLine();
    EXPECT_EQ(Print(), rule + "\t# IL : (+) <" + symbol + "> POWER COMPONENT REF=<" + reference + ">\n" + rule + rule +
                           "\t# IL : (C) <" + symbol + "> COMPONENT REF=<" + reference + ">\n" + rule + "\tnop\n" +
                           rule + "\t# IL : (M) <" + symbol + "/" + safe(c.member) + "> MEMBER CALLING REF=<" +
                           reference + ">\n" + rule);
  }
}

TEST_F(Thumb2PrinterTest, KindsTheLoweringNeverMakesAreRefused) {
  // The two kinds give size 0 and one error each, which is why the same code is expected twice.
  for (const uint8_t kind : {kPcodeLoadConstant, kPcodeLoadAnonymous}) {
    PcodeRecord record;
    record.kind = kind;
    EXPECT_EQ(Thumb2PrintRecord(GetPcodeBuffer(), record, 0), 0);
  }
  EXPECT_EQ(internal, (std::vector<int>{codes::kFbdImpossibleState, codes::kFbdImpossibleState}));
}

TEST_F(Thumb2PrinterTest, StructurePointersShareTheirPoolWordsWithinOnePool) {
  ASSERT_EQ(Load(NetlistHeader() + NetlistBlock("TON", "T1", "", 5, 10, 10, {"(\"IN\",BOOL,1)"}) + "END\n"), 0);
  const uint32_t instance = CompGetRecord(0).variableHandle;
  ASSERT_NE(instance, 0u);
  // The first argument is a set of bits: 1 asks for the property pointer, 2 for the data pointer,
  // 3 for both, filling registers from r0 up. That numbering is the reverse of
  // Thumb2SegmentLabelText, where kind 1 is the data pointer. The second call finds its word
  // already in the pool and loads LD0002 again, now into r0.
  LowerStructureReferences(3, instance, 5);
  LowerStructureReferences(2, instance, 5);
  // No structure has this handle, so nothing is loaded and the error is reported.
  LowerStructureReferences(1, 999, 999);
  const std::string text = Print();
  EXPECT_NE(text.find("\tldr r0,LD0001\n\tldr r1,LD0002\n\tldr r0,LD0002\n"), std::string::npos) << text;
  EXPECT_NE(text.find("LD0001:\t.word __prptr_sheet_0002_inst_0005__\nLD0002:\t.word __dtptr_sheet_0002_inst_0005__\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(internal, std::vector<int>{fbdc::kListFull});
}

// Each pool holds a named word between a structure's two pointer words: every word prints
// its own label, whichever its sheet, kind and instance, and whichever pool it lies in.
TEST_F(Thumb2PrinterTest, StructurePointerWordsPrintTheirOwnLabels) {
  ASSERT_EQ(Load(NetlistHeader() + NetlistBlock("TON", "T1", "", 5, 10, 10, {"(\"IN\",BOOL,1)"}) + "END\n"), 0);
  const uint32_t instance = CompGetRecord(0).variableHandle;
  ASSERT_NE(instance, 0u);
  struct Case {
    uint16_t sheet;
    uint16_t number;
    const char* loads;  // of the second structure reference
    const char* words;
  };
  const Case cases[] = {
      {0, 5, "\tldr r0,LD0001\n\tldr r1,LD0003\n",
       "\tb LX0004\nLD0001:\t.word __prptr_sheet_0000_inst_0005__\nLC0002:\t.word __netbrk__\n"
       "LD0003:\t.word __dtptr_sheet_0000_inst_0005__\nLX0004:\n"},
      {3, 65535, "\tldr r0,LD0005\n\tldr r1,LD0007\n",
       "\tb LX0008\nLD0005:\t.word __prptr_sheet_0003_inst_65535__\nLC0006:\t.word __netbrk__\n"
       "LD0007:\t.word __dtptr_sheet_0003_inst_65535__\nLX0008:\n"},
      {9999, 10000, "\tldr r0,LD0009\n\tldr r1,LD0011\n",
       "\tb LX0012\nLD0009:\t.word __prptr_sheet_9999_inst_10000__\nLC0010:\t.word __netbrk__\n"
       "LD0011:\t.word __dtptr_sheet_9999_inst_10000__\nLX0012:\n"},
  };
  for (const Case& c : cases) {
    // The label takes its sheet from the compiler state, not from an argument, so it has to be set
    // before the references are lowered.
    GetCompilerState().sheetNumber = c.sheet;
    // The order builds the pool layout: the property word comes first, then the net break word,
    // then the data word. In the first case the third call uses LD0001 again and adds LD0003, with
    // LC0002 lying between them.
    LowerStructureReferences(1, instance, c.number);
    LowerNetBreakWrite(0, 1);
    LowerStructureReferences(3, instance, c.number);
    // Flushing ends the pool, so the next case cannot share its words. The branch printed ahead of
    // the pool uses the same running number: after words 1 to 3 the jump label is LX0004, and the
    // next pool starts at 5.
    GetPcodeBuffer().FlushPool(true);
  }
  const std::string text = Print();
  for (const Case& c : cases) {
    EXPECT_NE(text.find(c.loads), std::string::npos) << c.loads << text;
    EXPECT_NE(text.find(c.words), std::string::npos) << c.words << text;
  }
  ExpectAssembles(Assembled(text + "__netbrk__: .space 4\n" + [&cases] {
    std::string labels;
    for (const Case& c : cases) {
      // Kinds 1 and 2 together define both pointers of a case, so the symbols in the pool words
      // exist when the text is assembled.
      labels += std::string(Thumb2SegmentLabelText(1, c.sheet, c.number)) + ": .word 0\n";
      labels += std::string(Thumb2SegmentLabelText(2, c.sheet, c.number)) + ": .word 0\n";
    }
    return labels;
  }()));
}

// A successful call has size 8, four for bl and four for the operand word, and the operand is word
// * 16 + bit: Q 2.5 gives 0x25. The three refused calls return 0 and print nothing, yet they
// differ: an unknown block name stays silent, a coil address without a bit gives message 805, and
// a contact address without one raises an internal error.
TEST_F(Thumb2PrinterTest, DirectAddressCallsCarryTheirResourceOperand) {
  const uint16_t c = TakeComponents();
  EXPECT_EQ(__iltgt_MemoryIOWrite(c, "OUTPUT_S", Address('Q', 2, 5)), 8);
  EXPECT_EQ(LastSize(), 8);
  EXPECT_EQ(__iltgt_MemoryIORead(c, "NCINPUT", Address('I', 0, 3)), 8);
  EXPECT_EQ(__iltgt_MemoryIORead(c, "INPUT", Address('M', 40000, 0)), 8);
  EXPECT_EQ(Thumb2EmitReadVariable(Address('M', 7, 0, 1), kIecReal), 8);
  EXPECT_EQ(__iltgt_MemoryIORead(c, "SOMETHING", Address('I', 0, 3)), 0);
  EXPECT_EQ(__iltgt_MemoryIOWrite(c, "OUTPUT", Address('M', 7, 0, 1)), 0);  // no bit number: 805
  EXPECT_EQ(__iltgt_MemoryIORead(c, "INPUT", Address('M', 7, 0, 1)), 0);    // 6200
  EXPECT_EQ(Print(),
            "\tbl __output_s\n\t.word 0x00000025\n"
            "\tbl __input_nc\n\t.word 0x00000003\n"
            "\tbl __input_no\n\t.word 0xFFF9C400\n"
            "\tbl __freadvar\n\t.word 0x00000070\n");
  // Each routine called must also be listed as external, in addition to its call line.
  const ExternalList& externals = GetVarSegments().GetExternals();
  for (const char* label : {"__output_s", "__input_nc", "__input_no", "__freadvar"})
    EXPECT_NE(externals.Find(label), nullptr) << label;
  EXPECT_EQ(MessageCodes(), std::vector<uint16_t>{805});
  EXPECT_EQ(internal, std::vector<int>{codes::kFbdImpossibleState});
}

TEST_F(Thumb2PrinterTest, OnlyAWholeBlockNameFindsItsContactOrCoil) {
  const uint16_t c = TakeComponents();
  // The last two of each begin and end as a block's name does (their first and last four
  // bytes agree), at another length.
  for (const char* block : {"", "I", "INP", "INPUTS", "input", "NCINPUT_", "RELAY", "INPUNPUT", "NCINNPUT"})
    EXPECT_EQ(__iltgt_MemoryIORead(c, block, Address('I', 0, 3)), 0) << block;
  for (const char* block : {"", "O", "OUT", "OUTPUT_", "OUTPUT_SR", "relay", "INPUT", "RELAELAY", "EOUTTPUT"})
    EXPECT_EQ(__iltgt_MemoryIOWrite(c, block, Address('Q', 1, 2)), 0) << block;
  // No record, no message: a name that is not a contact or coil is left for the caller to handle.
  // The valid OUTPUT_R afterwards shows that the lookup itself still works.
  EXPECT_EQ(GetPcodeBuffer().GetCount(), 0);
  EXPECT_EQ(MessageCodes(), std::vector<uint16_t>{});
  EXPECT_EQ(__iltgt_MemoryIOWrite(c, "OUTPUT_R", Address('Q', 1, 2)), 8);
  EXPECT_EQ(Print(), "\tbl __output_r\n\t.word 0x00000012\n");
}

TEST_F(Thumb2PrinterTest, EdgeContactsAndCoilsOnDirectAddressesAreRefused) {
  NetComponent& component = CompGetRecord(TakeComponents());
  component.x = 40;
  component.y = 80;
  for (const char* block : {"INPUT_P", "INP_P", "INPUT_N", "INP_N"})
    EXPECT_EQ(__iltgt_MemoryIORead(0, block, Address('I', 0, 3)), 0) << block;
  for (const char* block : {"OUT_P", "OUT_N"}) EXPECT_EQ(__iltgt_MemoryIOWrite(0, block, Address('Q', 1, 2)), 0);
  EXPECT_EQ(GetPcodeBuffer().GetCount(), 0);
  const CompilerMessageItem* first = CompilerMessageGetFirst();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(std::string(first->text.GetSafeString()).find("INPUT_P component configured with an illegal identificator"),
            std::string::npos)
      << first->text.GetSafeString();
  // Four contacts and two coils make six refusals, with one message each.
  EXPECT_EQ(MessageCodes(), std::vector<uint16_t>(6, 752));
}

TEST_F(Thumb2PrinterTest, AnAssignmentOfAnotherTypeRaisesAnInternalError) {
  // The refusal does not show in the result, which is 8 as for a printed call. It shows in the
  // empty text and the internal error.
  EXPECT_EQ(Thumb2EmitAssign(Address('M', 1, 0), kIecInt), 8);
  EXPECT_EQ(Print(), "");
  EXPECT_EQ(internal, std::vector<int>{codes::kFbdImpossibleState});
}

}  // namespace

namespace {

// A sheet of 5,000 records: loads of many pool words among long runs of lines whose
// table size is 0 (casts cleared with bic, comments) or below their encoding.
TEST_F(Thumb2PrinterTest, ALongSheetKeepsEveryPoolWordWithinReach) {
  TakeComponents();
  int records = 0;
  // A round makes 40 + 450 + 200 + 100 + 1 = 791 records, so the loop passes 5000 in its seventh
  // round.
  for (int round = 0; records < 5000; ++round) {
    for (int k = 0; k < 40; ++k, ++records) {
      PcodeRecord load;
      load.kind = kPcodeLoadNamed;
      load.operand.labelType = kLabelData;
      // Round and index make each name unique, so no load can share a pool word with another: each
      // round needs 40 new ones.
      load.name = platform::Format("__sym_%d_%d__", round, k);
      load.operand.reg = 1;
      GetPcodeBuffer().Place(load);
    }
    // These casts, and the runs below, put long stretches of text between a load and its pool word
    // while their stored sizes add up to little. If the pool distance were counted from those
    // sizes, the pool would be written too late.
    for (int k = 0; k < 150; ++k, records += 3) IL_Cast(kIecDword, kIecByte);
    for (int k = 0; k < 200; ++k, ++records) GetPcodeBuffer().Printf("\t# comment %d\n", k);
    for (int k = 0; k < 100; ++k, ++records) LowerCall(0, 0, "ZERO", nullptr, kIntrinsicInline, 0x010005);
    LowerNetBreakWrite(0, 1);
    ++records;
  }
  std::string text = Print();
  const std::size_t flushes = [&text] {
    std::size_t n = 0;
    for (std::size_t at = text.find("IL_Flush2ndPartPrefix"); at != std::string::npos;
         at = text.find("IL_Flush2ndPartPrefix", at + 1))
      ++n;
    return n;
  }();
  // The pool heading appears once per pool, so more than five of them prove that pools were
  // written in the middle of the sheet and not just at its end.
  EXPECT_GT(flushes, 5u);
  // This is the real check on reach: the assembler rejects a load whose pool word lies too far
  // away.
  ExpectAssembles(Assembled(text + "__netbrk__: .space 4\n"));
}

// The reach of a text: instructions and data words 4, ".byte" one per item, an
// ".align" 2; comments, other directives and labels nothing. A label is a first word
// ended by a colon before any blank, comma or bracket.
TEST(Thumb2TextReach, CountsWhatTheAssemblerCanMakeOfEachLine) {
  // The rows with colons separate labels from operands: "a:b:" is two labels in front of one
  // instruction, while in "ldr r0,x:y" the first word ends at a blank, so the colon is no label
  // end. The .align row adds up to 2 + 3 + 0 = 5. Two rows have no final line end, and their last
  // line still counts.
  const struct {
    const char* text;
    uint16_t reach;
  } cases[] = {
      {"", 0},
      {" \t\n\n", 0},
      {"\t# a comment: with a colon\n", 0},
      {"\tbl __output\n\t.word 0x000001A0\n", 8},
      {"LA0001:\t.word a\n", 4},
      {"__exitcycle:\n", 0},
      {"a:b:\tmov r0,#1", 4},
      {"\tldr r0,x:y\n", 4},
      {"\tldr r0,[r5]:x\n", 4},
      {"\t.align 2\n\t.byte 1,2,3\n\t.extern __x\n", 5},
      {"\t.thumb_func\nroutine:\n\tstmfd sp!,{lr}", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(Thumb2TextReach(c.text), c.reach) << c.text;
}

}  // namespace
