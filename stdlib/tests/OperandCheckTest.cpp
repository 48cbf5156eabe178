// The library check's hold on the operands of the built-in operators: what their code
// reads against what their symbols give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stdlib/DescriptionReader.h"
#include "stdlib/LibraryCheck.h"

namespace {

class OperandCheckTest : public ::testing::Test {
 protected:
  // The faults the operand check finds in a library of the given symbols.
  static std::vector<std::string> Faults(const std::string& symbols) {
    LibraryDescription description;
    DescriptionReader reader;
    EXPECT_EQ(reader.Read("library Test\ngroup 1 Operators\n" + symbols, description), DescriptionReader::kRead)
        << reader.FaultText();
    return Faults(description);
  }
  static std::vector<std::string> Faults(const LibraryDescription& description) {
    LibraryCheck check(description);
    check.CheckOperands();
    return check.Faults();
  }
};

using Texts = std::vector<std::string>;

TEST_F(OperandCheckTest, AnOperatorReadingMoreThanItsSymbolGivesIsReported) {
  const struct {
    const char* symbols;
    Texts faults;
  } cases[] = {
      // The selector, both values: the in-line code reads r0, r1 and r2.
      {"op SEL 1 WORD WORD -> WORD\n", {"SEL: its in-line code reads 3 operands, the symbol gives 2"}},
      {"op SEL 1 WORD WORD WORD -> WORD\n", {}},
      // The comparison's routine takes the two values and the qualifier.
      {"op CMP_W 1 WORD WORD -> BOOL\n", {"CMP_W: its call takes 3 operands, the symbol gives 2"}},
      {"symbol CMP_W 1\n  in IN1 WORD\n  in IN2 WORD\n  out OUT BOOL\n  parm qualifier BYTE\nend\n", {}},
      {"op ADD 1 WORD -> WORD\n", {"ADD: its in-line code reads 2 operands, the symbol gives 1"}},
      {"op MOD 1 WORD WORD WORD -> WORD\n", {"MOD: its call takes 2 operands, the symbol gives 3"}},
      // A register written before it is read needs no operand.
      {"op CPL16 1 WORD -> WORD\nop NOT 1 BOOL -> BOOL\nop MUL 1 WORD WORD -> WORD\n", {}},
      {"op WORD_TO_REAL 1 WORD -> REAL\nop ROL32 1 DWORD WORD -> DWORD\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Faults(c.symbols), c.faults) << c.symbols;
}

TEST_F(OperandCheckTest, TheStandardLibraryPasses) {
  LibraryDescription description;
  DescriptionReader reader;
  ASSERT_EQ(reader.ReadFile(QZ_STDLIB_DESCRIPTION, description), DescriptionReader::kRead) << reader.FaultText();
  EXPECT_EQ(Faults(description), Texts{});
}

}  // namespace
