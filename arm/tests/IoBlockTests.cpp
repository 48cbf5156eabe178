// Blocks that reach the firmware or the word table: analogue and PWM,
// capture, fast counter, encoder, the display word, the edge contacts and
// coils, the indirect input, the write-enable blocks, table access, number
// printing and the calendar blocks, against the recording firmware.
#include "BlockFixture.h"

namespace armrtl_test {
namespace {

using plcsim::BiosCallRecord;

enum : uint8_t {
  kWriteWord = 1,
  kReadWord = 2,
  kBitSetReset = 5,
  kSystemVar = 6,
  kAdc = 30,
  kDac = 31,
  kPwm = 32,
  kCounterInit = 34,
  kCounterValue = 35,
  kCounterReset = 36,
  kCounterEnable = 37,
  kCounterFreq = 38,
  kCaptureInit = 44,
  kCapturePeriod = 45,
  kEncoderData = 46,
  kEncoderOperation = 47,
  kRtcTime = 120,
  kPid = 130,
  kWeekTimer = 140,
  kPrint = 201,
  kHighestWord = 205
};

class IoTest : public BlockTest {
 protected:
  // The recorded calls as (function, arg1, arg2) triples.
  std::vector<std::vector<uint32_t>> Log() const {
    // Keeps every call in order, so comparing the whole log also proves that the block made no
    // other call. CallsOf looks at one function only.
    std::vector<std::vector<uint32_t>> log;
    for (const BiosCallRecord& call : bios.Calls()) log.push_back({call.function, call.arg1, call.arg2});
    return log;
  }
};

using CallLog = std::vector<std::vector<uint32_t>>;

TEST_F(IoTest, AnalogueInputScalesTheConverterValueAndHoldsAtTheTop) {
  struct Case {
    uint16_t channel, offset, span;
    uint32_t raw, result;
  };
  // The result is raw * span / 1000 + offset. In the second row the raw value is cut to 0x1000,
  // which is 4096, and gives 2048 + 7 = 2055. In the last row 1 + 65535 no longer fits and is held
  // at 0xFFFF.
  const Case cases[] = {
      {3, 0, 1000, 1234, 1234},
      {0x0103, 7, 500, 0x00021000, 0x1000 / 2 + 7},  // channel low byte, raw value low 16 bits
      {2, 0, 2000, 40000, 0xFFFF},                   // 80000 does not fit; not the wrapped 14464
      {2, 0xFFFF, 1000, 1, 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    Put16(kProps, c.channel);
    Put16(kProps + 2, c.offset);
    Put16(kProps + 4, c.span);
    bios.OnFunction(kAdc, [&](uint32_t, uint32_t) { return c.raw; });
    bios.ClearCalls();
    EXPECT_EQ(Block("__ad_conv"), c.result);
    EXPECT_EQ(Log(), (CallLog{{kAdc, c.channel & 0xFFu, 0}}));
  }
}

TEST_F(IoTest, AnalogueAndPwmOutputsUseTheConverterOutputCall) {
  Put16(kProps, 0x0205);
  Block("__dac_init");
  Block("__dac", {0x8123});
  Block("__pwmout_init");
  Block("__pwmout", {0x0042});
  // The log also covers both init routines, which must therefore make no firmware call. The
  // channel is the low byte of 0x0205.
  EXPECT_EQ(Log(), (CallLog{{kDac, 5, 0x8123}, {kDac, 5, 0x0042}}));
}

TEST_F(IoTest, PwmControlSendsInTheFirstCycleAndOnChangesOnly) {
  Block("__pwmctrl_init");
  bios.ClearCalls();
  Block("__pwmctrl", {0, 0});
  EXPECT_EQ(Block("__pwmctrl_out"), 1u);
  // An answer of 0 to the system variable query ends the first cycle for the block. The same
  // inputs then send nothing, and the output falls to 0.
  bios.OnFunction(kSystemVar, [](uint32_t, uint32_t) { return 0u; });
  Block("__pwmctrl", {0, 0});
  EXPECT_EQ(Block("__pwmctrl_out"), 0u);
  Block("__pwmctrl", {10, 3});
  EXPECT_EQ(Block("__pwmctrl_out"), 1u);
  Block("__pwmctrl", {10, 3});
  Block("__pwmctrl", {10, 4});
  EXPECT_EQ(CallsOf(kPwm).size(), 3u);
  EXPECT_EQ(CallsOf(kPwm)[0].arg1, 0u);
  // The second input lies in the high byte and the first in the low byte: 3 and 10 make 0x030A.
  // The repeated pair between the two changes adds no call.
  EXPECT_EQ(CallsOf(kPwm)[1].arg1, 0x030Au);
  EXPECT_EQ(CallsOf(kPwm)[2].arg1, 0x040Au);
}

TEST_F(IoTest, CaptureHandsItsSamplingFrequencyAndReadsBothEdges) {
  for (auto [code, hz] : {std::pair<uint8_t, uint32_t>{0, 100}, {4, 1000000}, {7, 1000}}) {
    SCOPED_TRACE(int(code));
    Put8(kProps, 2);
    Put8(kProps + 1, code);
    uint32_t handed = 0;
    bios.OnFunction(kCaptureInit, [&](uint32_t, uint32_t record) {
      // Reads the record during the call, to see the frequency exactly as the firmware would
      // receive it.
      handed = core.Read32(record);
      return 0u;
    });
    Block("__capta_init");
    EXPECT_EQ(handed, hz);
    EXPECT_EQ(core.Read32(kData + 2), hz);
  }
  // Each combination of channel and edge gives a different number, so swapped outputs or a wrong
  // channel would show: channel 2 gives 2001 and 2002.
  bios.OnFunction(kCapturePeriod, [](uint32_t channel, uint32_t edge) { return 1000 * channel + edge + 1; });
  bios.ClearCalls();
  Block("__capta", {1});
  EXPECT_EQ(Block("__capta_pw"), 2001u);
  EXPECT_EQ(Block("__capta_mew"), 2002u);
  EXPECT_EQ(Log(), (CallLog{{kCapturePeriod, 2, 0}, {kCapturePeriod, 2, 1}}));
  // A disabled block clears both widths and does not keep the last ones.
  Block("__capta", {0});
  EXPECT_EQ(Block("__capta_pw"), 0u);
  EXPECT_EQ(Block("__capta_mew"), 0u);
}

TEST_F(IoTest, FastCounterEnablesOnceAndResetsWhileRIsSet) {
  Put8(kProps, 3);
  uint32_t value = 17;
  // The handler refers to the variable, so later assignments change what the firmware reports.
  bios.OnFunction(kCounterValue, [&](uint32_t, uint32_t) { return value; });
  bios.OnFunction(kCounterFreq, [](uint32_t, uint32_t) { return 440u; });
  Block("__fstcnt_init");
  EXPECT_EQ(Log(),
            (CallLog{{kCounterInit, 3, 0}, {kCounterReset, 3, 0}, {kCounterEnable, 3, 0}, {kCounterValue, 3, 0}}));
  EXPECT_EQ(Block("__fstcnt_cnt"), 17u);
  bios.ClearCalls();
  value = 20;
  Block("__fstcnt", {1, 0});
  Block("__fstcnt", {1, 1});
  Block("__fstcnt", {1, 1});
  // Three enabled calls send one enable, on the change from the state that init left. The reset is
  // sent in each of the two calls with R set.
  EXPECT_EQ(CallsOf(kCounterEnable).size(), 1u);
  EXPECT_EQ(CallsOf(kCounterReset).size(), 2u);
  EXPECT_EQ(Block("__fstcnt_count"), 20u);
  bios.ClearCalls();
  value = 99;
  Block("__fstcnt", {0, 1});
  Block("__fstcnt", {0, 1});
  // While disabled, the block sends the switch-off once, ignores R and does not read the value, so
  // 99 never reaches the count.
  EXPECT_EQ(Log(), (CallLog{{kCounterEnable, 3, 0}}));
  EXPECT_EQ(Block("__fstcnt_cnt"), 20u) << "kept while disabled";
  EXPECT_EQ(Block("__fstcnt_freq"), 440u);
}

TEST_F(IoTest, EncoderResetsOrCopiesTheFirmwaresRecord) {
  Put16(kProps + 2, 1024);
  uint32_t ppr = 0;
  bios.OnFunction(kEncoderData, [&](uint32_t, uint32_t record) {
    // Plays the firmware's part: the block supplies the 16-bit figure at the start of the record,
    // and the handler fills in the position at offset 2 and the speed at offset 6.
    ppr = core.Read16(record);
    core.Write32(record + 2, 0x12345);
    core.Write32(record + 6, 3000);
    return 0u;
  });
  Block("__qeia_init");
  Block("__qeia", {0, 0});
  // Neither init nor a disabled call may reach the firmware.
  EXPECT_TRUE(bios.Calls().empty());
  Block("__qeia", {1, 0});
  EXPECT_EQ(ppr, 1024u);
  EXPECT_EQ(Block("__qeia_pos"), 0x12345u);
  EXPECT_EQ(Block("__qeia_rpm"), 3000u);
  bios.ClearCalls();
  Block("__qeia", {1, 1});
  // A reset replaces the data call in that cycle. The outputs become 0 without asking the handler,
  // which would have given 0x12345.
  EXPECT_EQ(Log(), (CallLog{{kEncoderOperation, 0, 1}}));
  EXPECT_EQ(Block("__qeia_pos"), 0u);
  EXPECT_EQ(Block("__qeia_rpm"), 0u);
}

TEST_F(IoTest, SevenSegmentWritesTheLowByteOfWord81) {
  bios.SetWord(81, 0xAB12);
  Call("__sevenseg", {0x34});
  EXPECT_EQ(bios.Word(81), 0xAB34);
  // The word is read first because its high byte, 0xAB, must survive the write.
  EXPECT_EQ(Log(), (CallLog{{kReadWord, 81, 81}, {kWriteWord, 81, 0xAB34}}));
}

TEST_F(IoTest, EdgeContactsReportTheBitsEdgeOnlyWithTheRung) {
  Put32(kProps, Operand(90, 3));
  struct Step {
    uint16_t word;
    uint32_t in, b, value;
  };
  using Steps = std::vector<Step>;
  // Bit 3 is the mask 0x0008. The value follows the bit whatever the rung is, while the edge needs
  // both. The last step repeats a set bit and must report no second edge.
  const Steps rising = {{0x0008, 0, 0, 1}, {0x0000, 1, 0, 0}, {0x0008, 1, 1, 1}, {0x0008, 1, 0, 1}};
  // In the second step the bit falls with the rung off, so that edge is lost and not reported
  // later. 0xFFF7 sets every bit except 3, which shows that the other bits have no influence.
  const Steps falling = {{0x0008, 1, 0, 1}, {0xFFF7, 0, 0, 0}, {0x0008, 1, 0, 1}, {0x0000, 1, 1, 0}};
  for (const auto& [routine, steps] : {std::pair{"inp_p", rising}, std::pair{"inp_n", falling}}) {
    Block("__" + std::string(routine) + "_init");
    for (const Step& s : steps) {
      SCOPED_TRACE(testing::Message() << routine << " word " << s.word << " in " << s.in);
      bios.SetWord(90, s.word);
      Block("__" + std::string(routine), {s.in});
      EXPECT_EQ(Block("__" + std::string(routine) + "_b"), s.b);
      EXPECT_EQ(Block("__" + std::string(routine) + "_value"), s.value);
    }
  }
  // The bit already set in the first call is a rising edge.
  bios.SetWord(90, 0x0008);
  Block("__inp_p_init");
  Block("__inp_p", {1});
  EXPECT_EQ(Block("__inp_p_b"), 1u);
}

TEST_F(IoTest, EdgeCoilsCallTheFirmwareOnlyWhenTheBitMustChange) {
  Put32(kProps, Operand(90, 4));
  bios.SetWord(90, 0x0010);
  Block("__out_n_init");
  // Bit 4 is already set in 0x0010, so these calls have nothing to change.
  for (int i = 0; i < 3; ++i) Block("__out_n", {1});
  EXPECT_TRUE(CallsOf(kBitSetReset).empty());
  EXPECT_EQ(Block("__out_n_b"), 1u);
  Block("__out_n", {0});
  Block("__out_n", {0});
  EXPECT_EQ(bios.Word(90), 0x0000);
  ASSERT_EQ(CallsOf(kBitSetReset).size(), 1u);
  // The upper half of the argument names the bits to clear and the lower half the bits to set:
  // clearing bit 4 is 0x00100000, setting it is 0x00000010.
  EXPECT_EQ(CallsOf(kBitSetReset)[0].arg2, 0x00100000u);
  EXPECT_EQ(Block("__out_n_value"), 0u);
  bios.ClearCalls();
  Block("__out_p_init");
  Block("__out_p", {0});
  Block("__out_p", {1});
  Block("__out_p", {1});
  EXPECT_EQ(bios.Word(90), 0x0010);
  ASSERT_EQ(CallsOf(kBitSetReset).size(), 1u);
  EXPECT_EQ(CallsOf(kBitSetReset)[0].arg1, 90u);
  EXPECT_EQ(CallsOf(kBitSetReset)[0].arg2, 0x00000010u);
  EXPECT_EQ(Block("__out_p_b"), 1u);
  EXPECT_EQ(Block("__out_p_value"), 1u);
}

TEST_F(IoTest, IndirectInputFollowsThePointerWordWithinTheTable) {
  bios.SetHighestWordNumber(200);
  int tableReads = 0;
  // Covers all 65536 words, so a read past the highest word number is counted too.
  ASSERT_TRUE(core.HookReads(bios.WordAddress(0), bios.WordAddress(0x10000) - 1, [&](uint32_t) { ++tableReads; }));
  struct Case {
    uint16_t wordNumber;
    uint16_t pointer;
    uint32_t in, result;
  };
  // The named word holds an operand that points to the real input. Bit 2 of word 150 is set and
  // bit 3 is clear, and word 200 is the last one that may hold a pointer.
  const Case cases[] = {
      {10, static_cast<uint16_t>(Operand(150, 2)), 1, 1}, {10, static_cast<uint16_t>(Operand(150, 2)), 0, 0},
      {10, static_cast<uint16_t>(Operand(150, 3)), 1, 0}, {200, static_cast<uint16_t>(Operand(150, 2)), 1, 1},
      {10, static_cast<uint16_t>(Operand(201, 2)), 1, 0},  // the pointed-to word lies beyond the table
  };
  bios.SetWord(150, 0x0004);
  // Filled with ones, so that following the pointer beyond the table would wrongly give 1.
  bios.SetWord(201, 0xFFFF);
  for (const char* routine : {"__indinp_a", "__indinp_b", "__indinp"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << routine << " word " << c.wordNumber << " pointer " << c.pointer);
      Put16(kProps, c.wordNumber);
      bios.SetWord(c.wordNumber, c.pointer);
      EXPECT_EQ(PropsBlock(routine, {c.in}), c.result);
    }
  }
  // The rows above have raised the counter, so it starts again for the one call that must not
  // read.
  tableReads = 0;
  Put16(kProps, 201);
  EXPECT_EQ(PropsBlock("__indinp_a", {1}), 0u);
  EXPECT_EQ(tableReads, 0) << "a word number beyond the table is not read";
}

TEST_F(IoTest, WriteEnableBlocksWriteOnlyWhenEnabled) {
  for (const char* family : {"wre16", "memwr16"}) {
    SCOPED_TRACE(family);
    const std::string f = family;
    Put32(kProps, Operand(60));
    bios.SetWord(60, 0x1111);
    EXPECT_EQ(Block("__" + f + "_init"), 1u);
    bios.ClearCalls();
    // The routine returns 1 even when nothing is written; only ENO tells the two cases apart.
    EXPECT_EQ(Block("__" + f + "_" + f, {0xBEEF, 0}), 1u);
    EXPECT_TRUE(CallsOf(kWriteWord).empty());
    EXPECT_EQ(Block("__" + f + "_eno"), 0u);
    EXPECT_EQ(Block("__" + f + "_" + f, {0xBEEF, 1}), 1u);
    EXPECT_EQ(Log(), (CallLog{{kWriteWord, 60, 0xBEEF}}));
    EXPECT_EQ(Block("__" + f + "_eno"), 1u);
    EXPECT_EQ(Block("__" + f + "_out"), 0xBEEFu);
    EXPECT_EQ(Block("__" + f + "_value"), 0xBEEFu);
  }
  for (const char* family : {"wre32", "memwr32"}) {
    SCOPED_TRACE(family);
    const std::string f = family;
    Put32(kProps, Operand(61));
    bios.SetWord(61, 0);
    bios.SetWord(62, 0);
    EXPECT_EQ(Block("__" + f + "_init"), 1u);
    Block("__" + f + "_" + f, {0x89ABCDEF, 0});
    EXPECT_EQ(bios.Word(61), 0);
    Block("__" + f + "_" + f, {0x89ABCDEF, 1});
    EXPECT_EQ(bios.Word(61), 0xCDEF) << "low half in the named word";
    EXPECT_EQ(bios.Word(62), 0x89AB);
    EXPECT_EQ(Block("__" + f + "_eno"), 1u);
    EXPECT_EQ(Block("__" + f + "_out"), 0x89ABCDEFu);
    EXPECT_EQ(Block("__" + f + "_value"), 0x89ABCDEFu);
  }
}

TEST_F(IoTest, ResourceOperandsNameTheirWord) {
  bios.SetWord(81, 0x5A5A);
  // The word number is the operand without its low four bits: 0x513 is word 0x51, which is 81. The
  // bit number 3 plays no part.
  EXPECT_EQ(Call("GetWordFromResourceID", {0x00000513}), 0x5A5Au);
  EXPECT_EQ(Log(), (CallLog{{kReadWord, 81, 81}}));
  // Bits above the 16-bit operand are ignored, so this names word 0x52, which is 82.
  Call("SetWordUsingResourceID", {0xFFF00520, 0x1234});
  EXPECT_EQ(bios.Word(82), 0x1234);
  EXPECT_EQ(Call("TableAccessGrant", {3}), 0u);
  EXPECT_EQ(Call("TableAccessRelease", {3}), 0u);
}

TEST_F(IoTest, NumberPrintMakesThreePrintCalls) {
  const char prefix[] = "count=";
  const char postfix[] = ";\n";
  // The size includes the terminator, which marks the end of the text for the routine. The second
  // text starts 0x40 bytes later, so the two do not overlap.
  core.Write(kLocal, prefix, sizeof prefix);
  core.Write(kLocal + 0x40, postfix, sizeof postfix);
  const struct {
    const char* routine;
    uint32_t value;
    const char* text;
  } cases[] = {
      {"__rtlPrint_long", 0, "count=0;\n"},
      {"__rtlPrint_long", 123456, "count=123456;\n"},
      {"__rtlPrint_long", 0xFFFFFFFF, "count=-1;\n"},
      {"__rtlPrint_long", 0x80000000, "count=-2147483648;\n"},
      {"__rtlPrint_ulong", 0, "count=0;\n"},
      {"__rtlPrint_ulong", 123456, "count=123456;\n"},
      {"__rtlPrint_ulong", 0xFFFFFFFF, "count=4294967295;\n"},
      {"__rtlPrint_ulong", 0x80000000, "count=2147483648;\n"},
  };
  for (const auto& c : cases) {
    // Printed text accumulates across the rows, so only what follows this length belongs to the
    // current call.
    const size_t before = bios.PrintedText().size();
    bios.ClearCalls();
    Call(c.routine, {kLocal, c.value, kLocal + 0x40});
    EXPECT_EQ(CallsOf(kPrint).size(), 3u) << c.routine;
    EXPECT_EQ(bios.PrintedText().substr(before), c.text) << c.routine;
  }
}

TEST_F(IoTest, WeekTimerAsksTheFirmwareForEachOutput) {
  Put8(kProps, 6);
  std::vector<std::pair<uint8_t, uint8_t>> asked;
  bios.OnFunction(kWeekTimer, [&](uint32_t op, uint32_t record) {
    uint8_t bytes[2] = {};
    core.Read(record, bytes, 2);
    asked.push_back({bytes[0], bytes[1]});
    // Only the low byte differs between the answers, so the output has to come from it: 0x0100
    // reads as 0 and 0x0101 as 1.
    return op == 1 && bytes[1] == 2 ? 0x0101u : 0x0100u;
  });
  Block("__pctimer_init");
  Block("__pctimer");
  // The block call itself asks nothing; the firmware is asked when an output is read, with the
  // output number in the second byte of the record.
  EXPECT_TRUE(bios.Calls().empty());
  EXPECT_EQ(Block("__pctimer_out1"), 0u);
  EXPECT_EQ(Block("__pctimer_out2"), 1u);
  EXPECT_EQ(asked, (std::vector<std::pair<uint8_t, uint8_t>>{{6, 1}, {6, 2}}));
  EXPECT_EQ(CallsOf(kWeekTimer)[0].arg1, 1u);
}

TEST_F(IoTest, SunriseTimerReadsTheClockAndAnswersZero) {
  Block("__srtimer_init");
  Block("__srtimer", {1, 1, 0x10000005});
  // The log was not cleared after init, so this allows one clock reading for init and the block
  // call together.
  EXPECT_EQ(CallsOf(kRtcTime).size(), 1u);
  EXPECT_EQ(Block("__srtimer_out"), 0u);
}

TEST_F(IoTest, PidRecordArrivesZeroedBesidesInputAndSetPoint) {
  // Leave garbage where the record will lie on the stack.
  const std::vector<uint8_t> garbage(256, 0xA5);
  // The stack grows down from its top, so the record will lie in these bytes. A field left unset
  // would show up as 0xA5A5A5A5.
  core.Write(plcsim::FirmwareLayout::kStackTop - garbage.size(), garbage.data(), garbage.size());
  std::vector<uint32_t> fields;
  bios.OnFunction(kPid, [&](uint32_t, uint32_t record) {
    // The eight words are copied before the handler writes its result, so the list shows what the
    // routine passed in.
    for (uint32_t i = 0; i < 8; ++i) fields.push_back(core.Read32(record + 4 * i));
    // The result goes into the third word of the record, from where the routine must copy it to
    // the address in its first argument.
    core.Write32(record + 8, 77);
    return 0u;
  });
  EXPECT_EQ(Call("BiosDoPID", {kLocal, 1, 5, 9}), 0u);
  EXPECT_EQ(fields, (std::vector<uint32_t>{5, 9, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(core.Read32(kLocal), 77u);
}

}  // namespace
}  // namespace armrtl_test
