// The blocks the analysis phases make, as the block table gives them.
#include <gtest/gtest.h>

#include "commons/text/typ1131.h"
#include "fbdc/CompilerState.h"
#include "fbdc/LibraryBinding.h"
#include "fbdc/driver/CompilerTables.h"
#include "fbdc/netlist/CompilerBlocks.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/targets/Thumb2Intrinsics.h"

namespace {

// Adds one block of each listed kind to a single network and checks the whole record that
// AddCompilerBlock leaves for it. The cases share the network, so a block's index is its row in
// the list, and both reference and identifier follow from that index. The last step forces the
// component count to its capacity to see the next block refused.
TEST(CompilerBlocksTable, EveryKindIsBuiltWhole) {
  // Must come before the case list, which looks up GND's expected code by name, and before the SUM
  // flags are looked up in the loop.
  ASSERT_EQ(Thumb2BuildIntrinsicTable(), 1);
  ASSERT_EQ(InitCompilerTables(), 0);
  struct Case {
    ComponentKind kind;
    BlockShape shape;
    const char* name;
    uint32_t code;
    uint16_t typeWord;
    uint32_t flags;  // a SUM's also has the intrinsic flags of its name
    uint16_t state;
    uint32_t kindCode;  // of the identifier; 0: no identifier
  };
  const Case cases[] = {
      {kKindSum, {kIecInt, 2}, "SUM_2_INT", 0x50004, 16, kFlagSum, kIecInt, 0x80C1},
      {kKindCast, {0, 0, kIecBool, kIecInt}, "CAST", 0x40104, 16, kFlagCast, 0, 0x8101},
      {kKindRead, {kIecInt, 0, 0, 0, 3}, "READ", 0x30001, 4, kFlagRead, kIecInt, 0x8181},
      {kKindWrite, {kIecInt, 0, 0, 0, 3}, "WRITE", 0x20001, 1, kFlagWrite, kIecInt, 0x8141},
      {kKindPower, {}, "PWR", 0x10001, 4, 0, 0, 0x8081},
      {kKindZero, {}, "ZERO", 0x10005, 4, 0, 0, 0x81C1},
      {kKindGround, {0, 0, 0, 0, 0, 40, 72}, "GND", Thumb2GetIntrinsicCode("GND"), 9, 0, 0, 0},
  };
  uint16_t expected = 0;
  for (const Case& c : cases) {
    // Preset to a value no row expects, so an index left unwritten fails the comparison below.
    uint16_t index = 0xFFFF;
    // A nonzero count shows that a new block's firstPlug is taken from the current plug count,
    // while its own plugCount starts at 0.
    GetNetwork().plugCount = 5;
    ASSERT_EQ(AddCompilerBlock(c.kind, c.shape, &index), 0);
    ASSERT_EQ(index, expected);
    const NetComponent& r = CompGetRecord(index);
    EXPECT_EQ(r.symbolName, c.name);
    // The fixed three zeros suit one-digit indices only; a list of more than ten rows needs real
    // padding.
    EXPECT_EQ(r.reference, "COMP_000" + std::to_string(expected));
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.symbolIndex, kRailSymbol);
    EXPECT_EQ(r.intrinsicCode, c.code) << c.name;
    EXPECT_EQ(r.symbolType, c.typeWord) << c.name;
    const uint32_t flags = c.kind == kKindSum ? Thumb2GetIntrinsicFlags(c.name) | c.flags : c.flags;
    EXPECT_EQ(r.flags, flags) << c.name;
    EXPECT_EQ(r.stateWord, c.state) << c.name;
    // The index sits above the low 16 bits: CAST at index 1 gives 0x10018101.
    EXPECT_EQ(r.identifier, c.kindCode ? (uint32_t{index} << 16 | 0x10000000 | c.kindCode) : 0u) << c.name;
    EXPECT_EQ(r.firstPlug, 5);
    EXPECT_EQ(r.plugCount, 0);
    EXPECT_EQ(r.level, 255);
    EXPECT_EQ(r.netBreak, c.shape.netBreak);
    EXPECT_EQ(r.x, c.shape.x);
    EXPECT_EQ(r.y, c.shape.y);
    ++expected;
  }
  EXPECT_EQ(GetNetwork().componentCount, expected);
  // Indices 0 and 1 are the SUM and CAST rows, so reordering the list breaks these checks.
  EXPECT_EQ(CompGetRecord(0).sumInputs, 2);
  EXPECT_EQ(CompGetRecord(1).castSource, kIecBool);
  EXPECT_EQ(CompGetRecord(1).castTarget, kIecInt);
  // A full component table refuses the block with 707.
  GetNetwork().componentCount = kComponentCapacity;
  EXPECT_EQ(AddCompilerBlock(kKindZero, {}, nullptr), 707);
  ReleaseCompilerTables();
}

}  // namespace
