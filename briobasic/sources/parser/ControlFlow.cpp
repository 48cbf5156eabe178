#include "briobasic/sources/parser/ControlFlow.h"

#include <cstdint>

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/NameLookup.h"
#include "briobasic/sources/ProcedureFrame.h"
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

// How a FOR loop counts. Without STEP it adds 1 through the expression "<name> + 1"
// and tests with "<=". With STEP it counts: it adds the step, tests with "<=" for a
// step going up and ">=" for one going down, and ends when the next value would
// leave the loop variable's type; a loop without STEP whose constant end is the
// largest value of that type, or past it, counts by 1 so that it ends.
struct LoopStep {
  bool counting = false;
  bool constant = true;
  TypedValue value{kTypeInteger, 1, 0.0};  // a constant step
  int32_t slot = 0;                        // the frame slot of a computed step
  int sign = 1;                            // 1 up, -1 down, 0 known only at run time
};

bool ReadStep(const ExpToCode& expression, int32_t line, LoopStep& step) {
  step.counting = true;
  step.constant = expression.ConstantValue(step.value);
  if (!step.constant) {
    step.sign = IsSignedType(expression.Result().type) ? 0 : 1;
    return true;
  }
  if (step.value.integer == 0) {
    ReportScriptError(platform::Format("line %d: a FOR loop with STEP 0 would never end", line));
    return false;
  }
  step.sign = step.value.integer < 0 ? -1 : 1;
  return true;
}

bool EndsPastTypeMaximum(const ExpToCode& end, uint16_t type) {
  TypedValue value;
  if (!end.ConstantValue(value)) return false;
  if (IsSignedType(type)) return value.integer == INT32_MAX;
  const uint8_t bits = TypeMetric(type);
  const uint32_t maximum = bits >= 32 ? UINT32_MAX : (1u << bits) - 1;
  return static_cast<uint32_t>(value.integer) >= maximum;
}

// The frame slot of a computed step, held while the loop's body is parsed.
class HeldStepSlot {
 public:
  explicit HeldStepSlot(LoopStep& step) : held_(!step.constant) {
    if (held_) step.slot = CurrentFrame().HoldSpillSlot();
  }
  ~HeldStepSlot() {
    if (held_) CurrentFrame().ReleaseSpillSlot();
  }
  HeldStepSlot(const HeldStepSlot&) = delete;
  HeldStepSlot& operator=(const HeldStepSlot&) = delete;

 private:
  bool held_;
};

void LoadStep(CodeBuffer& buffer, uint8_t reg, const LoopStep& step) {
  if (step.constant) {
    EmitLoadImmediate(buffer, reg, step.value);
    return;
  }
  AppendComment(buffer, 1, "LoadStep %s <- [sp,#%d]\n", RegisterTableName(reg), step.slot);
  EmitFrameLoad(buffer, reg, kTypeInteger, step.slot);
}

// The step computed once, kept in its slot; a step of 0 makes no pass.
void WriteComputedStep(CodeBuffer& init, const CodeBuffer& stepCode, const LoopStep& step, int32_t exitLabel) {
  AppendComment(init, 1, "[FOR: stepCode]\n");
  init.AppendBuffer(stepCode);
  AppendComment(init, 1, "StoreStep r0 -> [sp,#%d]\n", step.slot);
  EmitFrameStore(init, kR0, kTypeInteger, step.slot);
  AppendComment(init, 1, "[STEP 0: the loop makes no pass]\n");
  AddBranchFalseLine(init, exitLabel);
}

// r0 = r0 `up` r1 for a step going up, r0 `down` r1 for one going down; with the
// sign known only at run time r0 and r1 are swapped for a negative step and `up`
// serves both (r2 and r3 are scratch).
int EmitStepComparison(CodeBuffer& buffer, uint8_t up, uint8_t down, uint16_t type, const LoopStep& step) {
  if (step.sign == 0) {
    AppendComment(buffer, 1, "[swap r0 r1 for a step going down]\n");
    LoadStep(buffer, kR2, step);
    AppendInstruction(buffer, "asr r2,r2,#31");
    AppendInstruction(buffer, "eor r3,r0,r1");
    AppendInstruction(buffer, "and r3,r3,r2");
    AppendInstruction(buffer, "eor r0,r0,r3");
    AppendInstruction(buffer, "eor r1,r1,r3");
  }
  return EmitOperation(buffer, step.sign < 0 ? down : up, type, kR0, kR1);
}

// The variable plus the step is stored; the loop ends when that value left the
// variable's type: a narrow type keeps other bits than the sum, a 32-bit sum that
// wrapped did not move the way the step goes.
bool WriteCountingNext(CodeBuffer& next, const VarRecord& variable, const LoopStep& step, int32_t exitLabel) {
  const char* name = variable.name.c_str();
  EmitLoadVariable(next, kR1, name);
  LoadStep(next, kR0, step);
  if (EmitOperation(next, kOpAdd, variable.typeId, kR0, kR1) != 0) return false;
  EmitAssignToVariable(next, variable);
  AppendComment(next, 1, "[the loop ends where <%s> would leave its type]\n", variable.name);
  if (TypeMetric(variable.typeId) < 32) {
    EmitLoadVariable(next, kR1, name);
    if (EmitOperation(next, kOpEqual, variable.typeId, kR0, kR1) != 0) return false;
  } else if (EmitStepComparison(next, kOpGreater, kOpLess, variable.typeId, step) != 0) {
    return false;
  }
  AddBranchFalseLine(next, exitLabel);
  return true;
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
  LoopStep step;
  CodeBuffer stepCode;
  ExpToCode stepExpression;
  SourceMark();
  if (NextToken(token, TK_KEYWORD) && token.keywordId == kKeywordStep) {
    SourceDropMark();
    if (!BlockExpression(stepCode, forNode, stepExpression)) return InternalFailure("controlflow", __LINE__);
    if (!ReadStep(stepExpression, forLine, step)) return false;
  } else {
    SourceRewind();
    step.counting = EndsPastTypeMaximum(end, loopVariable.typeId);
  }
  const HeldStepSlot held(step);
  BasicToken blockEnd;
  if (!Level_Statements(blockEnd, forNode)) return InternalFailure("controlflow", __LINE__);
  if (blockEnd.kind != TK_KEYWORD || blockEnd.keywordId != kEndNext) return InternalFailure("controlflow", __LINE__);
  const int32_t nextLine = SourceLine();
  if (!ExpectToken(token, TK_IDENT) || name != token.text.data()) return InternalFailure("controlflow", __LINE__);

  CodeBuffer& initBlock = *forNode.Buffer(0);
  AppendSeparator(initBlock);
  AppendLineComment(initBlock, 1, forLine, "FOR <%s> = <%s> TO <%s> STEP <%s>\n", name, start.InfixText(),
                    end.InfixText(), stepExpression.InfixText());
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
  if (!step.constant) WriteComputedStep(initBlock, stepCode, step, exitLabel);

  CodeBuffer& test = *forNode.Buffer(2);
  Banner(test, "TO (ConditionCheck) Code\n");
  AddBreakpointMarker(test, procedure, 0, forLine, kPointFnc1);
  test.AppendBuffer(limit);
  EmitMoveRegister(test, kR1, kR0);
  EmitLoadVariable(test, kR0, name.c_str());
  if (EmitStepComparison(test, kOpLessEqual, kOpGreaterEqual, loopVariable.typeId, step) != 0) return false;
  AddBranchFalseLine(test, exitLabel);
  AddBreakpointMarker(test, procedure, 0, nextLine, kPointFnc2);

  CodeBuffer& next = *forNode.Buffer(4);
  Banner(next, platform::Format("NEXT <%s>\n", name).c_str());
  if (step.counting) {
    if (!WriteCountingNext(next, loopVariable, step, exitLabel)) return false;
  } else {
    if (!BlockExpressionString(next, forNode, name + " + 1")) return InternalFailure("controlflow", __LINE__);
    EmitAssignToVariable(next, loopVariable);
  }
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
