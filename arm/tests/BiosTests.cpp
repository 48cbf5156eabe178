// The firmware call layer: finding the entry routine, and every wrapper's
// function number, argument packing and answer.
#include "RtlFixture.h"

namespace armrtl_test {
namespace {

using plcsim::FirmwareLayout;

// The firmware table must begin with these two words, in this order, before its entry address is
// accepted.
constexpr uint32_t kMark1 = 0x9376321A;
constexpr uint32_t kMark2 = 0x76E7321D;
constexpr uint32_t kRecord = 0x10007800;  // a record in program RAM

class BiosTest : public RtlFixture {
 protected:
  // Lays out the table as the lookup reads it: the marks at offsets 0 and 4, the entry address at
  // 8.
  void WriteTable(uint32_t mark1, uint32_t mark2, uint32_t entry) {
    core.Write32(FirmwareLayout::kTableAddress, mark1);
    core.Write32(FirmwareLayout::kTableAddress + 4, mark2);
    core.Write32(FirmwareLayout::kTableAddress + 8, entry);
  }
};

TEST_F(BiosTest, EntryPointNeedsBothMarksAndGetsTheThumbBit) {
  struct Case {
    uint32_t mark1, mark2, entry, expected;
  };
  // An even entry gains bit 0, which selects Thumb state in a branch, and an odd one stays as it
  // is. The other cases break a single bit of either mark or swap the two, and each must give 0.
  const Case cases[] = {
      {kMark1, kMark2, 0x400, 0x401},           {kMark1, kMark2, 0x401, 0x401}, {kMark1 ^ 1, kMark2, 0x400, 0},
      {kMark1, kMark2 ^ 0x80000000u, 0x400, 0}, {kMark2, kMark1, 0x400, 0},
  };
  int emptyRoutineCalls = 0;
  // Counts entries into __tf, to show that the lookup really calls through the pointer and does
  // not merely store it.
  ASSERT_TRUE(core.HookAddress(Symbol("__tf"), [&] { ++emptyRoutineCalls; }));
  for (const Case& c : cases) {
    WriteTable(c.mark1, c.mark2, c.entry);
    // Cleared for each case, so the pointer found afterwards must have been stored by this lookup.
    core.Write32(Symbol("ThumbFunction"), 0);
    emptyRoutineCalls = 0;
    EXPECT_EQ(Call("BiosGetEntryPointAddress"), c.expected);
    EXPECT_EQ(core.Read32(Symbol("ThumbFunction")), Symbol("__tf") | 1u);
    EXPECT_EQ(emptyRoutineCalls, 1) << "called through ThumbFunction";
    // BiosInit must leave the same result in __biosEntryPoint, including 0 when the marks do not
    // match.
    Call("BiosInit");
    EXPECT_EQ(core.Read32(Symbol("__biosEntryPoint")), c.expected);
  }
  // Finding the entry point must not itself call the firmware.
  EXPECT_TRUE(bios.Calls().empty());
}

TEST_F(BiosTest, SecondMarkIsReadOnlyWhenTheFirstMatches) {
  int reads = 0;
  // Watches the four bytes of the second mark. The counter is not reset between the two lookups,
  // so the final 1 covers both.
  ASSERT_TRUE(
      core.HookReads(FirmwareLayout::kTableAddress + 4, FirmwareLayout::kTableAddress + 7, [&](uint32_t) { ++reads; }));
  WriteTable(kMark1 ^ 0x100, kMark2, 0x400);
  EXPECT_EQ(Call("BiosGetEntryPointAddress"), 0u);
  EXPECT_EQ(reads, 0);
  WriteTable(kMark1, kMark2, 0x400);
  EXPECT_EQ(Call("BiosGetEntryPointAddress"), 0x401u);
  EXPECT_EQ(reads, 1);
}

// The tick is set in the simulated firmware and must come back with no call logged.
TEST_F(BiosTest, SystemTickIsReadWithoutAFirmwareCall) {
  bios.SetTick(0xBEEF);
  EXPECT_EQ(Call("GetSystemTick"), 0xBEEFu);
  EXPECT_TRUE(bios.Calls().empty());
}

// Pairs the arguments given to a wrapper with the function number and two argument words the
// firmware must receive for them.
struct WrapperCase {
  const char* routine;
  std::vector<uint32_t> args;
  uint8_t function;
  uint32_t arg1;
  uint32_t arg2;
};

TEST_F(BiosTest, EveryWrapperPassesItsFunctionAndArgumentsAndReturnsTheAnswer) {
  // Where a wrapper has more values than the firmware call has room for, it packs them.
  // SyncBitSetReset puts the set mask in the low half and the reset mask in the high half, so
  // 0x0004 and 0x0010 become 0x00100004; SyncSetByteInWord puts the byte index above the byte, and
  // BiosSetPWMParms turns 10 and 3 into 0x030A. Most wrappers that lack a second value must pass
  // 0, but BiosReadWordFromTable passes the word number twice.
  const std::vector<WrapperCase> cases = {
      {"BiosWriteWordInTable", {300, 0xABCD}, 1, 300, 0xABCD},
      {"BiosReadWordFromTable", {300}, 2, 300, 300},
      {"SyncBitSetReset", {5, 0x0004, 0x0010}, 5, 5, 0x00100004},
      {"BiosGetSystemVar", {1}, 6, 1, 0},
      {"BiosGetWordTableAddress", {}, 9, 0, 0},
      {"BiosGetTickVarAddress", {}, 15, 0, 0},
      {"BiosGetRunModeAddress", {}, 21, 0, 0},
      {"SyncSetByteInWord", {5, 0xAB, 1}, 22, 5, 0x000100AB},
      {"BiosGetADCValue", {3}, 30, 3, 0},
      {"BiosSetDACValue", {2, 0x8123}, 31, 2, 0x8123},
      {"BiosSetPWMParms", {10, 3}, 32, 0x030A, 0},
      {"BiosFastCounterInit", {1}, 34, 1, 0},
      {"BiosGetFastCounterValue", {1}, 35, 1, 0},
      {"BiosFastCounterReset", {1}, 36, 1, 0},
      {"BiosFastCounterEnable", {1, 1}, 37, 1, 1},
      {"BiosFastCounterGetFreq", {2}, 38, 2, 0},
      {"BiosCaptureInit", {4, kRecord}, 44, 4, kRecord},
      {"BiosCaptureGetPeriod", {4, 1}, 45, 4, 1},
      {"BiosEncoderGetData", {0, kRecord}, 46, 0, kRecord},
      {"BiosEncoderOperation", {0, 1}, 47, 0, 1},
      {"BiosSetIOConfigTableAddress", {}, 50, Symbol("__io_config_table"), 0},
      {"BiosLowLevelIOInit", {}, 70, Symbol("__io_config_table"), 0},
      {"BiosSetWitConstTableAddress", {}, 77, Symbol("__wit_const__"), 0},
      {"BiosSetParmsTableAddresses", {}, 78, Symbol("__parms_table__"), Symbol("__parms_table_indexes__")},
      {"BiosHouseHolding", {}, 95, 0, 0},
      {"BiosInputCapture", {}, 100, 0, 0},
      {"BiosOutputRefresh", {}, 101, 0, 0},
      {"BiosGetRTCTime", {kRecord}, 120, kRecord, 0},
      {"BiosGetLongCurDateTime", {}, 121, 0, 0},
      {"BiosPIDInit", {2, kRecord}, 130, 0x00020001, kRecord},
      {"BiosWeekTimerControl", {1, kRecord}, 140, 1, kRecord},
      {"BiosTracePoint", {7, 9}, 200, 7, 9},
      {"BiosSetDbgPin", {3, 1}, 202, 3, 1},
      {"BiosGetHighestWordNumber", {}, 205, 0, 0},
  };
  for (const WrapperCase& c : cases) {
    SCOPED_TRACE(c.routine);
    // The answer contains the function number, so each wrapper must return its own function's
    // answer in all 32 bits.
    const uint32_t answer = 0xA0000000u | c.function;
    bios.OnFunction(c.function, [answer](uint32_t, uint32_t) { return answer; });
    bios.ClearCalls();
    EXPECT_EQ(Call(c.routine, c.args), answer);
    // An assertion rather than an expectation, because the lines below index the first call.
    ASSERT_EQ(bios.Calls().size(), 1u);
    EXPECT_EQ(bios.Calls()[0].function, c.function);
    EXPECT_EQ(bios.Calls()[0].arg1, c.arg1);
    EXPECT_EQ(bios.Calls()[0].arg2, c.arg2);
  }
}

// Reads through the addresses the firmware was given and compares the first word of each table,
// which shows that the right table was passed and not just some address.
TEST_F(BiosTest, TableAddressesPointAtTheProgramsTables) {
  Call("BiosSetIOConfigTableAddress");
  Call("BiosSetWitConstTableAddress");
  Call("BiosSetParmsTableAddresses");
  EXPECT_EQ(core.Read32(bios.Tables().ioConfig), 0x10C0F100u);
  EXPECT_EQ(core.Read32(bios.Tables().witConst), 0x317C0A57u);
  EXPECT_EQ(core.Read32(bios.Tables().parms), 0x9A2A5000u);
  EXPECT_EQ(core.Read32(bios.Tables().parmsIndexes), 0x9A2A5100u);
}

TEST_F(BiosTest, DoPidHandsInputAndSetPointAndCopiesTheOutputBack) {
  uint32_t recordAddress = 0;
  // Stands in for the controller. It reads the input at offset 0 of the record and the set point
  // at 4, and leaves the output at 8, where the wrapper must fetch it.
  bios.OnFunction(130, [&](uint32_t, uint32_t record) {
    recordAddress = record;
    const int32_t input = static_cast<int32_t>(core.Read32(record));
    const int32_t setPoint = static_cast<int32_t>(core.Read32(record + 4));
    core.Write32(record + 8, static_cast<uint32_t>(setPoint - input));
    return 0x55u;
  });
  const uint32_t output = 0x10007900;
  core.Write32(output, 0);
  // The output must be 1000 - (-250) = 1250; swapped operands would give -1250. The wrapper
  // returns 0 although the firmware answers 0x55.
  EXPECT_EQ(Call("BiosDoPID", {output, 3, static_cast<uint32_t>(-250), 1000}), 0u);
  ASSERT_EQ(bios.Calls().size(), 1u);
  // The controller number 3 sits in the upper half and 2 in the lower, where BiosPIDInit sends 1.
  EXPECT_EQ(bios.Calls()[0].arg1, 0x00030002u);
  EXPECT_NE(recordAddress, 0u);
  EXPECT_EQ(static_cast<int32_t>(core.Read32(output)), 1250);
}

TEST_F(BiosTest, PrintHandsTheTextToTheFirmware) {
  const char text[] = "cycle 42\n";
  // The size includes the end mark, so the text in program memory is terminated.
  core.Write(kRecord, text, sizeof text);
  Call("__rtlPrintf", {kRecord});
  ASSERT_EQ(bios.Calls().size(), 1u);
  EXPECT_EQ(bios.Calls()[0].function, 201);
  EXPECT_EQ(bios.Calls()[0].arg1, kRecord);
  EXPECT_EQ(bios.PrintedText(), "cycle 42\n");
}

// Uses the simulated firmware's own functions, so the effect on the word shows. From 0x1234,
// setting 0x0001 and resetting 0x0030 gives 0x1205; byte 1 is the upper one, giving 0xAB05, and
// byte 0 the lower, giving 0xABCD.
TEST_F(BiosTest, FirmwareServesTheWordTableThroughTheWrappers) {
  Call("BiosWriteWordInTable", {40, 0x1234});
  EXPECT_EQ(bios.Word(40), 0x1234);
  EXPECT_EQ(Call("BiosReadWordFromTable", {40}), 0x1234u);
  Call("SyncBitSetReset", {40, 0x0001, 0x0030});
  EXPECT_EQ(bios.Word(40), 0x1205);
  Call("SyncSetByteInWord", {40, 0xAB, 1});
  EXPECT_EQ(bios.Word(40), 0xAB05);
  Call("SyncSetByteInWord", {40, 0xCD, 0});
  EXPECT_EQ(bios.Word(40), 0xABCD);
  EXPECT_EQ(Call("BiosGetWordTableAddress"), FirmwareLayout::kWordTableAddress);
  EXPECT_EQ(Call("BiosGetTickVarAddress"), FirmwareLayout::kTickAddress);
}

}  // namespace
}  // namespace armrtl_test
