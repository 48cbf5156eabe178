// The texts of a variable's attribute word and type code, and the parsers that turn
// the texts back into attribute bits.
#include <gtest/gtest.h>

#include "commons/text/typ1131.h"
#include "commons/xml/TargetInfo.h"
#include "qzstudio/plctables/VariableAttributeText.h"

namespace {

// Runs both text functions on the same words, because they differ on purpose: 0xD000 is "Output"
// in one and "Output Pin" in the other, and a word with only an area has no export text.
TEST(VariableAttributeText, AttributesTextPrecedence) {
  const struct {
    uint32_t word;
    const char* attributes;
    const char* exported;
  } cases[] = {
      {0x10002300, "Retain", "Retain"},  // retention before class
      {0x10002600, "Delayed", "Delayed"},
      {0x10002000, "Global", "Global"},
      {0x20003000, "Input", "Input"},
      {0x0000D000, "Output", "Output Pin"},
      {0x0000E000, "Input", "Input Pin"},
      {0x10000000, "Memory", ""},  // area only
      {0x21000000, "I/O Pin", ""},
      {0x40000000, "A/D", ""},
      {0x00000100, "", ""},  // storage 1 is no retention text but hides nothing either
      {0, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VariableAttributesText(c.word), c.attributes) << std::hex << c.word;
    EXPECT_EQ(VariableExportClassText(c.word), c.exported) << std::hex << c.word;
  }
}

// The last row, 0x00530000, has direction nibble 3 and polarity nibble 5, neither of which has a
// text.
TEST(VariableAttributeText, DirectionAndPolarityTextsAndParsers) {
  const struct {
    uint32_t word;
    const char* direction;
    const char* polarity;
  } cases[] = {
      {0x00010000, "I", "NRML"},
      {0x00020000, "O", "NRML"},
      {0x001F0000, "R/W", "NEG"},
      {0x00530000, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VariableDirectionText(c.word), c.direction) << std::hex << c.word;
    EXPECT_EQ(VariablePolarityText(c.word), c.polarity) << std::hex << c.word;
    // Only directions with a text can be parsed back. The mask drops the polarity, so 0x001F0000
    // is compared as 0xF0000.
    if (*c.direction != 0) {
      EXPECT_EQ(DirectionFlagsFromName(c.direction), c.word & 0xF0000);
    }
  }
  // The parser accepts lower case, and a null name counts as normal polarity.
  EXPECT_EQ(PolarityFlagsFromName("neg"), 0x100000u);
  EXPECT_EQ(PolarityFlagsFromName("NRML"), 0u);
  EXPECT_EQ(PolarityFlagsFromName(nullptr), 0u);
}

// BOOL shows no width although its storage is 8 bits. For code 0x120 the high byte stays in place,
// so the width is 0x100, or 256, not 1.
TEST(VariableAttributeText, TypeLabelsAndBits) {
  const struct {
    uint16_t code;
    const char* label;
    uint16_t bits;
  } cases[] = {
      {1, "BOOL", 8},
      {9, "WORD (16 Bits)", 16},
      {10, "DWORD (32 Bits)", 32},
      {14, "LREAL (64 Bits)", 64},
      {11, "TIME (0 Bits)", 0},
      {0, "* (0 Bits)", 0},
      {99, "ANY (0 Bits)", 0},
      {12, "UNKNOW_1131_TYPE (0 Bits)", 0},
      {0x120, "UNKNOW_1131_TYPE (256 Bits)", 0x100},  // outside 1..17: the high byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DataTypeLabel(c.code), c.label) << c.code;
    EXPECT_EQ(IecTypeBits(c.code), c.bits) << c.code;
  }
}

}  // namespace
