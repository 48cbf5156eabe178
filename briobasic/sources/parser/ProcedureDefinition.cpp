/*
 * Compiles a routine from its header to its closing end and wraps the body in entry and exit code.
 * Level_Procedure reads the header, registers the procedure and calls CompileRoutine, which
 * Level_EntryPoint uses too. There the variables are placed before the statements are parsed, and
 * the prologue and epilogue are written last, because the registers to save and the frame size are
 * known only after the body. Both go into separate buffers around the statements node. The
 * procedure context is active only while the body is being parsed.
 */
#include "briobasic/sources/parser/ProcedureDefinition.h"

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/CommandLine.h"
#include "briobasic/sources/Compilation.h"
#include "briobasic/sources/DebugInfoFile.h"
#include "briobasic/sources/NameLookup.h"
#include "briobasic/sources/ProcedureFrame.h"
#include "briobasic/sources/TraceLog.h"
#include "briobasic/sources/parser/ControlFlow.h"
#include "briobasic/sources/parser/Declarations.h"
#include "briobasic/sources/parser/Lexer.h"
#include "briobasic/sources/parser/Parser.h"
#include "briobasic/sources/parser/StatementSupport.h"
#include "briobasic/sources/target/AsmOutput.h"
#include "briobasic/sources/target/CommentLines.h"
#include "briobasic/sources/target/LineBuilders.h"
#include "briobasic/sources/target/OperationEmitters.h"

namespace brio {
namespace {

// The ARM calling convention passes the first four argument words in r0 to r3, so the argument
// with index 4 is the first on the stack.
constexpr int32_t kArgumentRegisters = 4;

// The saved registers: every r4 to r11 the body uses, as "r4,r5", and their count.
std::string SavedRegisters(const RegisterSet& used, int32_t& count) {
  std::string names;
  count = 0;
  // Walks the ids upwards, which relies on kR4 to kR11 being consecutive. With r4 and r7 used, the
  // result is "r4,r7" and a count of 2; with none used it is an empty string and 0.
  for (uint8_t id = kR4; id <= kR11; ++id) {
    const RegisterEntry* entry = used.FindRegister(id);
    if (!entry || !(entry->flags & kRegUsed)) continue;
    if (count++ > 0) names += ',';
    names += entry->name;
  }
  return names;
}

void WriteListing(CodeBuffer& prologue, const Routine& routine) {
  AppendSeparator(prologue);
  AppendComment(prologue, 1, "Defining procedure <%s>\n", routine.name);
  AppendComment(prologue, 1, "Return type is: <%s>\n", TypeName(routine.returnType));
  AppendComment(prologue, 1, "Arguments:\n");
  for (const ArgRecord& arg : routine.args) {
    AppendComment(prologue, 1, "Argument <%s> of type <%s> assigned to register <%s>, home at frame offset %d\n",
                  arg.name, TypeName(static_cast<uint16_t>(arg.typeId)),
                  RegisterTableName(static_cast<uint8_t>(arg.reg)), arg.frameOffset);
  }
  AppendComment(prologue, 1, "Local vars:\n");
  for (const VarRecord& local : routine.locals) {
    if (local.reg != kRegNone) {
      AppendComment(prologue, 1, "Variable <%s> of type <%s> assigned to register <%s>\n", local.name,
                    TypeName(local.typeId), RegisterTableName(local.reg));
    } else {
      AppendComment(prologue, 1, "Variable <%s> of type <%s> located to frame offset %d\n", local.name,
                    TypeName(local.typeId), local.frameOffset);
    }
  }
  AppendSeparator(prologue);
}

// Register arguments are stored home first; then the stack arguments (the fifth at
// the caller's [sp]) are copied from above the saved words through r0.
void CopyArguments(CodeBuffer& code, const ArgList& args, int32_t incoming) {
  // This pass has to finish before the next one, which loads through r0 and would overwrite the
  // first argument if it were still there.
  for (const ArgRecord& arg : args) {
    if (arg.reg != kRegNone) {
      EmitFrameStore(code, static_cast<uint8_t>(arg.reg), static_cast<uint16_t>(arg.typeId), arg.frameOffset);
    }
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].reg != kRegNone) continue;
    // With a frame of 16 bytes and two saved registers, `incoming` is 16 + 4 * 3 = 28: the fifth
    // argument (index 4) is read from [sp,#28] and the sixth from [sp,#32]. The formula holds only
    // if the arguments without a register are those from index 4 on.
    AppendInstruction(code, "ldr r0,[sp,#%d]", incoming + 4 * (static_cast<int32_t>(i) - kArgumentRegisters));
    EmitFrameStore(code, kR0, static_cast<uint16_t>(args[i].typeId), args[i].frameOffset);
  }
}

void WritePrologue(CodeBuffer& prologue, const Routine& routine, const std::string& saved, int32_t savedCount,
                   int32_t frameSize) {
  WriteListing(prologue, routine);
  AddLabelLine(prologue, routine.name, true, true);
  AddEnterLine(prologue, static_cast<uint16_t>(frameSize), routine.name);
  AddPushVarsLine(prologue, saved);
  AddArgCopyLine(prologue);
  if (frameSize > 0) AppendInstruction(prologue, "sub sp,sp,#%d", frameSize);
  // The offset counts the frame, the saved registers and one more word for lr, so the arguments
  // can be copied only after the push and the stack adjustment above. Moving either of them breaks
  // each stack argument's address.
  CopyArguments(prologue, routine.args, frameSize + 4 * (savedCount + 1));
}

// Undoes the prologue in reverse. The frame has to be freed before the pop, or the registers would
// be restored from the variables in the frame.
void WriteEpilogue(CodeBuffer& epilogue, const Routine& routine, const std::string& saved, int32_t frameSize) {
  if (frameSize > 0) AppendInstruction(epilogue, "add sp,sp,#%d", frameSize);
  AddPopVarsLine(epilogue, saved);
  AddLeaveLine(epilogue, static_cast<uint16_t>(frameSize), routine.name);
  AppendSeparator(epilogue);
  AppendComment(epilogue, 1, "End procedure <%s>\n", routine.name);
  AppendSeparator(epilogue);
}

// Parses statements until the block ends with `endId`.
bool ParseBody(CodeTreeNode& statements, const Routine& routine, uint16_t endId) {
  // Has to stay a named local, so that the block is open for as long as its statements are being
  // read. The "sub" or entry point line is kept for the message about a missing end.
  const OpenBlock block(endId == kEndSub ? "sub " + routine.name : "entrypoint", routine.line, EndBit(endId));
  BasicToken end;
  // The result is not needed: `end` already tells a block end, the end of the input and a stopped
  // compilation apart, and Closes judges all three.
  Level_Statements(end, statements);
  return block.Closes(end, endId);
}

// The name, the parameters and "as" with the result type, up to the end of the line.
bool ReadHeader(Routine& routine) {
  // Without "as" the routine keeps its default integer result and `typed` stays false, which later
  // spares it the warning about a missing RETURN. After a result type nothing but a comment or the
  // end of the line or input may follow.
  BasicToken token;
  if (!ExpectToken(token, TK_IDENT)) return false;
  routine.name = token.text.data();
  if (!ExpectTokenKind(token, TK_LPAREN) || !ReadParameterList(routine.args)) return false;
  NextToken(token, TK_ANY);
  if (token.kind == TK_KEYWORD && token.keywordId == kKeywordAs) {
    routine.typed = true;
    if (!ExpectTypeName(routine.returnType)) return false;
    return ExpectToken(token, TK_EOL | TK_COMMENT | TK_EOF);
  }
  if (token.kind & (TK_EOL | TK_COMMENT | TK_EOF)) return true;
  if (!token.unexpected) {
    ReportScriptErrorAt(TokenLine(), kMsgExpected, "\"as\" or " + ExpectedText(TK_EOL), FoundText(token));
  }
  return false;
}

// The way to "end sub" that no RETURN takes gives 0, not what r0 was left holding.
void AnswerZeroAtEnd(CodeTreeNode& statements, const Routine& routine, int32_t endLine) {
  // Goes to the tail of the statements, so only a path that runs off the end reaches it; a RETURN
  // jumps past it to the leave label with its own value in r0.
  if (LeavesEveryWay(statements)) return;
  AppendComment(statements.Tail(), 1, "[end sub without RETURN: 0]\n");
  AppendInstruction(statements.Tail(), "mov r0,#0");
  if (routine.typed) ReportScriptWarningAt(endLine, kMsgEndWithoutReturn, routine.name);
}

}  // namespace

// The entry point's label comes from the script path, so a clash is found even when the entry
// point stands below the procedure: in "max.bas" no sub can be called "max".
bool IsRoutineNameFree(const std::string& name, bool entryPointToo) {
  const bool taken = LookupProcedure(name.c_str()) != nullptr ||
                     (entryPointToo && name == EntryPointLabel(GetCommandLine().scriptPath));
  if (taken) ReportScriptErrorAt(TokenLine(), kMsgDefinedTwice, name);
  return !taken;
}

ProcedureContext& CurrentProcedure() { return CurrentCompilation().procedure; }

// Returns true for a body with faulty statements as long as its end was found, so the items after
// it are still read. False means that the declarations, the placement or the end of the block
// failed; no prologue or epilogue text is written then.
bool CompileRoutine(Routine& routine, uint16_t endId, uint8_t bodyKind, CodeBuffer& prologue, CodeTreeNode& holder,
                    CodeBuffer& epilogue, CodeTreeNode& root) {
  ProcedureFrame& frame = CurrentFrame();
  frame.Reset();
  RegisterSet placement;
  // The dim section is read first, because arguments and locals are placed together and all of
  // them have to be known.
  if (!Level_DimSection(routine.locals) || !PlaceProcedureVariables(routine.args, routine.locals, placement, frame)) {
    return false;
  }
  EnterRoutineVariables(routine.args, routine.locals);
  DebugInfo().AddFunction(routine.name, static_cast<uint32_t>(routine.number));
  ReportLog().LogPrint("\nDefining procedure <%s>\n", routine.name);
  ProcedureContext& context = CurrentProcedure();
  // The leave label is made while the epilogue holds none of the exit code yet, so a jump to it
  // still runs the freeing of the frame and the restoring of registers.
  context = ProcedureContext{routine.number, routine.name, NewNumberedLabel(epilogue), true, routine.returnType};
  CodeTreeNode statements(bodyKind, "statements");
  // Starts from the registers given to variables, so that the body sees them as occupied and the
  // prologue saves those among r4 to r11.
  statements.MergeBusyAndUsed(placement);
  AddCommentNode(statements, "Used registers when entering statement level [%s]\n", statements.UsedRegisterNames());
  const uint32_t errors = PushedErrorCount();
  const bool parsed = ParseBody(statements, routine, endId);
  context.active = false;
  if (!parsed) return false;
  // A body with errors is not compiled: a statement that failed may be the RETURN.
  if (endId == kEndSub && PushedErrorCount() == errors) AnswerZeroAtEnd(statements, routine, TokenLine());
  root.MergeUsed(statements.Registers());
  int32_t savedCount = 0;
  const std::string saved = SavedRegisters(statements.Registers(), savedCount);
  // The size is asked for with the number of words pushed, lr included, and so has to wait for the
  // final register list.
  const int32_t frameSize = frame.Size(savedCount + 1);
  WritePrologue(prologue, routine, saved, savedCount, frameSize);
  WriteEpilogue(epilogue, routine, saved, frameSize);
  // Comes last because the move empties `statements`, whose registers were still read above.
  return holder.AddChild(std::move(statements));
}

bool Level_Procedure(CodeTreeNode& root) {
  Routine routine;
  routine.line = TokenLine();
  if (!ReadHeader(routine)) return false;
  if (!IsRoutineNameFree(routine.name, true)) return false;
  routine.number = ++GetBasicTables().procedureCounter;
  // Registered before the body is compiled, so that a call of the procedure to itself can find it.
  // The locals are filled in only after success, through the same pointer, so the table must not
  // move its records in the meantime.
  ProcRecord* entry = GetBasicTables().procedures.Insert(routine.name.c_str());
  if (!entry) {
    ReportScriptErrorAt(routine.line, kMsgProcedureTableFull, routine.name);
    return false;
  }
  *entry = ProcRecord{routine.name, routine.returnType, routine.args, {}, routine.number};
  CodeTreeNode node(CTKINDOF_PROCEDURE, routine.name);
  if (!CompileRoutine(routine, kEndSub, CTKINDOF_STATEMENTS, *node.Buffer(0), node, *node.Buffer(2), root)) {
    return false;
  }
  entry->locals = routine.locals;
  return AddTopLevelItem(std::move(node));
}

}  // namespace brio
