// Expressions from infix to postfix: precedence, unary signs, calls, ends, bounds.
#include <gtest/gtest.h>

#include <string>

#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/expeval/ExpToCode.h"
#include "briobasic/tests/BriobasicFixture.h"

namespace brio {
namespace {

// Converts infix text to postfix on one reused converter and compares the result. The set-up
// declares the names the expressions may use and gives the converter a stand-alone reader for call
// arguments. Each conversion then reads characters from a string through the shared character
// source, which keeps the position where the expression ended. The tests check that position as
// well as the postfix text, since a caller goes on reading from there. The reader and the selected
// source are shared state, so the tear-down puts both back.
class ExpToCodeTest : public BriobasicFixture {
 protected:
  void SetUp() override {
    BriobasicFixture::SetUp();
    for (const char* name : {"a", "b", "c", "d", "x"}) GetBasicTables().locals.Insert(name)->typeId = kTypeInteger;
    GetBasicTables().procedures.Insert("f")->returnType = kTypeInteger;
    // A call's argument list, read as the call parser does: up to its ")".
    ExpToCode::SetCallReader([](const ProcRecord&, CodeTreeNode&) {
      while (SourceCurrent() != ')' && !SourceAtEnd()) SourceAdvance();
      // Steps over the ")" so that the conversion goes on behind the call. The loop stops at the
      // first ")", so an argument list here cannot hold parentheses of its own.
      SourceAdvance();
      return true;
    });
  }
  void TearDown() override {
    ExpToCode::SetCallReader(nullptr);
    SelectScriptSource();
    BriobasicFixture::TearDown();
  }

  // Converts `text`; the postfix text, or "failed".
  std::string Convert(const std::string& text) {
    StringReader().SetText(text.c_str());
    SelectStringSource();
    // Makes the first character current before the conversion starts.
    SourceAdvance();
    expression.Reset();
    return expression.ConvertToPostfix() ? expression.PostfixText() : "failed";
  }

  ExpToCode expression;
};

// Operators of equal rank group from the left, "^" included: "a ^ b ^ c" gives "a b ^ c ^ ", not
// "a b c ^ ^ ".
TEST_F(ExpToCodeTest, PostfixTable) {
  struct Case {
    const char* infix;
    const char* postfix;
    // An unmatched ")" ends the expression without being consumed: "1 + 2) * 3" yields "1 2 + "
    // and leaves ")" for the caller.
    char next;  // the character left current
  } cases[] = {
      {"a - b * c + d", "a b c * - d + ", '\0'},
      {"a - b + c", "a b - c + ", '\0'},
      {"a ^ b ^ c", "a b ^ c ^ ", '\0'},
      {"a * b - c / d", "a b * c d / - ", '\0'},
      {"a < b + 1", "a b 1 + < ", '\0'},
      {"a <= b", "a b <= ", '\0'},
      {"-x", "x UN- ", '\0'},
      {"-(a + b)", "a b + UN- ", '\0'},
      {"2 * -3", "2 3 UN- * ", '\0'},
      {"!a = ~b", "a UN! b UN~ = ", '\0'},
      {"f(2) + 1", "f(...) 1 + ", '\0'},
      {"a + f(b, 3) * 2", "a f(...) 2 * + ", '\0'},
      {"a + b * c ^ d\r\nnext", "a b c d ^ * + ", '\r'},
      {"a then", "a ", 't'},
      {"(a + 1), b", "a 1 + ", ','},
      {"1 + 2) * 3", "1 2 + ", ')'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Convert(c.infix), c.postfix) << c.infix;
    EXPECT_EQ(SourceCurrent(), c.next) << c.infix;
  }
  EXPECT_TRUE(RecordedReports().empty());
  EXPECT_EQ(Convert("a-b*c"), "a b c * - ");
  EXPECT_EQ(expression.InfixText(), "a-b*c");
}

TEST_F(ExpToCodeTest, RefusedExpressions) {
  const std::string longName(32, 'n');
  std::string manyItems;
  // Gives 131 numbers and 130 operators, 261 items in all.
  for (int i = 0; i < 130; ++i) manyItems += "1+";
  manyItems += "1";
  const char* cases[] = {"(a + b", "a + tick", "a * y", "", "a +", "a 5", nullptr};
  for (const char* text : cases) {
    // The null pointer ends the list; the empty string before it is a case of its own.
    if (!text) break;
    EXPECT_EQ(Convert(text), "failed") << text;
  }
  EXPECT_EQ(Convert(longName), "failed");
  EXPECT_EQ(Convert(manyItems), "failed");
  // Each refusal reports once: six from the list and two after it. The indexes below follow that
  // order, so a new case in the list shifts them.
  ASSERT_EQ(RecordedReports().size(), 8u);
  EXPECT_EQ(RecordedReports()[1], "Undefined identifier <tick>");
  EXPECT_EQ(RecordedReports()[3], "an expression expected, found the end of the script");
  EXPECT_EQ(RecordedReports()[4], "incomplete expression <a+>");
  EXPECT_EQ(RecordedReports()[5], "<5> after the expression <a>");
  EXPECT_EQ(CompilerGetErrorCount(), 8);
}

}  // namespace
}  // namespace brio
