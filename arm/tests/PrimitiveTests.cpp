// The in-line operand primitives: contacts, coils, word transfers and bit
// set/reset against the firmware's word table.
#include "RtlFixture.h"

namespace armrtl_test {
namespace {

using plcsim::Reg;

// An odd word number: its byte offset is 0x246, so accesses to it are not 4-byte aligned. It also
// fits the 16-bit operand form, which leaves 12 bits for the word number.
constexpr uint32_t kWord = 0x123;

// CallInline expects execution to resume right behind the operand, so each call also checks the
// skip: 4 bytes for the plain routines, 2 for the _16 ones.
TEST_F(RtlFixture, InlineOperandIsReadAtAnyAlignmentAndSkipped) {
  bios.SetWord(kWord, 1 << 5);
  // A site at a multiple of 4 puts the operand at +2, the next one at +4.
  for (uint32_t site : {kStubArea, kStubArea + 2}) {
    SCOPED_TRACE(site);
    EXPECT_EQ(CallInline("__input_no", Operand(kWord, 5), 1, false, site), 1u);
    EXPECT_EQ(CallInline("__input_no", Operand(kWord, 4), 1, false, site), 0u);
    EXPECT_EQ(CallInline("__input_no_16", Operand(kWord, 5), 1, true, site), 1u);
    EXPECT_EQ(CallInline("__input_no_16", Operand(kWord, 6), 1, true, site), 0u);
    CallInline("__assign32", Operand(kWord + 2), 0xCAFEF00D, false, site);
    EXPECT_EQ(CallInline("__readvar32", Operand(kWord + 2), 0, false, site), 0xCAFEF00Du);
  }
}

TEST_F(RtlFixture, ContactsWithRungZeroSkipTheOperandWithoutReadingTheTable) {
  int tableReads = 0;
  // Two bytes per word; the end address is inclusive, hence the - 1.
  ASSERT_TRUE(
      core.HookReads(plcsim::FirmwareLayout::kWordTableAddress,
                     plcsim::FirmwareLayout::kWordTableAddress + 2 * plcsim::FirmwareLayout::kWordTableWords - 1,
                     [&](uint32_t) { ++tableReads; }));
  bios.SetWord(kWord, 0xFFFF);
  EXPECT_EQ(CallInline("__input_no", Operand(kWord, 1), 0), 0u);
  EXPECT_EQ(CallInline("__input_no_16", Operand(kWord, 1), 0, true), 0u);
  EXPECT_EQ(CallInline("__input_nc", Operand(kWord, 1), 0), 0u);
  EXPECT_EQ(tableReads, 0);
  EXPECT_EQ(CallInline("__input_no", Operand(kWord, 1), 1), 1u);
  // The single read with the rung at 1 proves that the hook does count, so the zero before it
  // means something.
  EXPECT_EQ(tableReads, 1);
}

// An operand uses 20 bits: the bit number in bits 0 to 3 and the word number in bits 4 to 19. If
// the higher bits were not dropped, the address would land far outside word 7.
TEST_F(RtlFixture, OperandBitsAbove19AreIgnored) {
  for (uint32_t high : {0x00100000u, 0xFFF00000u, 0xABC00000u}) {
    SCOPED_TRACE(high);
    bios.SetWord(7, 1 << 3);
    EXPECT_EQ(CallInline("__input_no", Operand(7, 3) | high, 1), 1u);
    CallInline("__output", Operand(7, 9) | high, 1);
    EXPECT_EQ(bios.Word(7), (1 << 3) | (1 << 9));
    CallInline("__assign16", Operand(7) | high, 0xBEEF);
    EXPECT_EQ(bios.Word(7), 0xBEEF);
    EXPECT_EQ(CallInline("__readvar16", Operand(7) | high, 0), 0xBEEFu);
  }
}

struct ContactCase {
  const char* routine;
  uint32_t rung;
  bool bit;
  uint32_t result;
};

// The normally open contact gives rung AND bit, the normally closed one rung AND NOT bit.
TEST_F(RtlFixture, ContactsFollowTheirTruthTable) {
  const ContactCase cases[] = {
      {"__input_no", 0, false, 0}, {"__input_no", 0, true, 0}, {"__input_no", 1, false, 0}, {"__input_no", 1, true, 1},
      {"__input_nc", 0, false, 0}, {"__input_nc", 0, true, 0}, {"__input_nc", 1, false, 1}, {"__input_nc", 1, true, 0},
  };
  for (const ContactCase& c : cases) {
    SCOPED_TRACE(std::string(c.routine) + " rung " + std::to_string(c.rung) + " bit " + std::to_string(c.bit));
    // Neighbouring bits hold the opposite value, so a wrong bit number shows.
    bios.SetWord(kWord, c.bit ? 0x0400 : 0xFBFF);
    MarkRegisters();
    EXPECT_EQ(CallInline(c.routine, Operand(kWord, 10), c.rung), c.result);
    // r3 is not on the list, so contacts must keep it, unlike the coils below.
    EXPECT_EQ(LostMarks({Reg::R1, Reg::R2, Reg::R4, Reg::R5, Reg::R6}), "");
  }
}

struct CoilCase {
  const char* routine;
  uint32_t rung;
  bool before;
  bool after;
};

// __output and __relay copy the rung to the bit and __output_i copies its inverse. __output_s can
// only set and __output_r can only clear, so with rung 0 both leave the bit as it was.
TEST_F(RtlFixture, CoilsFollowTheirTruthTableAndKeepTheRung) {
  const CoilCase cases[] = {
      {"__output", 1, false, true},    {"__output", 1, true, true},     {"__output", 0, true, false},
      {"__output", 0, false, false},   {"__relay", 1, false, true},     {"__relay", 0, true, false},
      {"__output_i", 1, true, false},  {"__output_i", 1, false, false}, {"__output_i", 0, false, true},
      {"__output_i", 0, true, true},   {"__output_s", 1, false, true},  {"__output_s", 0, true, true},
      {"__output_s", 0, false, false}, {"__output_r", 1, true, false},  {"__output_r", 0, false, false},
      {"__output_r", 0, true, true},
  };
  for (const CoilCase& c : cases) {
    SCOPED_TRACE(std::string(c.routine) + " rung " + std::to_string(c.rung) + " bit " + std::to_string(c.before));
    // The other fifteen bits hold the pattern 0x2525 and must survive the change of bit 15.
    const uint16_t others = 0xA5A5 & ~(1 << 15);
    bios.SetWord(kWord, static_cast<uint16_t>(others | (c.before ? 1 << 15 : 0)));
    MarkRegisters();
    // The rung comes back unchanged in r0, so another coil can follow on the same rung.
    EXPECT_EQ(CallInline(c.routine, Operand(kWord, 15), c.rung), c.rung);
    EXPECT_EQ(bios.Word(kWord), others | (c.after ? 1 << 15 : 0));
    EXPECT_EQ(LostMarks({Reg::R1, Reg::R2, Reg::R3, Reg::R4, Reg::R5, Reg::R6}), "");
  }
}

// Words 6 and 9 are guards on either side of the 32-bit value in words 7 and 8. Operand(7, 0xF)
// also shows that a word transfer ignores the bit field.
TEST_F(RtlFixture, WordTransfersReachOddWordNumbersLowHalfFirst) {
  bios.SetWord(6, 0x1111);
  bios.SetWord(9, 0x9999);
  MarkRegisters();
  EXPECT_EQ(CallInline("__assign32", Operand(7, 0xF), 0x12345678), 0x12345678u);
  EXPECT_EQ(LostMarks({Reg::R1, Reg::R4, Reg::R6}), "");
  EXPECT_EQ(bios.Word(7), 0x5678);
  EXPECT_EQ(bios.Word(8), 0x1234);
  EXPECT_EQ(bios.Word(6), 0x1111);
  EXPECT_EQ(bios.Word(9), 0x9999);
  MarkRegisters();
  EXPECT_EQ(CallInline("__readvar32", Operand(7), 0), 0x12345678u);
  EXPECT_EQ(LostMarks({Reg::R1, Reg::R4, Reg::R6}), "");

  // Only the low half is stored, while r0 keeps all 32 bits. Reading back extends with zeros: r0
  // goes in as all ones and comes out as 0x8001, not 0xFFFF8001.
  EXPECT_EQ(CallInline("__assign16", Operand(9), 0xFFFF8001u), 0xFFFF8001u);
  EXPECT_EQ(bios.Word(9), 0x8001);
  EXPECT_EQ(bios.Word(10), 0);
  EXPECT_EQ(CallInline("__readvar16", Operand(9), 0xFFFFFFFFu), 0x8001u);

  // Floats travel as raw bits, low half first like any other 32-bit value, so no rounding can
  // creep in.
  const uint32_t pi = FloatBits(3.14159f);
  CallInline("__fassign", Operand(11), pi);
  EXPECT_EQ(bios.Word(11), pi & 0xFFFF);
  EXPECT_EQ(bios.Word(12), pi >> 16);
  EXPECT_EQ(CallInline("__freadvar", Operand(11), 0), pi);
}

// The decoder leaves r0 as it was and answers in four registers: the table's address in r1, the
// byte offset in r2 (2 * 0x321 = 0x642), the bit mask in r3 (0x2000) and its complement in r4.
TEST_F(RtlFixture, WordAndBitDecodesTheOperand) {
  MarkRegisters();
  EXPECT_EQ(Call("__wordandbit", {Operand(0x321, 13) | 0xFFF00000u}), Operand(0x321, 13) | 0xFFF00000u);
  EXPECT_EQ(core.Register(Reg::R1), plcsim::FirmwareLayout::kWordTableAddress);
  EXPECT_EQ(core.Register(Reg::R2), 2u * 0x321);
  EXPECT_EQ(core.Register(Reg::R3), 1u << 13);
  EXPECT_EQ(core.Register(Reg::R4), ~(1u << 13));
  EXPECT_EQ(LostMarks({Reg::R1, Reg::R2, Reg::R3, Reg::R4}), "");
}

struct BitCase {
  const char* routine;
  uint32_t enable;
  uint32_t bitNumber;
  uint32_t value;  // r2, read by __bitsr only
  uint16_t before;
  uint16_t after;
  uint32_t result;
};

// Bit 17 acts on bit 1 (mask 0x0002) and bit 31 on bit 15, which turns 0xFFFF into 0x7FFF. __bitsr
// sets for a value other than 0, here 5, and clears for 0. With enable 0 the word stays as it is
// and the result is 0.
TEST_F(RtlFixture, BitSetAndResetUseTheBitNumberModulo16) {
  const BitCase cases[] = {
      {"__bits", 0, 3, 0, 0x0000, 0x0000, 0},   {"__bits", 1, 3, 0, 0x0000, 0x0008, 1},
      {"__bits", 1, 17, 0, 0x0000, 0x0002, 1},  {"__bitr", 0, 3, 0, 0xFFFF, 0xFFFF, 0},
      {"__bitr", 1, 3, 0, 0xFFFF, 0xFFF7, 1},   {"__bitr", 1, 31, 0, 0xFFFF, 0x7FFF, 1},
      {"__bitsr", 1, 17, 5, 0x0000, 0x0002, 1}, {"__bitsr", 1, 17, 0, 0xFFFF, 0xFFFD, 1},
      {"__bitsr", 0, 17, 5, 0x0000, 0x0000, 0},
  };
  for (const BitCase& c : cases) {
    SCOPED_TRACE(std::string(c.routine) + " enable " + std::to_string(c.enable) + " bit " +
                 std::to_string(c.bitNumber));
    bios.SetWord(kWord, c.before);
    MarkRegisters();
    // The operand's own bit field (9) is ignored.
    EXPECT_EQ(CallInline(c.routine, Operand(kWord, 9), c.enable, false, kStubArea, {c.bitNumber, c.value}), c.result);
    EXPECT_EQ(bios.Word(kWord), c.after);
    // r1 and r2 carry the bit number and the value, which overwrite their marks before the routine
    // starts, so they have to be on the list.
    EXPECT_EQ(LostMarks({Reg::R1, Reg::R2, Reg::R3}), "");
  }
}

}  // namespace
}  // namespace armrtl_test
