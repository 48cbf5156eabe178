// The type conversions of CAST blocks: the lines and sizes of every pair, the banner,
// the routines entered as externals, and the code assembling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/text/typ1131.h"
#include "fbdc/codegen/VarSegments.h"
#include "fbdc/targets/Thumb2Casts.h"
#include "fbdc/tests/CodegenFixture.h"
#include "platform/Format.h"
#include "testsupport/ArmTools.h"

namespace {

// One pair with the output expected for it. An empty text differs from "DEFAULT": it stands for a
// valid conversion that needs no code, such as DWORD to DINT. A type paired with itself is
// "DEFAULT", except REAL, which gives the empty text.
struct CastCase {
  uint16_t source;
  uint16_t result;
  const char* lines;  // "size:line" per record; "DEFAULT" for no conversion
};

// Every pair of the convertible types.
const CastCase kCases[] = {
    {kIecBool, kIecBool, "DEFAULT"},
    {kIecBool, kIecByte, "0:\t# NOP\n"},
    {kIecBool, kIecWord, "0:\t# NOP\n"},
    {kIecBool, kIecDword, "0:\t# NOP\n"},
    {kIecBool, kIecInt, "0:\t# NOP\n"},
    {kIecBool, kIecDint, "0:\t# NOP\n"},
    {kIecBool, kIecReal, "6:\tbl __bool_to_float\n"},
    {kIecBool, kIecTime, "0:\t# NOP\n"},
    {kIecBool, kIecDuration32, "0:\t# NOP\n"},
    {kIecByte, kIecBool, "4:\tuxtb r0,r0\n6:\tcmp r0,#0\n\tit ne\n\tmovne r0,#1\n"},
    {kIecByte, kIecByte, "DEFAULT"},
    {kIecByte, kIecWord, "4:\tuxtb r0,r0\n"},
    {kIecByte, kIecDword, "4:\tuxtb r0,r0\n"},
    {kIecByte, kIecInt, "4:\tuxtb r0,r0\n"},
    {kIecByte, kIecDint, "4:\tuxtb r0,r0\n"},
    {kIecByte, kIecReal, "4:\tuxtb r0,r0\n6:\tbl __u16_to_float\n"},
    {kIecByte, kIecTime, "4:\tuxtb r0,r0\n"},
    {kIecByte, kIecDuration32, "4:\tuxtb r0,r0\n"},
    {kIecWord, kIecBool, "4:\tuxth r0,r0\n6:\tcmp r0,#0\n\tit ne\n\tmovne r0,#1\n"},
    {kIecWord, kIecByte, "4:\tuxth r0,r0\n0:\tbic r0,r0,#0x0000FF00\n"},
    {kIecWord, kIecWord, "DEFAULT"},
    {kIecWord, kIecDword, "4:\tuxth r0,r0\n"},
    {kIecWord, kIecInt, "4:\tsxth r0,r0\n"},
    {kIecWord, kIecDint, "4:\tuxth r0,r0\n"},
    {kIecWord, kIecReal, "4:\tuxth r0,r0\n6:\tbl __u16_to_float\n"},
    {kIecWord, kIecTime, "4:\tuxth r0,r0\n"},
    {kIecWord, kIecDuration32, "4:\tuxth r0,r0\n"},
    {kIecDword, kIecBool, "6:\tcmp r0,#0\n\tit ne\n\tmovne r0,#1\n"},
    {kIecDword, kIecByte, "0:\tbic r0,r0,#0xFF000000\n0:\tbic r0,r0,#0x00FF0000\n0:\tbic r0,r0,#0x0000FF00\n"},
    {kIecDword, kIecWord, "0:\tbic r0,r0,#0xFF000000\n0:\tbic r0,r0,#0x00FF0000\n"},
    {kIecDword, kIecDword, "DEFAULT"},
    {kIecDword, kIecInt, "4:\tsxth r0,r0\n"},
    {kIecDword, kIecDint, ""},
    {kIecDword, kIecReal, "6:\tbl __u32_to_float\n"},
    {kIecDword, kIecTime, "4:\tbic r0,r0,#0xF0000000\n"},
    {kIecDword, kIecDuration32, "4:\tbic r0,r0,#0xF0000000\n"},
    {kIecInt, kIecBool, "4:\tsxth r0,r0\n6:\tcmp r0,#0\n\tit ne\n\tmovne r0,#1\n"},
    {kIecInt, kIecByte, "4:\tuxtb r0,r0\n"},
    {kIecInt, kIecWord, "4:\tuxth r0,r0\n"},
    {kIecInt, kIecDword, "4:\tsxth r0,r0\n"},
    {kIecInt, kIecInt, "DEFAULT"},
    {kIecInt, kIecDint, "4:\tsxth r0,r0\n"},
    {kIecInt, kIecReal, "4:\tsxth r0,r0\n6:\tbl __floatsisf\n"},
    {kIecInt, kIecTime, "4:\tsxth r0,r0\n4:\tbic r0,r0,r0,asr #31\n4:\tbic r0,r0,#0xF0000000\n"},
    {kIecInt, kIecDuration32, "4:\tsxth r0,r0\n4:\tbic r0,r0,r0,asr #31\n4:\tbic r0,r0,#0xF0000000\n"},
    {kIecDint, kIecBool, "6:\tcmp r0,#0\n\tit ne\n\tmovne r0,#1\n"},
    {kIecDint, kIecByte, "4:\tuxtb r0,r0\n"},
    {kIecDint, kIecWord, "4:\tuxth r0,r0\n"},
    {kIecDint, kIecDword, ""},
    {kIecDint, kIecInt, "4:\tsxth r0,r0\n"},
    {kIecDint, kIecDint, "DEFAULT"},
    {kIecDint, kIecReal, "6:\tbl __floatsisf\n"},
    {kIecDint, kIecTime, "4:\tbic r0,r0,r0,asr #31\n4:\tbic r0,r0,#0xF0000000\n"},
    {kIecDint, kIecDuration32, "4:\tbic r0,r0,r0,asr #31\n4:\tbic r0,r0,#0xF0000000\n"},
    {kIecReal, kIecBool, "6:\tcmp r0,#0\n\tit ne\n\tmovne r0,#1\n"},
    {kIecReal, kIecByte, "6:\tbl __f32touint16\n4:\tusat r0,#8,r0\n"},
    {kIecReal, kIecWord, "6:\tbl __f32touint16\n"},
    {kIecReal, kIecDword, "6:\tbl __f32touint32\n"},
    {kIecReal, kIecInt, "6:\tbl __f32tosint16\n"},
    {kIecReal, kIecDint, "6:\tbl __f32tosint32\n"},
    {kIecReal, kIecReal, ""},
    {kIecReal, kIecTime, "6:\tbl __f32tosint32\n4:\tusat r0,#28,r0\n"},
    {kIecReal, kIecDuration32, "6:\tbl __f32tosint32\n4:\tusat r0,#28,r0\n"},
    {kIecTime, kIecBool, "4:\tbic r0,r0,#0xF0000000\n6:\tcmp r0,#0\n\tit ne\n\tmovne r0,#1\n"},
    {kIecTime, kIecByte, "4:\tuxtb r0,r0\n"},
    {kIecTime, kIecWord, "4:\tuxth r0,r0\n"},
    {kIecTime, kIecDword, "4:\tbic r0,r0,#0xF0000000\n"},
    {kIecTime, kIecInt, "4:\tsxth r0,r0\n"},
    {kIecTime, kIecDint, "4:\tbic r0,r0,#0xF0000000\n"},
    {kIecTime, kIecReal, "4:\tbic r0,r0,#0xF0000000\n6:\tbl __u32_to_float\n"},
    {kIecTime, kIecTime, "DEFAULT"},
    {kIecTime, kIecDuration32, "4:\tbic r0,r0,#0xF0000000\n"},
    {kIecDuration32, kIecBool, "4:\tbic r0,r0,#0xF0000000\n6:\tcmp r0,#0\n\tit ne\n\tmovne r0,#1\n"},
    {kIecDuration32, kIecByte, "4:\tuxtb r0,r0\n"},
    {kIecDuration32, kIecWord, "4:\tuxth r0,r0\n"},
    {kIecDuration32, kIecDword, "4:\tbic r0,r0,#0xF0000000\n"},
    {kIecDuration32, kIecInt, "4:\tsxth r0,r0\n"},
    {kIecDuration32, kIecDint, "4:\tbic r0,r0,#0xF0000000\n"},
    {kIecDuration32, kIecReal, "4:\tbic r0,r0,#0xF0000000\n6:\tbl __u32_to_float\n"},
    {kIecDuration32, kIecTime, "4:\tbic r0,r0,#0xF0000000\n"},
    {kIecDuration32, kIecDuration32, "DEFAULT"},
};

// Turns the lines of a pair into one text that can be compared with the table. WORD to REAL, for
// example, gives "4:", the uxth line, "6:" and the bl line. The return value has to be tested
// first, because an empty list after success means a conversion without code and must not read as
// "DEFAULT".
std::string Describe(uint16_t source, uint16_t result) {
  std::vector<CastLine> lines;
  if (!Thumb2CastLines(source, result, lines)) return "DEFAULT";
  std::string text;
  for (const CastLine& line : lines) text += platform::Format("%d:%s", line.size, line.text);
  return text;
}

std::string Name(uint16_t type) { return Typ1131::GetTypeName(type); }

// Compares text and sizes together, so a changed size fails even where the lines stay the same.
// The lines keep results in range: for INT to TIME, -5 is extended to 0xFFFFFFFB, its sign shifted
// through all 32 bits gives a mask of ones, and bic with that mask leaves 0. A positive value has
// a zero mask and stays, and the last bic then keeps 28 bits.
TEST(Thumb2CastsTable, EveryPairHasItsLinesAndSizes) {
  for (const CastCase& c : kCases)
    EXPECT_EQ(Describe(c.source, c.result), c.lines) << Name(c.source) << " to " << Name(c.result);
}

TEST(Thumb2CastsTable, TypesWithoutConversionGiveNone) {
  // Each type is tried as source and as result, because a check of only one side would let the
  // other through. INT is the partner since it converts to and from the types that are supported.
  for (const uint16_t other : {kIecSint, kIecUsint, kIecUint, kIecUdint, kIecLreal, kIecString}) {
    EXPECT_EQ(Describe(other, kIecInt), "DEFAULT");
    EXPECT_EQ(Describe(kIecInt, other), "DEFAULT");
  }
}

// Covers IL_Cast, which prints through the shared record buffer, where the tests above only ask
// for the lines of a pair.
class Thumb2CastsTest : public CodegenFixture {};

TEST_F(Thumb2CastsTest, ACastPrintsItsBannerAndEntersItsRoutines) {
  IL_Cast(kIecWord, kIecReal);
  IL_Cast(kIecReal, kIecByte);
  // SINT has no conversion, so this third cast shows what is printed in that case.
  IL_Cast(kIecSint, kIecInt);
  // A banner is the title between two rules. The refused cast adds its notice between two rules of
  // its own, which is why two rules follow each other there.
  const std::string rule = "\t#------------------------------------------------------------\n";
  EXPECT_EQ(Print(), rule + "\t# Casting from WORD to REAL\n" + rule + "\tuxth r0,r0\n\tbl __u16_to_float\n" + rule +
                         "\t# Casting from REAL to BYTE\n" + rule + "\tbl __f32touint16\n\tusat r0,#8,r0\n" + rule +
                         "\t# Casting from SINT to INT\n" + rule + rule + "\t# IL_Cast: DEFAULT!\n" + rule);
  const ExternalList& externals = GetVarSegments().GetExternals();
  // Only the targets of bl are entered as externals. The uxth and usat lines are plain
  // instructions, and the refused cast enters nothing.
  EXPECT_EQ(externals.GetCount(), 2);
  EXPECT_NE(externals.Find("__u16_to_float"), nullptr);
  EXPECT_NE(externals.Find("__f32touint16"), nullptr);
}

TEST_F(Thumb2CastsTest, EveryConversionAssemblesAndPassesThePreprocessor) {
  // All 81 pairs go into one text, also those without a conversion, whose output consists of
  // comments alone.
  for (const CastCase& c : kCases) IL_Cast(c.source, c.result);
  // The printed casts carry no directives of their own. Without the unified syntax and Thumb mode
  // set here, the assembler would not read the conditional lines (it ne, movne) as they are meant.
  const std::string text = ".syntax unified\n.thumb\n.text\n" + Print();
  // The banners and notes begin with '#', which a C preprocessor also takes as the start of a
  // directive, so the text has to get through that step as well.
  const qztest::AssemblyResult result = qztest::PreprocessAndAssembleThumb(text);
  if (!result.available) GTEST_SKIP() << "the GNU ARM tools are not available";
  EXPECT_EQ(result.exitCode, 0) << result.messages;
  // An exit code of 0 still allows warnings, so the messages must be empty too.
  EXPECT_EQ(result.messages, "");
  EXPECT_TRUE(internal.empty());
}

}  // namespace
