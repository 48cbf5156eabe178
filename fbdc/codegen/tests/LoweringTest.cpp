// The lowering's record makers: the kinds and fields of the records they store, and
// the routines they enter in the external list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/text/typ1131.h"
#include "fbdc/LibraryBinding.h"
#include "fbdc/codegen/Lowering.h"
#include "fbdc/codegen/VarSegments.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "fbdc/targets/Thumb2Intrinsics.h"
#include "fbdc/tests/CodegenFixture.h"

namespace {

// Calls the lowering's makers directly and reads back what they left in two shared places, the
// p-code buffer and the external list of the variable segments. Each maker appends to the buffer,
// so the order of calls is the order in which the helpers see the records. Tests that compare the
// whole list of kinds or the external count rely on starting with both empty. The type width check
// at the end needs neither and runs without the fixture.
class LoweringTest : public CodegenFixture {
 protected:
  static std::vector<uint8_t> Kinds() {
    std::vector<uint8_t> kinds;
    for (int i = 0; i < GetPcodeBuffer().GetCount(); ++i) kinds.push_back(GetPcodeBuffer().GetRecord(i)->kind);
    return kinds;
  }
  // Needs at least one record, since an empty buffer would be asked for index -1. The reference
  // follows the buffer's record, so read it before lowering more.
  static const PcodeRecord& Last() { return *GetPcodeBuffer().GetRecord(GetPcodeBuffer().GetCount() - 1); }
  static const ExternalList& Externals() { return GetVarSegments().GetExternals(); }
};

TEST_F(LoweringTest, CallsByRailMemberAndFlags) {
  const auto rail = static_cast<uint16_t>(kRailSymbol);
  // With the rail symbol the component kind alone picks the supply record. The rail names add
  // nothing to the external list, as the count of 3 below shows.
  LowerCall(rail, kKindGround, "GND", nullptr, 0, 0);
  LowerCall(rail, kKindPower, "PWR", nullptr, 0, 0);
  LowerCall(rail, kKindZero, "ZERO", nullptr, 0, 0);
  LowerCall(1, 0, "ctu", "count", 0, 7);
  // An empty member name still makes a member call, declared as "__ctu"; only a null one, as for
  // "ton", makes a block call.
  LowerCall(1, 0, "ctu", "", 0, 0);
  LowerCall(1, 0, "ton", nullptr, 0, 0);
  LowerCall(1, 0, "ADD", nullptr, kIntrinsicInline, 0x080001);
  EXPECT_EQ(Kinds(), (std::vector<uint8_t>{kPcodeSupplyGround, kPcodeSupplyPower, kPcodeSupplyZero, kPcodeCallMember,
                                           kPcodeCallMember, kPcodeCallBlock, kPcodeInline}));
  const PcodeRecord& member = *GetPcodeBuffer().GetRecord(3);
  EXPECT_EQ(member.blockName, "ctu");
  EXPECT_EQ(member.memberName, "count");
  EXPECT_EQ(member.callValue, 7u);
  EXPECT_EQ(member.number, 1u);
  EXPECT_EQ(Externals().GetCount(), 3) << "__ctu_count, __ctu and __ton; the built-in block is not declared";
  EXPECT_NE(Externals().Find("__ctu_count"), nullptr);
  EXPECT_EQ(Externals().Find("__ADD"), nullptr);
  EXPECT_EQ(GetPcodeBuffer().GetAddress(), 4u + 4 + 4 + 4 + 4 + 8) << "the word sum is cut to 16 bits";
}

TEST_F(LoweringTest, ASumCallIsNamedByItsInputsAndType) {
  NetComponent& sum = CompGetRecord(TakeComponents());
  sum.flags = 0x100;
  sum.intrinsicCode = 0x050004;
  // The name joins the input count and the lower-case type, giving "sum3_int". Flags and intrinsic
  // code are read from the component, so they must be set before this call.
  LowerSumCall(0, kIecInt, 3);
  EXPECT_EQ(Last().kind, kPcodeCallBlock);
  EXPECT_EQ(Last().blockName, "sum3_int");
  EXPECT_EQ(Last().callFlags, 0x100u);
  EXPECT_EQ(Last().callValue, 0x050004u);
  EXPECT_NE(Externals().Find("__sum3_int"), nullptr);
}

// A call record's names never hold a NUL character (the printer writes them without
// looking for one): a symbol name holding one is cut there.
TEST_F(LoweringTest, AClassCallsNamesEndAtASymbolNamesNul) {
  const uint16_t c = TakeComponents();
  // The explicit length 7 keeps the NUL and "Tof" in the string; built from the bare literal it
  // would already end at "Ton".
  CompGetRecord(c).symbolName = std::string("Ton\0Tof", 7);
  LowerClassCall(c, "Q", 0, 0);
  LowerClassCall(c, 0, 0);
  EXPECT_EQ(Kinds(), (std::vector<uint8_t>{kPcodeCallMember, kPcodeCallBlock}));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(GetPcodeBuffer().GetRecord(i)->blockName, "ton") << i;
  EXPECT_EQ(GetPcodeBuffer().GetRecord(0)->memberName, "q");
}

TEST_F(LoweringTest, ThePreviousResultMakesRoomForTheStructurePointers) {
  TakeComponents(4);
  const uint16_t types[] = {0, kTypePlugStructure, kTypeDataStructure, kTypePlugStructure | kTypeDataStructure};
  // The target starts at register 1 and moves up by one for each structure bit set: no bit gives
  // 1, either bit 2, both 3. The source stays register 1.
  const uint8_t targets[] = {1, 2, 2, 3};
  for (uint16_t c = 0; c < 4; ++c) {
    CompGetRecord(c).symbolType = types[c];
    LowerMovePreviousResult(c);
    EXPECT_EQ(Last().kind, kPcodeMove);
    EXPECT_EQ(Last().operand.reg, targets[c]) << c;
    EXPECT_EQ(Last().operand.reg2, 1);
  }
}

TEST_F(LoweringTest, NetBreaksAddressTheirWordInTheNetBreakArea) {
  TakeComponents();
  LowerNetBreakRead(0, 3);
  const PcodeRecord& read = Last();
  EXPECT_EQ(read.kind, kPcodeNetBreakRead);
  // Break 3 lies at offset 8, which fits four-byte words counted from 1: (3 - 1) * 4.
  EXPECT_EQ(read.operand.offset, 8);
  EXPECT_EQ(read.operand.value, 3u);
  EXPECT_EQ(read.operand.mode, kIecDword);
  EXPECT_EQ(read.operand.labelType, kLabelConstant);
  EXPECT_EQ(read.operand.reg, 1);
  EXPECT_EQ(read.poolId, 1) << "the pool word is reserved when the record is measured";
  // Stops the test here if no word was reserved, because entry 0 is dereferenced next.
  ASSERT_EQ(GetPcodeBuffer().GetPoolCount(), 1);
  EXPECT_EQ(GetPcodeBuffer().GetPoolName(*GetPcodeBuffer().GetPoolEntry(0)), "__netbrk__")
      << "the record hands its symbol to the word";
  EXPECT_EQ(GetPcodeBuffer().GetPoolEntry(0)->entryKind, 2);
}

TEST_F(LoweringTest, AValueForTheProcessorStackIsLoadedIntoR4AndPushed) {
  LowerStackLoad(kRegisterStack + 2, kIecWord, 12);
  ASSERT_EQ(Kinds(), (std::vector<uint8_t>{kPcodeLoadIndirect, kPcodePush}));
  EXPECT_EQ(GetPcodeBuffer().GetRecord(0)->operand.reg, Thumb2WorkRegister());
  EXPECT_EQ(GetPcodeBuffer().GetRecord(0)->operand.offset, 12);
  EXPECT_EQ(Last().operand.width, 16);
  EXPECT_EQ(Last().operand.reg, Thumb2WorkRegister());
  // A plain register is loaded directly, so the load is the last record and no push follows it.
  LowerStackLoad(3, kIecDword, 0);
  EXPECT_EQ(Last().kind, kPcodeLoadIndirect);
  EXPECT_EQ(Last().operand.reg, 3);
}

TEST_F(LoweringTest, FrameRecordsCarryTheirNames) {
  DirectAddress address;
  address.second = 5;
  address.bit = 3;
  LowerInlineOperand(2, address);
  // The second address part fills the high hex digit and the bit the low one: 5 * 16 + 3 = 0x53.
  EXPECT_EQ(Last().auxValue, 0x53u);
  LowerStackRelease(8);
  EXPECT_EQ(Last().operand.stackBytes, 8u);
  LowerInitCall("__qzinit");
  EXPECT_EQ(Last().blockName, "__qzinit");
  LowerRoutineEntry(true);
  LowerRoutineExit(true);
  LowerRoutineEntry(false);
  LowerRoutineExit(false);
  LowerGlobal("__x");
  EXPECT_EQ(Last().name, "__x");
  // The argument selects the pair: true gives the plain entry and return, false the entry and exit
  // with loop.
  EXPECT_EQ(Kinds(), (std::vector<uint8_t>{kPcodeDataWord, kPcodeStackClear, kPcodeCallNamed, kPcodeEntry, kPcodeReturn,
                                           kPcodeEntryWithLoop, kPcodeExitWithLoop, kPcodeGlobal}));
}

TEST(IecTypeBits, WidthsOfTheTypes) {
  // A bool takes a whole byte, and kIecTime answers 0, so callers can't count on a nonzero width.
  EXPECT_EQ(IecTypeBits(kIecBool), 8);
  EXPECT_EQ(IecTypeBits(kIecWord), 16);
  EXPECT_EQ(IecTypeBits(kIecDuration32), 32);
  EXPECT_EQ(IecTypeBits(kIecLreal), 64);
  EXPECT_EQ(IecTypeBits(kIecTime), 0);
}

}  // namespace
