// Expressions evaluated into register code: the load schemes, parked and spilled
// results, call operands, refused forms; the code assembles.
#include <gtest/gtest.h>

#include <string>

#include "briobasic/tests/ExpressionFixture.h"
#include "testsupport/ArmTools.h"

namespace brio {
namespace {

// Compiles one infix text at a time through the fixture and compares the register code with the
// exact expected text. The fixture keeps variables a to j in the frame and marks r4 as taken by u,
// so parked results start at r5. The tests go from single loads to results kept across a call,
// then to more pending results than registers, and last to forms that convert to postfix but are
// refused in evaluation.
class ExpressionCodeTest : public ExpressionFixture {
 protected:
  // Comment lines are left out, so the tables list instructions only.
  std::string Evaluate(const std::string& text) { return Compile(text, false); }
};

// The order of operands is kept even when the right one is computed first: for "a - 2 * b" the
// product lands in r0, moves to r1, and a is then loaded into r0 for the subtraction.
TEST_F(ExpressionCodeTest, LoadSchemes) {
  struct Case {
    const char* infix;
    const char* code;
  } cases[] = {
      {"2", "\tmovw r0,#0x0002\n"},
      {"a + b", "\tldr r0,[sp,#0]\n\tldr r1,[sp,#4]\n\tadd r0,r1\n"},
      {"a - 2 * b",
       "\tmovw r0,#0x0002\n\tldr r1,[sp,#4]\n\tsmull r0,r1,r0,r1\n\tmov r1,r0\n\tldr r0,[sp,#0]\n\tsub r0,r0,r1\n"},
      {"(a + b) * (c + d)",
       "\tldr r0,[sp,#0]\n\tldr r1,[sp,#4]\n\tadd r0,r1\n\tmov r5,r0\n\tldr r0,[sp,#8]\n\tldr r1,[sp,#12]\n"
       "\tadd r0,r1\n\tmov r1,r0\n\tmov r0,r5\n\tsmull r0,r1,r0,r1\n"},
      {"u / 3", "\tmov r0,r4\n\tmovw r1,#0x0003\n\tudiv r0,r0,r1\n"},
      {"(a + b) * -c",
       "\tldr r0,[sp,#0]\n\tldr r1,[sp,#4]\n\tadd r0,r1\n\tmov r5,r0\n\tldr r0,[sp,#8]\n\trsb r0,r0,#0\n"
       "\tmov r1,r0\n\tmov r0,r5\n\tsmull r0,r1,r0,r1\n"},
      {"a + seven()", "\tbl seven\n\tmov r1,r0\n\tldr r0,[sp,#0]\n\tadd r0,r1\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Evaluate(c.infix), c.code) << c.infix;
    // The variable in r4 must survive each expression, or later code would read a lost value.
    EXPECT_EQ(expression.Registers().FindRegister(kR4)->content, kContentVariable) << c.infix;
  }
  EXPECT_TRUE(RecordedReports().empty());
}

// Both calls return in r0, so the first result waits in r5 while the second call runs.
TEST_F(ExpressionCodeTest, TwoCallsKeepTheFirstResult) {
  EXPECT_EQ(Evaluate("seven() - seven()"),
            "\tbl seven\n\tmov r5,r0\n\tbl seven\n\tmov r1,r0\n\tmov r0,r5\n\tsub r0,r0,r1\n");
}

TEST_F(ExpressionCodeTest, PendingResultsSpillPastR11) {
  // u holds r4: r5 to r11 take seven results, the next three go to spill slots of
  // the frame after its ten variables.
  const std::string code = Evaluate(
      "(a + b) * ((c + d) * ((e + f) * ((g + h) * ((i + j) * ((a + c) * ((b + d) * ((e + g) * ((f + h) * "
      "((a + j) * (b + i))))))))))");
  ASSERT_NE(code, "failed");
  EXPECT_NE(code.find("\tmov r11,r0\n\tldr"), std::string::npos);
  // The sums up to (b + d) fill r5 to r11. Then (e + g), (f + h) and (a + j) go to offsets 40, 44
  // and 48, each store followed by the first load of the next sum, and they are read back in
  // reverse order.
  for (const char* slot :
       {"\tstr r0,[sp,#40]\n\tldr r0,[sp,#20]\n", "\tstr r0,[sp,#44]\n\tldr r0,[sp,#0]\n",
        "\tstr r0,[sp,#48]\n\tldr r0,[sp,#4]\n", "\tldr r0,[sp,#48]\n", "\tldr r0,[sp,#44]\n", "\tldr r0,[sp,#40]\n"}) {
    EXPECT_NE(code.find(slot), std::string::npos) << slot << code;
  }
  // Three slots of 4 bytes.
  EXPECT_EQ(CurrentFrame().SpillBytes(), 12);
  // Spilling uses the frame only; moving sp inside an expression would shift the offsets of the
  // variables.
  EXPECT_EQ(code.find("sub sp"), std::string::npos);
  EXPECT_EQ(code.find("r4,"), std::string::npos);
  EXPECT_TRUE(qztest::AssembleThumb(".syntax unified\n.thumb\n" + code).messages.empty());
}

TEST_F(ExpressionCodeTest, RefusedForms) {
  struct Case {
    const char* infix;
    const char* report;
  } cases[] = {
      {"a + 1.5", "Float values are not supported"},
      {"a ^ 2", "the operator ^ is not supported"},
      {"~a", "the operator ~ is not supported"},
  };
  for (const Case& c : cases) {
    // Drops the report of the previous case, so that exactly one is expected each time.
    ClearRecordedReports();
    EXPECT_EQ(Evaluate(c.infix), "failed") << c.infix;
    ASSERT_EQ(RecordedReports().size(), 1u) << c.infix;
    EXPECT_NE(RecordedReports()[0].find(c.report), std::string::npos) << RecordedReports()[0];
  }
}

}  // namespace
}  // namespace brio
