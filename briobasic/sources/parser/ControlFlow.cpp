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

constexpr const char* kReturnNodeName = "return";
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

// How a FOR loop counts. Without STEP it adds 1 through the expression "<name> + 1"
// and tests with "<=". With STEP it counts: it adds the step, tests with "<=" for a
// step going up and ">=" for one going down, and ends when the next value would
// leave the loop variable's type; a loop without STEP whose end is the largest value
// of that type, or may lie past it, counts by 1 so that it ends. The test compares
// the values as written, whatever the types of the variable and the end.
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
    ReportScriptErrorAt(line, kMsgStepZero);
    return false;
  }
  step.sign = WholeValue(step.value) < 0 ? -1 : 1;
  return true;
}

// The end is the largest value of `type`, or one of a type that reaches past it.
bool MayEndPastTypeMaximum(const ExpToCode& end, uint16_t type) {
  int64_t low = 0;
  int64_t high = 0;
  int64_t endLow = 0;
  int64_t endHigh = 0;
  if (!WholeTypeRange(type, low, high)) return false;
  TypedValue value;
  if (end.ConstantValue(value)) return WholeValue(value) >= high;
  return WholeTypeRange(end.Result().type, endLow, endHigh) && endHigh > high;
}

// A constant start or end that the loop variable cannot hold is refused on the FOR
// line.
bool WithinLoopType(const ExpToCode& bound, const char* which, const VarRecord& variable, int32_t forLine) {
  int64_t low = 0;
  int64_t high = 0;
  TypedValue value;
  if (!WholeTypeRange(variable.typeId, low, high) || !bound.ConstantValue(value)) return true;
  const int64_t written = WholeValue(value);
  if (written >= low && written <= high) return true;
  ReportScriptErrorAt(forLine, kMsgForOutsideType, which, std::to_string(written), variable.name,
                      TypeName(variable.typeId), std::to_string(low), std::to_string(high));
  return false;
}

// The type the end compares in beside the loop variable: a constant end is a value
// of the variable's type (WithinLoopType).
uint16_t EndComparedType(const ExpToCode& end, uint16_t variableType) {
  TypedValue value;
  return end.ConstantValue(value) ? variableType : end.Result().type;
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

// r0 = r0 `up` r1 for a step going up, r0 `down` r1 for one going down (r0 of
// `leftType`, r1 of `rightType`); with the sign known only at run time both are
// computed from copies in r2 and r3 and the step's sign chooses.
int EmitStepComparison(CodeBuffer& buffer, uint8_t up, uint8_t down, uint16_t leftType, uint16_t rightType,
                       const LoopStep& step) {
  if (step.sign != 0) return EmitComparison(buffer, step.sign < 0 ? down : up, leftType, rightType, kR0, kR1);
  AppendComment(buffer, 1, "[the comparison of the step's direction]\n");
  EmitMoveRegister(buffer, kR2, kR0);
  EmitMoveRegister(buffer, kR3, kR1);
  if (EmitComparison(buffer, up, leftType, rightType, kR2, kR3) != 0) return 1;
  EmitMoveRegister(buffer, kR1, kR0);
  if (EmitComparison(buffer, down, leftType, rightType, kR2, kR3) != 0) return 1;
  LoadStep(buffer, kR2, step);
  AppendInstruction(buffer, "asr r2,r2,#31");
  AppendInstruction(buffer, "and r0,r0,r2");
  AppendInstruction(buffer, "bic r1,r1,r2");
  AppendInstruction(buffer, "orr r0,r0,r1");
  return 0;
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
  } else if (EmitStepComparison(next, kOpGreater, kOpLess, variable.typeId, variable.typeId, step) != 0) {
    return false;
  }
  AddBranchFalseLine(next, exitLabel);
  return true;
}

// The condition after IF, up to THEN; false (reported) when it is not there.
bool ReadCondition(CodeBuffer& condition, CodeTreeNode& parent) {
  if (!StartsCondition()) {
    ExpectingExpressionBox();
    return false;
  }
  Banner(condition, "IF THEN [CONDITION]\n");
  ExpToCode expression;
  return BlockExpression(condition, parent, expression) && ExpectKeyword(kKeywordThen);
}

struct ForHeader {
  std::string name;
  VarRecord variable;
  ExpToCode start;
  CodeBuffer init;
  ExpToCode end;
  CodeBuffer limit;
  ExpToCode stepExpression;
  CodeBuffer stepCode;
  LoopStep step;
};

// After FOR: the loop variable, "=", the start, "to", the end and an optional STEP;
// false (reported) at the first part that is wrong.
bool ReadForHeader(ForHeader& h, CodeTreeNode& forNode, int32_t forLine) {
  BasicToken token;
  if (!ExpectTokenKind(token, TK_IDENT)) return false;
  h.name = token.text.data();
  const VarRecord* variable = LookupVariable(h.name.c_str(), kScopeAll);
  if (!variable) {
    ReportScriptErrorAt(TokenLine(), kMsgUndefinedName, h.name);
    return false;
  }
  h.variable = *variable;
  if (!ExpectTokenKind(token, TK_ASSIGN) || !BlockExpression(h.init, forNode, h.start) || !ExpectKeyword(kKeywordTo) ||
      !BlockExpression(h.limit, forNode, h.end)) {
    return false;
  }
  const bool within =
      WithinLoopType(h.start, "start", h.variable, forLine) && WithinLoopType(h.end, "end", h.variable, forLine);
  SourceMark();
  if (NextToken(token, TK_KEYWORD) && token.keywordId == kKeywordStep) {
    SourceDropMark();
    return BlockExpression(h.stepCode, forNode, h.stepExpression) && ReadStep(h.stepExpression, forLine, h.step) &&
           within;
  }
  SourceRewind();
  h.step.counting = MayEndPastTypeMaximum(h.end, h.variable.typeId);
  return within;
}

}  // namespace

bool Level_If(CodeTreeNode& parent) {
  const int32_t ifLine = TokenLine();
  CodeBuffer condition;
  const bool header = ReadCondition(condition, parent);
  if (!header) SkipRestOfLine(ifLine);
  CodeTreeNode thenNode = InnerBlock(CTKINDOF_STATEMENTS, "if [then] statements", parent);
  CodeTreeNode elseNode = InnerBlock(CTKINDOF_STATEMENTS, "if [then] statements", parent);
  CodeTreeNode exitNode(CTKINDOF_BUNDLE, "if exit block");
  CodeTreeNode ifNode(CTKINDOF_IF, "if/then/else");
  Banner(thenNode.Head(), "[THEN]\n");
  Banner(elseNode.Head(), "[ELSE]\n");
  NewNumberedLabel(thenNode.Head());
  const int32_t elseLabel = NewNumberedLabel(elseNode.Head());
  BasicToken end;
  bool closed = false;
  {
    const OpenBlock block("IF", ifLine, EndBit(kEndElse) | EndBit(kEndIf));
    Level_Statements(end, thenNode);
    closed = block.Closes(end, end.keywordId == kEndElse ? kEndElse : kEndIf);
  }
  if (closed && end.keywordId == kEndElse) {
    const OpenBlock block("IF", ifLine, EndBit(kEndIf));
    Level_Statements(end, elseNode);
    closed = block.Closes(end, kEndIf);
  }
  if (!closed || !header) return false;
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
  return ifNode.AddChild(std::move(thenNode)) && ifNode.AddChild(std::move(elseNode)) &&
         ifNode.AddChild(std::move(exitNode)) && parent.AddChild(std::move(ifNode));
}

bool Level_For(CodeTreeNode& parent) {
  const int32_t forLine = SourceLine();
  const int32_t procedure = CurrentProcedure().number;
  CodeTreeNode forNode = InnerBlock(CTKINDOF_FOR, "for", parent);
  ForHeader h;
  const bool header = ReadForHeader(h, forNode, forLine);
  if (!header) SkipRestOfLine(forLine);
  const HeldStepSlot held(h.step);
  BasicToken token;
  {
    const OpenBlock block("FOR", forLine, EndBit(kEndNext));
    Level_Statements(token, forNode);
    if (!block.Closes(token, kEndNext)) return false;
  }
  const int32_t nextLine = SourceLine();
  if (!ExpectToken(token, TK_IDENT) || !header) return false;
  const std::string& name = h.name;
  if (name != token.text.data()) {
    ReportScriptErrorAt(TokenLine(), kMsgNextOfOtherLoop, token.text.data(), forLine, name);
    return false;
  }
  const VarRecord& loopVariable = h.variable;
  const ExpToCode& start = h.start;
  const ExpToCode& end = h.end;
  const LoopStep& step = h.step;

  CodeBuffer& initBlock = *forNode.Buffer(0);
  AppendSeparator(initBlock);
  AppendLineComment(initBlock, 1, forLine, "FOR <%s> = <%s> TO <%s> STEP <%s>\n", name, start.InfixText(),
                    end.InfixText(), h.stepExpression.InfixText());
  AppendSeparator(initBlock);
  AddBreakpointMarker(initBlock, procedure, 0, forLine, kPointFni);
  AppendComment(initBlock, 1, "[FOR: initCode]\n");
  initBlock.AppendBuffer(h.init);
  EmitAssignToVariable(initBlock, loopVariable);
  CodeBuffer& loopBlock = *forNode.Buffer(1);
  Banner(loopBlock, "FOR label\n");
  const int32_t loopLabel = NewNumberedLabel(loopBlock);
  CodeBuffer& exitBlock = *forNode.Buffer(5);
  Banner(exitBlock, "FOR EXITING Label\n");
  AddBreakpointMarker(exitBlock, procedure, 0, nextLine, kPointFne);
  const int32_t exitLabel = NewNumberedLabel(exitBlock);
  Banner(exitBlock, "END FOR-NEXT BLOCK\n");
  if (!step.constant) WriteComputedStep(initBlock, h.stepCode, step, exitLabel);

  CodeBuffer& test = *forNode.Buffer(2);
  Banner(test, "TO (ConditionCheck) Code\n");
  AddBreakpointMarker(test, procedure, 0, forLine, kPointFnc1);
  test.AppendBuffer(h.limit);
  EmitMoveRegister(test, kR1, kR0);
  EmitLoadVariable(test, kR0, name.c_str());
  if (EmitStepComparison(test, kOpLessEqual, kOpGreaterEqual, loopVariable.typeId,
                         EndComparedType(end, loopVariable.typeId), step) != 0) {
    return false;
  }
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
  return parent.AddChild(std::move(forNode));
}

bool Level_Return(CodeTreeNode& parent) {
  const ProcedureContext& context = CurrentProcedure();
  if (!context.active) return InternalFailure("controlflow", __LINE__);
  CodeTreeNode bundle(CTKINDOF_BUNDLE, kReturnNodeName);
  AppendSeparator(*bundle.BundleBuffer());
  AppendComment(*bundle.BundleBuffer(), 1, "RETURN\n");
  if (StartsCondition()) {
    ExpToCode expression;
    if (!CompileExpressionStatement(expression, parent)) return false;
    // The caller, whoever it is, gets a value of the declared type.
    EmitNarrowToType(*bundle.BundleBuffer(), kR0, context.returnType);
  }
  AddBranchLine(*bundle.BundleBuffer(), context.leaveLabel);
  return parent.AddChild(std::move(bundle));
}

bool LeavesEveryWay(const CodeTreeNode& block) {
  for (const CodeTreeNode& statement : block.GetChildren()) {
    if (statement.GetKind() == CTKINDOF_BUNDLE && statement.GetName() == kReturnNodeName) return true;
    const ChildList& branches = statement.GetChildren();
    if (statement.GetKind() == CTKINDOF_IF && branches.size() == 3 && LeavesEveryWay(branches[0]) &&
        LeavesEveryWay(branches[1])) {
      return true;
    }
  }
  return false;
}

}  // namespace brio
