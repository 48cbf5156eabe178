// The expression entry points and the error boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/expeval/ExpressionEntry.h"
#include "briobasic/sources/parser/BasicToken.h"
#include "briobasic/tests/BriobasicFixture.h"
#include "platform/MessageBox.h"

namespace brio {
namespace {

// Drives the entry points that callers use for expressions, and the two error boxes. Text is fed
// through the shared string source, and results are read from the expression, the parent tree node
// and the recorded reports. A message handler stands in for the real boxes: it stores each title
// and text and answers OK. The handler and the source selection reach beyond one test, so the
// tear-down resets both.
class ExpressionEntryTest : public BriobasicFixture {
 protected:
  void SetUp() override {
    BriobasicFixture::SetUp();
    *GetBasicTables().locals.Insert("a") = VarRecord{kVarDim, 0, 0, "a", kTypeInteger, 0};
    *GetBasicTables().locals.Insert("b") = VarRecord{kVarDim, 0, 4, "b", kTypeByte, 0};
    *GetBasicTables().locals.Insert("k") = VarRecord{kVarDim, 0, 0, "k", kTypeInteger, kR4};
    platform::SetMessageHandler(
        [this](const std::string& title, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          boxes.push_back(title + ":" + text);
          return static_cast<int>(platform::kAnswerOk);
        });
  }
  void TearDown() override {
    // The handler captures this fixture, so it must be gone before the fixture is destroyed.
    platform::SetMessageHandler({});
    SelectScriptSource();
    BriobasicFixture::TearDown();
  }
  void Source(const char* text) {
    StringReader().SetText(text);
    SelectStringSource();
    // Leaves the first character of the text current, which is where the entry points begin to
    // look.
    SourceAdvance();
  }

  std::vector<std::string> boxes;
  ExpToCode expression;
};

// The check goes by the current character alone: signs, "(", digits and "&" start an expression
// here, while the name in "x + 1" does not.
TEST_F(ExpressionEntryTest, CanStartExpression) {
  const struct {
    const char* text;
    bool starts;
  } cases[] = {{"x + 1", false}, {"-x", true}, {"(x)", true}, {"3", true},   {"+1", true},
               {"*2", false},    {"!x", true}, {"~x", true},  {"&FF", true}, {"=1", false}};
  for (const auto& c : cases) {
    Source(c.text);
    EXPECT_EQ(CanStartExpression(), c.starts) << c.text;
  }
}

TEST_F(ExpressionEntryTest, StatementNodeStartsFromTheParentsRegisters) {
  CodeTreeNode parent(CTKINDOF_STATEMENTS, "block");
  parent.Registers().ResetFromTable();
  // Takes r4 in the parent before compiling, so the expression must park its own results
  // elsewhere.
  parent.Registers().Allocate(16, kContentVariable, 0, kRegTemporary, kMindBusy);  // k in r4
  // The last ")" has no partner and must stay current for the caller.
  Source("(a + b) * (k + 1))");
  ASSERT_TRUE(CompileExpressionStatement(expression, parent));
  EXPECT_EQ(SourceCurrent(), ')');
  ASSERT_EQ(parent.GetChildren().size(), 1u);
  const CodeTreeNode& node = parent.GetChildren()[0];
  EXPECT_EQ(node.GetName(), "expr");
  EXPECT_EQ(node.detail, "a b + k 1 + * ");
  // The registers used by the child show up in the parent: r0 and r1 for the operands, r4 for k,
  // r5 for the parked sum.
  EXPECT_EQ(parent.UsedRegisterNames(), "r0,r1,r4,r5");
  EXPECT_EQ(expression.Result().type, kTypeInteger);
  EXPECT_EQ(expression.Result().metric, 32);
  // The sum a + b has to wait in r5 while k + 1 is computed in r0 and r1.
  bool parkedInR5 = false;
  for (const CodeLine& line : node.Buffer(0)->GetLines())
    parkedInR5 |= line.kind == LINE_MVR && line.destination == kR5;
  EXPECT_TRUE(parkedInR5);
}

TEST_F(ExpressionEntryTest, FailuresAreReported) {
  CodeBuffer buffer;
  EXPECT_FALSE(BeginExpressionString(expression, buffer, ""));
  EXPECT_FALSE(BeginExpressionString(expression, buffer, "a ^ 2"));
  EXPECT_FALSE(BeginExpressionString(expression, buffer, "(a + 1"));
  EXPECT_EQ(RecordedReports().size(), 3u);
  CodeTreeNode parent(CTKINDOF_STATEMENTS, "block");
  Source("a + nothing");
  EXPECT_FALSE(CompileExpressionStatement(expression, parent));
  // A failed expression leaves no half-built node in the tree.
  EXPECT_TRUE(parent.GetChildren().empty());
}

TEST_F(ExpressionEntryTest, BoxesGoThroughTheHandlerAndArePushed) {
  Source("  ?");
  // Source() made the first blank current; two more steps reach the "?", which the second box
  // names as the character found.
  SourceAdvance();
  SourceAdvance();
  BasicToken token;
  token.text[0] = '?';
  UnexpectedCharacterBox(token);
  ExpectingExpressionBox();
  ASSERT_EQ(boxes.size(), 2u);
  // Only the beginning of each box text is compared.
  EXPECT_EQ(boxes[0].rfind("ERROR:__err_unexpected_char <?> ", 0), 0u) << boxes[0];
  EXPECT_EQ(boxes[1].rfind("ERROR:__err_expecting_expression ", 0), 0u) << boxes[1];
  // Each box also queues a numbered message, in the order of the calls.
  EXPECT_EQ(Queued(), (std::vector<std::string>{"ERROR: (BBA20002) unexpected character <?>",
                                                "ERROR: (BBA20013) an expression expected, found <?>"}));
}

}  // namespace
}  // namespace brio
