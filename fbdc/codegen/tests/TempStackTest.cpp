// The temporary values of a tree and the compiler-made blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/text/typ1131.h"
#include "fbdc/CompilerState.h"
#include "fbdc/codegen/TempStack.h"
#include "fbdc/driver/CompilerTables.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "msgcenter/msgcenter.h"
#include "platform/Format.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// One list shared by both recorders, which get no context argument to carry it. It outlives each
// test, so SetUp empties it before the recorders are installed.
std::vector<std::string>& Emitted() {
  static std::vector<std::string> emitted;
  return emitted;
}

// Stands in for the code emission of a push: the call is kept as text, so a test can compare
// order, type number, offset and slot in one go.
void RecordStore(uint16_t type, uint16_t offset, uint8_t slot) {
  Emitted().push_back(platform::Format("store %d at %d from %d", type, offset, slot));
}

void RecordRelease(uint16_t bytes) { Emitted().push_back(platform::Format("release %d", bytes)); }

// Two components, ADD (0) and MUL (1), and three plugs whose argument slots are 1, 129 and 130.
// Slot 1 acts as a register, the other two as stack slots, so a test picks the kind of storage by
// the plug it pushes.
class TempStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitCompilerTables(), 0);
    CompilerMessageClear();
    Emitted().clear();
    SetTempStackEmitters(RecordStore, RecordRelease);
    NetComponent pattern;
    for (const char* name : {"ADD", "MUL"}) ASSERT_EQ(NetAddComponent(name, "R", pattern, true, nullptr, 0, 0), 0);
    for (uint8_t slot : {1, 129, 130}) {
      uint16_t plug = 0;
      ASSERT_EQ(NetAddPlug({0, 1, "IN", 0, kIecInt, 'O', 0, 0}, nullptr, &plug), 0);
      PlugGetRecord(plug).argumentSlot = slot;
    }
  }
  void TearDown() override {
    // The emitters are global: taken out here, they are not called by a later test that did not
    // ask for them.
    SetTempStackEmitters(nullptr, nullptr);
    ReleaseCompilerTables();
  }
};

// Offsets add up by type size: DINT at 0 (4 bytes), INT at 4 (2), REAL at 6 (4), which makes 10.
// Releasing owner 1 takes off its two top values, 2 + 4 = 6. The high water stays at 10 when the
// depth falls.
TEST_F(TempStackTest, AnOwnersValuesAreReleasedFromTheTop) {
  ASSERT_EQ(TempStackPush(0, 0, kIecDint), 0);
  ASSERT_EQ(TempStackPush(1, 1, kIecInt), 0);
  ASSERT_EQ(TempStackPush(1, 2, kIecReal), 0);
  EXPECT_EQ(GetTempStackDepth(), 3);
  EXPECT_EQ(GetTempStackOffset(), 10);
  EXPECT_EQ(TempStackRelease(1), 6);  // both in stack slots
  EXPECT_EQ(GetTempStackDepth(), 1);
  EXPECT_EQ(GetTempStackOffset(), 4);
  EXPECT_EQ(GetTempStackHighWater(), 10);
  // The value in slot 1 counted 4 bytes of offset, yet its release returns 0 and emits nothing, so
  // the list below ends with the one "release 6".
  EXPECT_EQ(TempStackRelease(0), 0);  // a register value: nothing to adjust
  EXPECT_EQ(GetTempStackHighWater(), 10);
  EXPECT_EQ(Emitted(), (std::vector<std::string>{"store 6 at 0 from 1", "store 4 at 4 from 129",
                                                 "store 13 at 6 from 130", "release 6"}));
}

// 1023 values of 4 bytes fill 4092. One more would reach 4096 and is refused with 707, both
// returned and posted as a message, and the depth stays as it was.
TEST_F(TempStackTest, TheAreaStaysWithinReach) {
  for (int i = 0; i < 1023; ++i) ASSERT_EQ(TempStackPush(0, 0, kIecDint), 0) << i;
  EXPECT_EQ(GetTempStackOffset(), 4092);  // past 255: 16-bit offsets
  EXPECT_EQ(TempStackPush(0, 0, kIecDint), 707);
  EXPECT_EQ(GetTempStackDepth(), 1023);
  ASSERT_EQ(CompilerMessageCheck(), 1);
  EXPECT_EQ(CompilerMessageGetFirst()->code, 707);
}

TEST_F(TempStackTest, PushesAreCommentedInThePcodeListing) {
  qztest::TempFile netlist("sheet.net");
  CompilerState& state = GetCompilerState();
  state.traceFlags = kTraceFiles;
  state.netlistPath = netlist.path();
  state.listingDir = netlist.folder();
  ASSERT_EQ(trace::OpenTraceFiles(), 0);
  ASSERT_EQ(TempStackPush(1, 1, kIecInt), 0);
  // Closed before the listing is read back, so that its text is complete on disk. Slot 129 shows
  // there as stack#1.
  trace::CloseTraceFiles();
  state.traceFlags = 0;
  const std::string separator = "\t#------------------------------------------------------------\n";
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "pcode.txt"),
            separator +
                "\t# Storing 2 bytes for temporary value, stack index=0, stack offset=0 Register=<stack#1>\n"
                "\t# Operation is associated to pin IN of component MUL type INT with ref R\n"
                "\t# Ref number is STKP_1\n" +
                separator);
}

// The number goes into the bits from 16 up (10 gives 0x100A....) and the kind sets the low half. A
// ground has no identifier: 0 whatever its number.
TEST(CompilerBlocks, Identifiers) {
  EXPECT_EQ(CompilerBlockIdentifier(kKindSum, 10), 0x100A80C1u);
  EXPECT_EQ(CompilerBlockIdentifier(kKindCast, 0), 0x10008101u);
  EXPECT_EQ(CompilerBlockIdentifier(kKindRead, 0), 0x10008181u);
  EXPECT_EQ(CompilerBlockIdentifier(kKindWrite, 0), 0x10008141u);
  EXPECT_EQ(CompilerBlockIdentifier(kKindPower, 0), 0x10008081u);
  EXPECT_EQ(CompilerBlockIdentifier(kKindZero, 0), 0x100081C1u);
  EXPECT_EQ(CompilerBlockIdentifier(kKindGround, 3), 0u);
}

// Net break numbers start at 1 and restart with each reset, while the high water keeps the largest
// given, here 2. State tree groups start at 0.
TEST(CompilerBlocks, CountersOfATree) {
  ResetNetBreakHighWater();
  ResetNetBreakNumber();
  EXPECT_EQ(NewNetBreakNumber(), 1);
  EXPECT_EQ(NewNetBreakNumber(), 2);
  ResetNetBreakNumber();
  EXPECT_EQ(NewNetBreakNumber(), 1);
  EXPECT_EQ(GetNetBreakHighWater(), 2);
  ResetStateTreeGroups();
  EXPECT_EQ(NewStateTreeGroup(), 0);
  EXPECT_EQ(NewStateTreeGroup(), 1);
}

}  // namespace
