/*
 * Turns calls of built-in procedures and PRINT statements into nodes under the parent. A built-in
 * on the available list is presented as a procedure record and takes the ordinary call path; any
 * other is reported and refused. PRINT looks its variable up, loads three registers and calls a
 * runtime routine chosen by the variable's signedness.
 */
#include "briobasic/sources/parser/BuiltinCall.h"

#include <cstring>

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/NameLookup.h"
#include "briobasic/sources/ProcedureCall.h"
#include "briobasic/sources/TraceLog.h"
#include "briobasic/sources/parser/Lexer.h"
#include "briobasic/sources/parser/StatementSupport.h"
#include "briobasic/sources/target/CommentLines.h"
#include "briobasic/sources/target/LineBuilders.h"
#include "briobasic/sources/target/OperationEmitters.h"

namespace brio {
namespace {

// The built-ins the support library holds.
constexpr const char* kAvailable[] = {"PinSet"};

// The address of a text of the file's read-only data in `reg`.
void LoadTextAddress(CodeBuffer& code, const char* reg, const std::string& text, CodeBuffer& data) {
  // The text is collected in `data`, apart from the instructions, so it cannot land in the middle
  // of them. The label has to come directly before the .asciz it names, and the closing .text
  // returns whatever is appended later to the code section.
  AppendInstruction(data, ".section .rodata");
  const std::string label = LabelText(NewNumberedLabel(data));
  AppendInstruction(data, ".asciz \"%s\"", text);
  AppendInstruction(data, ".text");
  // movw clears the upper half of the register and movt sets only that half, so this order is
  // required.
  AppendInstruction(code, "movw %s,#:lower16:%s", reg, label);
  AppendInstruction(code, "movt %s,#:upper16:%s", reg, label);
}

}  // namespace

bool IsBuiltInAvailable(const TemplateRecord& builtIn) {
  for (const char* name : kAvailable) {
    if (builtIn.name == name) return true;
  }
  return false;
}

bool Level_TemplateAndBuiltInCalling(const TemplateRecord& builtIn, CodeTreeNode& parent) {
  if (!IsBuiltInAvailable(builtIn)) {
    ReportScriptError(kMsgBuiltInUnavailable, builtIn.name);
    return false;
  }
  AddRegisterDumpNode(parent, parent.Registers(), "Register state before the built-in call\n");
  const ProcRecord callee{builtIn.name, builtIn.returnType, builtIn.args, {}, 0};
  return ParseProcedureCall(callee, parent);
}

bool Level_Print(CodeTreeNode& parent) {
  BasicToken token;
  if (!ExpectToken(token, TK_IDENT)) return false;
  const std::string name = token.text.data();
  const VarRecord* variable = LookupVariable(name.c_str(), kScopeAll);
  if (!variable) {
    ReportScriptErrorAt(TokenLine(), kMsgUndefinedName, name);
    return false;
  }
  CodeTreeNode node(CTKINDOF_PRINT, "print");
  CodeBuffer& code = *node.Buffer(0);
  AppendSeparator(code);
  AppendComment(code, 1, "PRINT\n");
  AppendSeparator(code);
  EmitLoadVariable(code, kR1, name.c_str());
  CodeBuffer data;
  LoadTextAddress(code, "r0", name + " = ", data);
  // The escaped backslash reaches the .asciz directive as \n, which the assembler turns into a
  // line feed; a real line break would split the directive.
  LoadTextAddress(code, "r2", "\\n", data);
  // An unsigned value prints unsigned, whatever its top bit.
  AddCallLine(code, IsSignedType(variable->typeId) ? "__rtlPrint_long" : "__rtlPrint_ulong");
  // Appended after the call line, so both texts follow the complete instruction sequence.
  code.AppendBuffer(data);
  return parent.AddChild(std::move(node));
}

}  // namespace brio
