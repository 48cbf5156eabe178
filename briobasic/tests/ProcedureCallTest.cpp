// Calls of script procedures: the call node and its code, the refused lists.
#include <gtest/gtest.h>

#include <string>

#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/ProcedureCall.h"
#include "briobasic/sources/target/AsmOutput.h"
#include "briobasic/tests/BriobasicFixture.h"

namespace brio {
namespace {

// Parses argument lists for a procedure named foo and checks the call node that is hung under the
// parent, or its absence after a refusal. Call() declares the wanted number of Integer parameters,
// loads the text and parses it. Code() then reads the parent's first child only, so a test that
// makes a second successful call must clear the children in between.
class ProcedureCallTest : public BriobasicFixture {
 protected:
  void TearDown() override {
    SelectScriptSource();
    BriobasicFixture::TearDown();
  }
  bool Call(const char* text, std::size_t declared) {
    procedure.name = "foo";
    procedure.args.assign(declared, ArgRecord{"p", kTypeInteger, 0, 0});
    StringReader().SetText(text);
    SelectStringSource();
    SourceAdvance();
    return ParseProcedureCall(procedure, parent);
  }
  std::string Code() const {
    std::string text;
    for (const CodeLine& line : parent.GetChildren().at(0).Buffer(0)->GetLines()) {
      const std::string part = CodeLineText(line);
      if (part.rfind("\t#", 0) != 0) text += part;
    }
    return text;
  }

  ProcRecord procedure;
  CodeTreeNode parent{CTKINDOF_STATEMENTS, "block"};
};

TEST_F(ProcedureCallTest, ArgumentsArePlacedBeforeTheCall) {
  ASSERT_TRUE(Call("()", 0));
  EXPECT_EQ(Code(), "\tbl foo\n");
  parent.ClearChildren();
  ASSERT_TRUE(Call("(1, 2 + 3) + 4", 2));
  // Parsing stops right after the closing parenthesis and leaves " + 4" to the caller.
  EXPECT_EQ(SourceCurrent(), ' ');
  // Each value is parked in an 8-byte stack slot, because computing 2 + 3 would overwrite the 1 in
  // r0. The second slot pushes the first up to sp+8, so r0 is loaded from there and r1 from sp,
  // and all 16 bytes are released before the call.
  EXPECT_EQ(Code(),
            "\tmovw r0,#0x0001\n\tsub sp,sp,#8\n\tstr r0,[sp]\n\tmovw r0,#0x0002\n\tmovw r1,#0x0003\n\tadd r0,r1\n"
            "\tsub sp,sp,#8\n\tstr r0,[sp]\n\tldr r0,[sp,#8]\n\tldr r1,[sp,#0]\n\tadd sp,sp,#16\n\tbl foo\n");
  EXPECT_EQ(parent.UsedRegisterNames(), "r0,r1");
}

TEST_F(ProcedureCallTest, ArgumentsKeepOffTheBlocksRegisters) {
  parent.Registers().ResetFromTable();
  // The mask 16 is bit 4. The sum 1 + 2 must survive the computing of 3 + 4, and with r4 taken it
  // goes to r5.
  parent.Registers().Allocate(16, kContentVariable, 0, kRegTemporary, kMindBusy);  // r4 holds a variable
  ASSERT_TRUE(Call("((1 + 2) * (3 + 4))", 1));
  EXPECT_EQ(Code().find("r4"), std::string::npos) << Code();
  EXPECT_NE(Code().find("mov r5,r0"), std::string::npos) << Code();
}

TEST_F(ProcedureCallTest, RefusedLists) {
  std::string many = "(";
  // The declared count is also 65, so only the limit of 64 can refuse this list.
  for (int k = 0; k < 65; ++k) many += k ? ",1" : "1";
  many += ")";
  const struct {
    std::string text;
    std::size_t declared;
    const char* report;
  } cases[] = {
      {"1)", 1, "\"(\" expected, found <1>"},          {"(1, 2)", 1, "more arguments than the 1 declared"},
      {"(1)", 2, "1 arguments for the 2 declared"},    {"(1 two)", 2, "\",\" or \")\" expected"},
      {"(1 ^ 2)", 1, "argument 1 cannot be compiled"}, {many, 65, "more than 64 arguments"},
  };
  for (const auto& c : cases) {
    ClearRecordedReports();
    EXPECT_FALSE(Call(c.text.c_str(), c.declared)) << c.text;
    EXPECT_TRUE(parent.GetChildren().empty()) << c.text;
    ASSERT_FALSE(RecordedReports().empty()) << c.text;
    // Only the last report is compared, since a failing argument may report its own error first.
    EXPECT_NE(RecordedReports().back().find(c.report), std::string::npos) << RecordedReports().back();
  }
}

}  // namespace
}  // namespace brio
