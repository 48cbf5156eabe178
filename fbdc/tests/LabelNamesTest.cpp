// Decorated labels, printable names and assembler-safe texts.
#include <gtest/gtest.h>

#include <string>

#include "fbdc/LabelNames.h"
#include "platform/Format.h"
#include "testsupport/ArmTools.h"

namespace {

// The number is padded to at least four digits, and 12345 keeps all five. Kind 0 returns the name
// untouched, capitals included. A null name counts as empty, which leaves three underscores in a
// row before the number.
TEST(LabelNames, DecoratedSheetLabels) {
  EXPECT_EQ(DecorateLabelName("Main", 7, kLabelEntry), "__main_0007_soc__");
  EXPECT_EQ(DecorateLabelName("Main", 7, kLabelInit), "__main_0007_init__");
  EXPECT_EQ(DecorateLabelName("s", 12345, kLabelEntry), "__s_12345_soc__");
  EXPECT_EQ(DecorateLabelName("Main", 7, 0), "Main");
  EXPECT_EQ(DecorateLabelName(nullptr, 1, kLabelEntry), "___0001_soc__");
  EXPECT_EQ(DecorateLabelName("\xC4rger", 1, kLabelEntry), "__\xC4rger_0001_soc__");  // ASCII only
  // An over-long name is cut, so both labels fit 64 bytes and agree in their name.
  const std::string name(300, 'A');
  // 65535 is the longest 16-bit number, and the init suffix is the longer of the two. Around the
  // cut name that label adds 2 + 6 + 7 = 15 characters, which decides how long the name may be.
  const std::string entry = DecorateLabelName(name.c_str(), 65535, kLabelEntry);
  const std::string init = DecorateLabelName(name.c_str(), 65535, kLabelInit);
  EXPECT_LT(init.size(), kLabelBufferSize);
  EXPECT_EQ(entry, "__" + std::string(kMaxDecoratedName, 'a') + "_65535_soc__");
  EXPECT_EQ(init.substr(0, 2 + kMaxDecoratedName), entry.substr(0, 2 + kMaxDecoratedName));
}

// Routine names lower only the ASCII capitals; every other byte stays.
TEST(LabelNames, LowerCaseNamesLowerOnlyAsciiCapitals) {
  EXPECT_EQ(LowerCaseName("CTU_Count"), "ctu_count");
  // The characters just outside A to Z and a to z, which a range check that is off by one would
  // change.
  EXPECT_EQ(LowerCaseName("@AZ[`az{"), "@az[`az{");
  // The hex escape ends at the r, which is no hex digit; a letter from a to f there would be read
  // as part of it.
  EXPECT_EQ(LowerCaseName("\xC4rger-9"), "\xC4rger-9");
  EXPECT_EQ(LowerCaseName(""), "");
}

// Sheet names as users give them still make labels the assembler takes.
TEST(LabelNames, DecoratedLabelsAssemble) {
  std::string text = "\t.syntax unified\n\t.thumb\n\t.text\n";
  for (const char* name : {"Main", "My Sheet", "a-b(c)", "x.y", "\xC4rger", "9lives"}) {
    for (uint8_t kind : {kLabelEntry, kLabelInit}) {
      const std::string label = DecorateLabelName(name, 12, kind);
      // Each label is declared, defined and branched to, so it has to be accepted as an operand as
      // well as a definition.
      text += platform::Format("\t.global %s\n\t.thumb_func\n%s:\n\tbl %s\n", label, label, label);
    }
  }
  // This stands before the skip, so it is checked even without the assembler.
  EXPECT_EQ(DecorateLabelName("My Sheet", 1, kLabelEntry), "__my_sheet_0001_soc__");
  const qztest::AssemblyResult result = qztest::AssembleThumb(text);
  if (!result.available) GTEST_SKIP() << "arm-none-eabi-as is not available";
  EXPECT_EQ(result.exitCode, 0) << result.messages;
  // A warning fails the test too, even when the exit code is 0.
  EXPECT_EQ(result.messages, "");
}

TEST(LabelNames, PrintableAndAssemblerSafeTexts) {
  EXPECT_STREQ(MakePrintableName("first", 0), "first");
  EXPECT_STREQ(MakePrintableName("a%b", 2), "a_b");
  EXPECT_STREQ(MakePrintableName("unchanged?", 0), "unchanged?");
  EXPECT_EQ(MakePrintableName("x", 4), nullptr);
  // An over-long name is cut to leave room for the terminating zero.
  EXPECT_EQ(std::string(MakePrintableName(std::string(100, 'n').c_str(), 1)).size(), kLabelBufferSize - 1);
  // A writable array, since the text is changed in place; the result 5 equals its length.
  char text[] = "x.y%z";
  EXPECT_EQ(MakeAssemblerSafe(text), 5);
  EXPECT_STREQ(text, "x_y_z");
  // 2D is the hex code of the dash, so "A-B" stays distinct from "A_B".
  EXPECT_EQ(MangleDashes("A-B"), "A_2D_B");
  EXPECT_TRUE(HasDashInName("A-B"));
  EXPECT_FALSE(HasDashInName("AB"));
  EXPECT_EQ(FormatMemberAddress("inst_0003", "PT"), "&inst_0003_PT");
}

}  // namespace
