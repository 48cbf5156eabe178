/*
 * Compiles one procedure call. Each argument expression leaves its value in r0, which is pushed
 * into a slot of its own; once the list is complete, the slots are copied to their final places
 * and dropped, and the call line follows. The code collects in a call node that joins the parent
 * only after the whole list was accepted. The count of pushed bytes lives in the current
 * compilation, so a call nested in an argument knows how far the calls around it have moved sp.
 */
#include "briobasic/sources/ProcedureCall.h"

#include <algorithm>

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/Compilation.h"
#include "briobasic/sources/TraceLog.h"
#include "briobasic/sources/expeval/ExpToCode.h"
#include "briobasic/sources/expeval/ExpressionEntry.h"
#include "briobasic/sources/parser/BasicToken.h"
#include "briobasic/sources/parser/Lexer.h"
#include "briobasic/sources/target/CommentLines.h"
#include "briobasic/sources/target/LineBuilders.h"

namespace brio {
namespace {

// A value needs 4 bytes, but pushing 8 keeps sp 8-byte aligned while later arguments, which may
// contain calls, are evaluated.
constexpr int32_t kSlot = 8;
constexpr std::size_t kRegisterArguments = 4;

// Bytes the calls being placed have pushed so far; the arguments of a call inside
// an argument address the frame past them.
int32_t& PushedBytes() { return CurrentCompilation().pushedBytes; }

// Closes the log indent opened by ParseProcedureCall, so it fits only exits taken after that
// indent.
template <class... A>
bool Refuse(BasicMessage code, const A&... args) {
  ReportScriptError(code, args...);
  ReportLog().Outdent();
  return false;
}

// The area for the arguments past r3, rounded to keep the stack 8-byte aligned.
int32_t OutgoingArea(std::size_t count) {
  // Five arguments leave one for the stack, 4 bytes rounded up to 8; six leave two, exactly 8.
  const int32_t bytes = 4 * static_cast<int32_t>(count > kRegisterArguments ? count - kRegisterArguments : 0);
  return (bytes + kSlot - 1) / kSlot * kSlot;
}

// Each argument was pushed into its own slot: the stack ones go to the outgoing
// area, then r0 to r3 are loaded, the slots dropped.
void PlaceArguments(CodeBuffer& code, std::size_t count) {
  const int32_t slots = kSlot * static_cast<int32_t>(count);
  // The last argument pushed lies at [sp]. With six arguments the fifth (i = 4) is read from
  // [sp,#8] and stored at [sp,#48], the first word above the 48 bytes of slots.
  for (std::size_t i = kRegisterArguments; i < count; ++i) {
    AppendInstruction(code, "ldr r12,[sp,#%d]", kSlot * static_cast<int32_t>(count - 1 - i));
    AppendInstruction(code, "str r12,[sp,#%d]", slots + 4 * static_cast<int32_t>(i - kRegisterArguments));
  }
  for (std::size_t i = 0; i < std::min(count, kRegisterArguments); ++i) {
    AppendInstruction(code, "ldr r%d,[sp,#%d]", static_cast<int32_t>(i), kSlot * static_cast<int32_t>(count - 1 - i));
  }
  if (count > 0) AppendInstruction(code, "add sp,sp,#%d", slots);
}

}  // namespace

bool ParseProcedureCall(const ProcRecord& procedure, CodeTreeNode& parent) {
  ReportLog().Indent();
  ReportLog().LogPrint("\nBegin procedure call <%s>\n", procedure.name);
  SkipBlanks();
  if (SourceCurrent() != '(') return Refuse(kMsgExpected, ExpectedText(TK_LPAREN), FoundText(SourceCurrent()));
  SourceAdvance();
  const std::size_t expected = procedure.args.size();
  if (expected > kMaxCallArguments) return Refuse(kMsgCallTooManyDeclared, procedure.name);
  // The node and each argument's holder copy this set, and register sets merge only at equal size,
  // so it has to be filled first.
  if (parent.Registers().GetCount() == 0) parent.Registers().ResetFromTable();
  CodeTreeNode node(CTKINDOF_CALL, "call");
  node.Registers() = parent.Registers();
  CodeBuffer& code = *node.Buffer(0);
  AppendSeparator(code);
  AppendComment(code, 1, "PROCEDURE CALL\n");
  AppendSeparator(code);
  const int32_t outgoing = OutgoingArea(expected);
  // Reserved before the first push, so that the area lies at [sp] again once the slots are
  // dropped.
  if (outgoing > 0) AppendInstruction(code, "sub sp,sp,#%d", outgoing);
  const int32_t pushedBefore = PushedBytes();
  std::size_t count = 0;
  SkipBlanks();
  bool more = SourceCurrent() != ')';
  while (more) {
    if (count == expected) {
      PushedBytes() = pushedBefore;
      return Refuse(kMsgCallTooManyArguments, procedure.name, expected);
    }
    ReportLog().LogPrint("\nParameter %d\n", count + 1);
    // The distance sp has moved so far: bytes of the enclosing calls, this outgoing area and the
    // slots already pushed. For the third argument of an outermost call with six, that is 0 + 8 +
    // 16 = 24.
    const int32_t bias = pushedBefore + outgoing + kSlot * static_cast<int32_t>(count);
    PushedBytes() = bias;
    ExpToCode expression;
    CodeTreeNode holder(CTKINDOF_STATEMENTS, "arguments");
    holder.Registers() = node.Registers();
    const bool compiled = CompileExpressionStatement(expression, holder, bias);
    // Restored before the result is checked, so that a refused argument leaves the enclosing
    // call's count intact.
    PushedBytes() = pushedBefore;
    if (!compiled) return Refuse(kMsgCallArgumentFailed, procedure.name, count + 1);
    // Relies on a compiled argument having its code in the holder's first child.
    code.AppendBuffer(*holder.GetChildren()[0].Buffer(0));
    AppendInstruction(code, "sub sp,sp,#%d", kSlot);
    AppendInstruction(code, "str r0,[sp]");
    node.MergeUsed(holder.Registers());
    ++count;
    SkipBlanks();
    if (SourceCurrent() != ',' && SourceCurrent() != ')') return Refuse(kMsgCallSeparator, procedure.name);
    // A comma commits the loop to another argument, so "(1,)" is not read as a list of one.
    more = SourceCurrent() == ',';
    if (more) SourceAdvance();
  }
  SourceAdvance();
  if (count != expected) return Refuse(kMsgCallArgumentCount, procedure.name, count, expected);
  PlaceArguments(code, count);
  AddCallLine(code, procedure.name);
  if (outgoing > 0) AppendInstruction(code, "add sp,sp,#%d", outgoing);
  parent.MergeUsed(node.Registers());
  // Taken before the node is moved into the parent.
  const std::string used = node.UsedRegisterNames();
  const bool added = parent.AddChild(std::move(node));
  ReportLog().LogPrint("\nEnd procedure call <%s> used registers are [ %s ]\n\n\n", procedure.name, used);
  ReportLog().Outdent();
  return added;
}

void InstallProcedureCallReader() {
  // The call is parsed into a temporary holder that starts with the operand's registers. Its node
  // replaces the operand only on success, so a failed parse leaves the operand unchanged.
  ExpToCode::SetCallReader([](const ProcRecord& procedure, CodeTreeNode& node) {
    CodeTreeNode holder(CTKINDOF_STATEMENTS, "operand");
    holder.Registers() = node.Registers();
    if (!ParseProcedureCall(procedure, holder)) return false;
    node = holder.GetChildren()[0];
    return true;
  });
}

}  // namespace brio
