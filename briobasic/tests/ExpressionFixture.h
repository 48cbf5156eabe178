// Test variables and procedures for compiled expressions: a to j Integer in the
// frame (offsets 0 to 36, spill slots after them), u ULong in r4 (taken in the expression's registers),
// seven() and wone(1 argument) to wsix(6 arguments) returning Integer.
#pragma once

#include <string>

#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/ProcedureFrame.h"
#include "briobasic/sources/expeval/ExpToCode.h"
#include "briobasic/sources/target/AsmOutput.h"
#include "briobasic/tests/BriobasicFixture.h"

namespace brio {

inline const char* const kWeighted[] = {"seven", "wone", "wtwo", "wthree", "wfour", "wfive", "wsix"};

class ExpressionFixture : public BriobasicFixture {
 protected:
  void SetUp() override {
    BriobasicFixture::SetUp();
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}) {
      const int32_t offset = CurrentFrame().TakeVariableSlot(4);
      *GetBasicTables().locals.Insert(name) = VarRecord{kVarDim, 0, offset, name, kTypeInteger, 0};
    }
    *GetBasicTables().locals.Insert("u") = VarRecord{kVarDim, 0, 0, "u", kTypeULong, kR4};
    for (int n = 0; n <= 6; ++n) {
      ProcRecord* callee = GetBasicTables().procedures.Insert(kWeighted[n]);
      callee->name = kWeighted[n];
      callee->returnType = kTypeInteger;
      for (int k = 0; k < n; ++k) callee->args.push_back(ArgRecord{"p", kTypeInteger, 0, 0});
    }
  }
  void TearDown() override {
    SelectScriptSource();
    BriobasicFixture::TearDown();
  }

  // The code of `text` as assembler text (comment lines only with `comments`);
  // "failed" when it does not compile.
  std::string Compile(const std::string& text, bool comments) {
    StringReader().SetText(text.c_str());
    SelectStringSource();
    SourceAdvance();
    buffer.Reset();
    CurrentFrame().StartStatement();
    expression.Reset();
    expression.SetCodeBuffer(&buffer);
    expression.Registers().ResetFromTable();
    expression.Registers().Allocate(16, kContentVariable, 0, kRegTemporary, kMindBusy);
    TypedValue result;
    if (!expression.ConvertToPostfix() || !expression.EvaluatePostfix(result)) return "failed";
    std::string code;
    for (const CodeLine& line : buffer.GetLines()) {
      const std::string part = CodeLineText(line);
      if (comments || part.rfind("\t#", 0) != 0) code += part;
    }
    return code;
  }

  ExpToCode expression;
  CodeBuffer buffer;
};

}  // namespace brio
