// Label forms, register names and operands of the generated assembler text, and a
// file made of them that the GNU assembler accepts without a word.
#include <gtest/gtest.h>

#include "commons/text/typ1131.h"
#include "fbdc/LabelNames.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "platform/Format.h"
#include "testsupport/ArmTools.h"

namespace {

// Pins down the short texts that generated assembler source is put together from: labels, comment
// heads, register names and the operand word of a direct address. The early tests compare single
// helpers with literals, so a changed spelling or padding shows at the helper that made it. The
// last test joins the helpers into a small source, assembles it and reads the symbol listing,
// which shows that the pieces also fit together.
TEST(Thumb2Conventions, LabelTexts) {
  struct Case {
    std::string label;
    const char* expected;
  };
  // For pool labels the second argument picks the letter: 1 and 512 give LA, 16 LB, 4 LC, 2 LD,
  // 256 LX, and 3 gives a bare "?". For segment labels kind 1 spells dtptr and kind 2 prptr;
  // OfKind changes that part and keeps both numbers. Sheet 0 is dropped by
  // Thumb2PropertyPointerLabel and Thumb2HookLabel, but Thumb2SegmentLabelText writes sheet_0000.
  // A dash turns into its hexadecimal character code, 2D, between underscores.
  const Case cases[] = {
      {Thumb2PoolLabel(7, 512), "LA0007"},
      {Thumb2PoolLabel(7, 1), "LA0007"},
      {Thumb2PoolLabel(12345, 4), "LC12345"},
      {Thumb2PoolLabel(65535, 1), "LA65535"},
      {std::string(Thumb2PoolLabelText(65535, 16)), "LB65535"},
      {std::string(Thumb2PoolLabelText(9, 1)), "LA0009"},
      {std::string(Thumb2PoolLabelText(0, 2)), "LD0000"},
      {std::string(Thumb2PoolLabelText(99, 2)), "LD0099"},
      {std::string(Thumb2PoolLabelText(100, 2)), "LD0100"},
      {std::string(Thumb2PoolLabelText(4590, 2)), "LD4590"},
      {std::string(Thumb2PoolLabelText(9999, 2)), "LD9999"},
      {std::string(Thumb2PoolLabelText(10000, 2)), "LD10000"},
      {std::string(Thumb2PoolLabelText(1030, 256)), "LX1030"},
      {std::string(Thumb2PoolLabelText(9, 3)), "?"},
      {Thumb2PoolLabel(1, 256), "LX0001"},
      {Thumb2PoolLabel(2, 2), "LD0002"},
      {Thumb2PoolLabel(3, 16), "LB0003"},
      {Thumb2PoolLabel(1, 3), "?"},
      {MakeExternLabel("timer", ""), "__timer"},
      {MakeExternLabel("timer", nullptr), "__timer"},
      {MakeExternLabel("timer", "timer"), "__timer_timer"},
      {MakeExternLabel("ctu", "count"), "__ctu_count"},
      {Thumb2PropertyPointerLabel(0, 4), "__prptr_inst_0004__"},
      {Thumb2PropertyPointerLabel(2, 4), "__prptr_sheet_0002_inst_0004__"},
      {Thumb2DataPointerLabel(2, 14), "__dtptr_sheet_0002_inst_0014__"},
      {std::string(Thumb2SegmentLabelText(1, 2, 14)), "__dtptr_sheet_0002_inst_0014__"},
      {std::string(Thumb2SegmentLabelText(2, 2, 14)), "__prptr_sheet_0002_inst_0014__"},
      {std::string(Thumb2SegmentLabelText(1, 0, 65535)), "__dtptr_sheet_0000_inst_65535__"},
      {std::string(Thumb2SegmentLabelText(2, 9999, 10000)), "__prptr_sheet_9999_inst_10000__"},
      {std::string(Thumb2SegmentLabelText(3, 2, 14)), "?"},
      {std::string(Thumb2SegmentLabelText(1, 2, 14).OfKind(2)), "__prptr_sheet_0002_inst_0014__"},
      {std::string(Thumb2SegmentLabelText(2, 9999, 10000).OfKind(1)), "__dtptr_sheet_9999_inst_10000__"},
      {std::string(Thumb2SegmentLabelText(1, 10000, 65535).OfKind(2)), "__prptr_sheet_10000_inst_65535__"},
      {std::string(Thumb2SegmentLabelText(2, 2, 14).OfKind(2)), "__prptr_sheet_0002_inst_0014__"},
      {std::string(Thumb2SegmentLabelText(1, 2, 14).InstancePart()), "inst_0014"},
      {std::string(Thumb2SegmentLabelText(2, 9999, 10000).InstancePart()), "inst_10000"},
      {std::string(Thumb2SegmentLabelText(1, 10000, 7).InstancePart()), "inst_0007"},
      {std::string(Thumb2SegmentLabelText(2, 65535, 65535).InstancePart()), "inst_65535"},
      {Thumb2SheetText(2) + "_" + std::string(Thumb2InstanceText(14)), "sheet_0002_inst_0014"},
      {std::string(Thumb2InstanceText(0)), "inst_0000"},
      {std::string(Thumb2InstanceText(65535)), "inst_65535"},
      {Thumb2HookLabel("AN-IN", "value", 0, 12), "__hk_AN_2D_IN_value_12"},
      {Thumb2HookLabel("ton", "et", 2, 5), "__hk_ton_et_sheet_0002_5"},
      {Thumb2HookLabel("ton", "et", 0, 5), "__hk_ton_et_5"},
      {MangleDashes("A-B"), "A_2D_B"},
      {MangleDashes("AB"), "AB"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.label, c.expected);
}

// Every number a label carries in its four digits, and the first that takes five.
TEST(Thumb2Conventions, PoolLabelsCarryEveryNumberZeroFilled) {
  for (uint16_t number = 0; number <= 10000; ++number)
    ASSERT_EQ(std::string(Thumb2PoolLabelText(number, 2)), platform::Format("LD%04d", number)) << number;
}

// A comment head is the comment line's start the printer would write: a tab, the
// prefix and the text, nothing more (no terminating NUL character).
TEST(Thumb2Conventions, CommentHeadsStartACommentLine) {
  static constexpr Thumb2CommentHead kLine(" IL : (C) <");
  static constexpr Thumb2CommentHead kEmpty("");
  static constexpr Thumb2CommentHead kFeed("\n");
  // Comparing as string_view includes the length, so a NUL counted into the head would make it one
  // character too long and fail.
  EXPECT_EQ(std::string_view(kLine), std::string("\t") + Thumb2CommentPrefix() + " IL : (C) <");
  EXPECT_EQ(std::string_view(kEmpty), std::string("\t") + Thumb2CommentPrefix());
  EXPECT_EQ(std::string_view(kFeed), std::string("\t") + Thumb2CommentPrefix() + "\n");
}

TEST(Thumb2Conventions, RegistersAndOperandSlots) {
  // Register numbers start at 1, so number n names r(n-1): 1 is r0 and 16 is r15. Numbers 128 to
  // 143 name stack slots in the same way, from stack#0.
  EXPECT_STREQ(Thumb2RegisterName(1), "r0");
  EXPECT_STREQ(Thumb2RegisterName(16), "r15");
  EXPECT_STREQ(Thumb2RegisterName(128), "stack#0");
  EXPECT_STREQ(Thumb2RegisterName(143), "stack#15");
  for (uint8_t other : {0, 17, 127, 144, 255}) EXPECT_STREQ(Thumb2RegisterName(other), "") << int{other};
  // Operand slots count from 0, registers from 1. Slot 0 is register 1 and slot 3 is register 4;
  // slot 4 moves on to 128, and slot 19 gives 128 + 15 = 143. Slot 20 has no place left and gives
  // 0, which names no register.
  EXPECT_EQ(Thumb2OperandRegister(0), 1);
  EXPECT_EQ(Thumb2OperandRegister(3), 4);
  EXPECT_EQ(Thumb2OperandRegister(4), 128);
  EXPECT_EQ(Thumb2OperandRegister(19), 143);
  EXPECT_EQ(Thumb2OperandRegister(20), 0);
  EXPECT_EQ(Thumb2AccumulatorRegister(), 1);
  EXPECT_EQ(Thumb2WorkRegister(), 5);
  EXPECT_EQ(Thumb2StringSize('F', 10), 14);
  EXPECT_EQ(Thumb2StringSize('D', 10), 0);
}

TEST(Thumb2Conventions, ResourceOperandsCarryASignedWordNumber) {
  DirectAddress address;
  ASSERT_EQ(Typ1131Parser().ParseDirectAddress("%IX5.3", &address, 8), 1);
  // Word and bit are packed as word * 16 + bit: 5 * 16 + 3 = 0x53.
  EXPECT_EQ(platform::Format("0x%08lX", Thumb2ResourceOperand(address)), "0x00000053");
  // 40000 is 0x9C40, which is negative when read as a signed 16-bit number. The whole operand is
  // therefore 0xFFF9C400: the number sits in bits 4 to 19 and the twelve bits above repeat its
  // sign.
  address.second = 40000;
  address.bit = 0;
  const uint32_t operand = Thumb2ResourceOperand(address);
  EXPECT_EQ(operand >> 4 & 0xFFFF, 40000u);
  EXPECT_EQ(operand >> 20, 0xFFFu);
}

// A sheet-file skeleton of every convention: header block, sections, externs, the
// two call forms, labels and the pool label texts.
TEST(Thumb2Conventions, TheConventionsAssemble) {
  DirectAddress address;
  ASSERT_EQ(Typ1131Parser().ParseDirectAddress("%QX2.7", &address, 8), 1);
  std::string text = platform::Format(kThumb2HeaderBlock, "sheet.net");
  for (const char* line : kThumb2WritableSections) text += line;
  text += "\t.text\n";
  for (const char* line : kThumb2SheetExterns) text += line;
  text += platform::Format("\t.extern %s\n", MakeExternLabel("ctu", "count"));
  text += platform::Format("\t.extern %s\n", MakeExternLabel("output", ""));
  text += Thumb2SeparatorLine();
  text += platform::Format("\t%s Casting from %s to %s\n", Thumb2CommentPrefix(), "INT", "REAL");
  text += "\t.align 2\n\t.global __s1_0003_soc__\n\t.thumb_func\n__s1_0003_soc__:\n\tpush {lr}\n";
  text += platform::Format("\tldr %s,%s\n", Thumb2RegisterName(1), Thumb2PoolLabel(1, 1));
  text += platform::Format("\tbl %s\n", MakeExternLabel("ctu", "count"));
  // The operand word lies in the instruction stream straight behind the call. For %QX2.7 it is 2 *
  // 16 + 7 = 0x27.
  text += platform::Format("\tbl __output\n\t.word 0x%08lX\n", Thumb2ResourceOperand(address));
  // The branch leaps over the pool word, which would otherwise be executed as an instruction.
  text += platform::Format("\tb %s\n", Thumb2PoolLabel(2, 256));
  // For ARM, .align 2 means a multiple of four bytes. The push can take two bytes, so without this
  // line the pool word could start where a literal load cannot address it.
  text += "\t.align 2\n";
  text += platform::Format("%s:\t.word %s\n", Thumb2PoolLabel(1, 1), Thumb2NodesLabel());
  text += platform::Format("%s:\n\tpop {pc}\n", Thumb2PoolLabel(2, 256));
  text += kThumb2ConstSection;
  text += platform::Format("\t.global %s\n%s:\t.word 0\n", Thumb2PropertyPointerLabel(2, 4),
                           Thumb2PropertyPointerLabel(2, 4));
  text += kThumb2IConstSection;
  text += platform::Format("%s:\t.word 0\n", Thumb2HookLabel("AN-IN", "value", 2, 4));
  text += "\t.data\n\t.align 2\n";
  text += platform::Format("%s:\t.space 8\n%s:\t.space 4\n", Thumb2NodesLabel(), Thumb2NetBreakLabel());
  const qztest::AssemblyResult result = qztest::AssembleThumb(text);
  if (!result.available) GTEST_SKIP() << "arm-none-eabi-as is not available";
  ASSERT_EQ(result.exitCode, 0) << result.messages << text;
  // A warning leaves the exit code at 0, so the empty message text has to be asked for separately.
  EXPECT_EQ(result.messages, "");
  // Capital letters in the listing mark global symbols: T in code, R in read-only data, U used but
  // not defined. __output is U because it is called here without a body, and the R shows that the
  // pointer word went into the constant section.
  EXPECT_NE(result.symbols.find("T __s1_0003_soc__"), std::string::npos) << result.symbols;
  EXPECT_NE(result.symbols.find("U __output"), std::string::npos) << result.symbols;
  EXPECT_NE(result.symbols.find("R __prptr_sheet_0002_inst_0004__"), std::string::npos) << result.symbols;
}

}  // namespace
