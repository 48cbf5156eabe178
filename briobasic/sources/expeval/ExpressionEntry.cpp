/*
 * Compiles one expression by running ExpToCode's conversion and then its evaluation into a code
 * buffer, logging the outcome. The string form runs the same path with the character source
 * switched to a given text. The statement form wraps the code in a tree node and hands the
 * registers it used back to the parent.
 */
#include "briobasic/sources/expeval/ExpressionEntry.h"

#include <string>

#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/TraceLog.h"

namespace brio {

bool CanStartExpression() {
  const char c = SourceCurrent();
  return IsDigit(c) || c == '&' || c == '(' || UnarySignOperator(c) != 0;
}

bool BeginExpression(ExpToCode& expression, CodeBuffer& buffer, int32_t stackBias) {
  ReportLog().LogPrint("\nBegin Expression\n");
  ReportLog().Indent();
  expression.Reset();
  expression.SetCodeBuffer(&buffer);
  expression.SetStackBias(stackBias);
  TypedValue value;
  // Evaluation reads the postfix list the conversion leaves, so a failed conversion skips it.
  const bool compiled = expression.ConvertToPostfix() && expression.EvaluatePostfix(value);
  ReportLog().Outdent();
  if (!compiled) {
    ReportLog().LogPrint("\nERROR: EXPRESSION\n");
    return false;
  }
  ReportLog().LogPrint("\nEnd Expression, used registers are [ %s ]\n", expression.Registers().UsedRegisterNames());
  return true;
}

bool BeginExpressionString(ExpToCode& expression, CodeBuffer& buffer, std::string_view text) {
  // A string_view need not end in a zero; this copy supplies one and outlives the compilation that
  // reads it.
  const std::string copy(text);
  StringReader().SetText(copy.c_str());
  SelectStringSource();
  // Makes the first character of the text current, where the conversion starts reading.
  SourceAdvance();
  const bool compiled = BeginExpression(expression, buffer);
  SelectScriptSource();
  return compiled;
}

bool CompileExpressionStatement(ExpToCode& expression, CodeTreeNode& parent, int32_t stackBias) {
  CodeTreeNode node(CTKINDOF_EXPR, "expr");
  // An empty register set is filled before it is copied, because the evaluation takes its
  // registers from that copy.
  if (parent.Registers().GetCount() == 0) parent.Registers().ResetFromTable();
  expression.Registers() = parent.Registers();
  if (!BeginExpression(expression, *node.Buffer(0), stackBias)) return false;
  node.detail = expression.PostfixText();
  return parent.MergeUsed(expression.Registers()) && parent.AddChild(std::move(node));
}

}  // namespace brio
