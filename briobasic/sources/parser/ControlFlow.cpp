#include "briobasic/sources/parser/ControlFlow.h"

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/NameLookup.h"
#include "briobasic/sources/TraceLog.h"
#include "briobasic/sources/expeval/ExpressionEntry.h"
#include "briobasic/sources/parser/Lexer.h"
#include "briobasic/sources/parser/Parser.h"
#include "briobasic/sources/parser/ProcedureDefinition.h"
#include "briobasic/sources/parser/StatementSupport.h"
#include "briobasic/sources/target/CommentLines.h"
#include "briobasic/sources/target/LineBuilders.h"
#include "briobasic/sources/target/OperationEmitters.h"

namespace brio {
namespace {

constexpr uint16_t kKeywordThen = 3;
constexpr uint16_t kKeywordTo = 14;
constexpr uint16_t kKeywordStep = 15;

void Banner(CodeBuffer& buffer, const char* text) {
  AppendSeparator(buffer);
  AppendComment(buffer, 1, "%s", text);
  AppendSeparator(buffer);
}

// An expression from the source into `buffer`, with the block's registers.
bool BlockExpression(CodeBuffer& buffer, CodeTreeNode& block, ExpToCode& expression) {
  expression.Registers() = block.Registers();
  const bool compiled = BeginExpression(expression, buffer);
  block.MergeUsed(expression.Registers());
  return compiled;
}

bool BlockExpressionString(CodeBuffer& buffer, CodeTreeNode& block, const std::string& text) {
  ExpToCode expression;
  expression.Registers() = block.Registers();
  const bool compiled = BeginExpressionString(expression, buffer, text);
  block.MergeUsed(expression.Registers());
  return compiled;
}

bool StartsCondition() { return CanStartExpression() || IsLetter(SourceCurrent()); }

// A block node that starts from the registers of the block around it.
CodeTreeNode InnerBlock(uint8_t kind, const char* name, CodeTreeNode& parent) {
  CodeTreeNode node(kind, name);
  node.MergeBusyAndUsed(parent.Registers());
  return node;
}

bool ParseElse(CodeTreeNode& elseNode, const BasicToken& thenEnd) {
  if (thenEnd.keywordId == kEndIf) return true;
  if (thenEnd.keywordId != kEndElse) return InternalFailure("controlflow", __LINE__);
  BasicToken end;
  if (!Level_Statements(end, elseNode)) return false;
  if (end.kind == TK_KEYWORD && end.keywordId == kEndIf) return true;
  ReportScriptError(platform::Format("line %d: the ELSE block ends only at \"end if\"", SourceLine()));
  return false;
}

}  // namespace

bool Level_If(CodeTreeNode& parent) {
  if (!StartsCondition()) {
    ExpectingExpressionBox();
    return false;
  }
  CodeBuffer condition;
  Banner(condition, "IF THEN [CONDITION]\n");
  ExpToCode expression;
  if (!BlockExpression(condition, parent, expression)) {
    SyntaxErrorBox();
    return false;
  }
  if (!ExpectKeyword(kKeywordThen)) return false;
  CodeTreeNode thenNode = InnerBlock(CTKINDOF_STATEMENTS, "if [then] statements", parent);
  CodeTreeNode elseNode = InnerBlock(CTKINDOF_STATEMENTS, "if [then] statements", parent);
  CodeTreeNode exitNode(CTKINDOF_BUNDLE, "if exit block");
  CodeTreeNode ifNode(CTKINDOF_IF, "if/then/else");
  Banner(thenNode.Head(), "[THEN]\n");
  Banner(elseNode.Head(), "[ELSE]\n");
  NewNumberedLabel(thenNode.Head());
  const int32_t elseLabel = NewNumberedLabel(elseNode.Head());
  BasicToken end;
  if (!Level_Statements(end, thenNode) || end.kind != TK_KEYWORD) return false;
  if (!ParseElse(elseNode, end)) return false;
  Banner(exitNode.Head(), "[IF EXITING LABEL]\n");
  const int32_t exitLabel = NewNumberedLabel(*exitNode.BundleBuffer());
  AddBranchFalseLine(condition, elseLabel);
  ifNode.Buffer(0)->AppendBuffer(condition);
  if (!elseNode.GetChildren().empty()) {
    Banner(thenNode.Tail(), "[THEN-BLOCK-EXIT]\n");
    AddBranchLine(thenNode.Tail(), exitLabel);
    Banner(elseNode.Tail(), "[ELSE-BLOCK-EXIT] - FALL THROUGH\n");
  }
  parent.MergeUsed(thenNode.Registers());
  parent.MergeUsed(elseNode.Registers());
  return ifNode.AddChild(thenNode) && ifNode.AddChild(elseNode) && ifNode.AddChild(exitNode) && parent.AddChild(ifNode);
}

bool Level_For(CodeTreeNode& parent) {
  const int32_t forLine = SourceLine();
  const int32_t procedure = CurrentProcedure().number;
  CodeTreeNode forNode = InnerBlock(CTKINDOF_FOR, "for", parent);
  BasicToken token;
  if (!ExpectTokenKind(token, TK_IDENT)) return InternalFailure("controlflow", __LINE__);
  const std::string name = token.text.data();
  const VarRecord* variable = LookupVariable(name.c_str(), kScopeAll);
  if (!variable) {
    PushUndefinedNameMessage("Undefined identifier <%s>\n", name);
    return false;
  }
  const VarRecord loopVariable = *variable;
  if (!ExpectTokenKind(token, TK_ASSIGN)) return InternalFailure("controlflow", __LINE__);
  CodeBuffer init;
  ExpToCode start;
  if (!BlockExpression(init, forNode, start) || !ExpectKeyword(kKeywordTo))
    return InternalFailure("controlflow", __LINE__);
  CodeBuffer limit;
  ExpToCode end;
  if (!BlockExpression(limit, forNode, end)) return InternalFailure("controlflow", __LINE__);
  SourceMark();
  if (NextToken(token, TK_KEYWORD) && token.keywordId == kKeywordStep) {
    SourceDropMark();
    ReportScriptError(platform::Format("line %d: FOR with STEP is not supported", forLine));
    return false;
  }
  SourceRewind();
  BasicToken blockEnd;
  if (!Level_Statements(blockEnd, forNode)) return InternalFailure("controlflow", __LINE__);
  if (blockEnd.kind != TK_KEYWORD || blockEnd.keywordId != kEndNext) return InternalFailure("controlflow", __LINE__);
  const int32_t nextLine = SourceLine();
  if (!ExpectToken(token, TK_IDENT) || name != token.text.data()) return InternalFailure("controlflow", __LINE__);

  CodeBuffer& initBlock = *forNode.Buffer(0);
  AppendSeparator(initBlock);
  AppendLineComment(initBlock, 1, forLine, "FOR <%s> = <%s> TO <%s> STEP <%s>\n", name, start.InfixText(),
                    end.InfixText(), "");
  AppendSeparator(initBlock);
  AddBreakpointMarker(initBlock, procedure, 0, forLine, kPointFni);
  AppendComment(initBlock, 1, "[FOR: initCode]\n");
  initBlock.AppendBuffer(init);
  EmitAssignToVariable(initBlock, loopVariable);
  CodeBuffer& loopBlock = *forNode.Buffer(1);
  Banner(loopBlock, "FOR label\n");
  const int32_t loopLabel = NewNumberedLabel(loopBlock);
  CodeBuffer& exitBlock = *forNode.Buffer(5);
  Banner(exitBlock, "FOR EXITING Label\n");
  AddBreakpointMarker(exitBlock, procedure, 0, nextLine, kPointFne);
  const int32_t exitLabel = NewNumberedLabel(exitBlock);
  Banner(exitBlock, "END FOR-NEXT BLOCK\n");

  CodeBuffer& test = *forNode.Buffer(2);
  Banner(test, "TO (ConditionCheck) Code\n");
  AddBreakpointMarker(test, procedure, 0, forLine, kPointFnc1);
  test.AppendBuffer(limit);
  EmitMoveRegister(test, kR1, kR0);
  EmitLoadVariable(test, kR0, name.c_str());
  if (EmitOperation(test, kOpLessEqual, loopVariable.typeId, kR0, kR1) != 0) return false;
  AddBranchFalseLine(test, exitLabel);
  AddBreakpointMarker(test, procedure, 0, nextLine, kPointFnc2);

  CodeBuffer& next = *forNode.Buffer(4);
  Banner(next, platform::Format("NEXT <%s>\n", name).c_str());
  if (!BlockExpressionString(next, forNode, name + " + 1")) return InternalFailure("controlflow", __LINE__);
  EmitAssignToVariable(next, loopVariable);
  AddBranchLine(next, loopLabel);
  parent.MergeUsed(forNode.Registers());
  return parent.AddChild(forNode);
}

bool Level_Return(CodeTreeNode& parent) {
  const ProcedureContext& context = CurrentProcedure();
  if (!context.active) return InternalFailure("controlflow", __LINE__);
  CodeTreeNode bundle(CTKINDOF_BUNDLE, "return");
  AppendSeparator(*bundle.BundleBuffer());
  AppendComment(*bundle.BundleBuffer(), 1, "RETURN\n");
  if (StartsCondition()) {
    ExpToCode expression;
    if (!CompileExpressionStatement(expression, parent)) return false;
  }
  AddBranchLine(*bundle.BundleBuffer(), context.leaveLabel);
  return parent.AddChild(bundle);
}

}  // namespace brio
