/*
 * Sorts a statement that begins with a name into procedure call, built-in call or assignment, and
 * compiles the assignment itself. An assignment grows as a "let" node: the expression is compiled
 * into it, the comment lines follow, and an "AssignBack" child holds the store. The node joins the
 * parent as the last step, so an assignment that fails earlier adds no child to it.
 */
#include "briobasic/sources/parser/IdentifierStatement.h"

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/NameLookup.h"
#include "briobasic/sources/ProcedureCall.h"
#include "briobasic/sources/TemplateList.h"
#include "briobasic/sources/TraceLog.h"
#include "briobasic/sources/expeval/ExpressionEntry.h"
#include "briobasic/sources/parser/BuiltinCall.h"
#include "briobasic/sources/parser/Lexer.h"
#include "briobasic/sources/parser/StatementSupport.h"
#include "briobasic/sources/target/CommentLines.h"
#include "briobasic/sources/target/OperationEmitters.h"

namespace brio {
namespace {

// The next character after the blanks picks the message: `foo (1)` is an undefined procedure, `foo
// = 1` an undefined name. The mark and rewind leave the reader where it was.
void ReportUndefined(const std::string& name) {
  const int32_t line = TokenLine();
  SourceMark();
  SkipBlanksAndLines();
  const bool call = SourceCurrent() == '(';
  SourceRewind();
  ReportScriptErrorAt(line, call ? kMsgUndefinedProcedure : kMsgUndefinedName, name);
}

void WriteAssignmentComments(CodeBuffer& buffer, const VarRecord& target, char form, const ExpToCode& expression) {
  AppendSeparator(buffer);
  AppendComment(buffer, 1, "LET/ASSIGN(%c) <%s>\n", form, target.name);
  AppendComment(buffer, 1, "Expression:\n");
  AppendComment(buffer, 1, " - Infix <%s>\n", expression.InfixText());
  AppendComment(buffer, 1, " - Postfix <%s>\n", expression.PostfixText());
  if (target.reg != kRegNone) {
    AppendComment(buffer, 1, " - Container: Register <%s>\n", RegisterTableName(target.reg));
  } else {
    AppendComment(buffer, 1, " - Container: Frame <%d>\n", target.frameOffset);
  }
  AppendSeparator(buffer);
}

bool Assign(const VarRecord& target, CodeTreeNode& parent) {
  BasicToken token;
  std::string word;
  if (ReadStatementToken(token, word) != TK_ASSIGN) {
    // On the statement's line, also when what was found is its line end.
    ReportScriptErrorAt(TokenLine(), kMsgExpected, ExpectedText(TK_ASSIGN),
                        token.kind == TK_NONE ? FoundText(SourceCurrent()) : FoundText(token));
    return false;
  }
  SourceAdvance();
  SkipBlanks();
  // 'A' when the right side begins with a letter, as in `x = y`, else 'B', as in `x = 5`; it is
  // only shown in the comment lines.
  const char form = IsLetter(SourceCurrent()) ? 'A' : 'B';
  // Refused before any node is made or expression compiled.
  if (target.typeId == kTypeFloat || target.typeId == kTypeDouble) {
    ReportScriptError(kMsgUnsupportedValues, TypeName(target.typeId));
    return false;
  }
  CodeTreeNode let(CTKINDOF_LET, "let");
  // The expression must know which registers the parent already holds, or it could take one that
  // is in use.
  let.MergeBusyAndUsed(parent.Registers());
  ExpToCode expression;
  if (!CompileExpressionStatement(expression, let)) return false;
  WriteAssignmentComments(*let.Buffer(0), target, form, expression);
  CodeTreeNode back(CTKINDOF_BUNDLE, "AssignBack");
  EmitAssignToVariable(*back.BundleBuffer(), target);
  // Must come before the move of `let` below, which gives its register set away.
  parent.MergeUsed(let.Registers());
  return let.AddChild(std::move(back)) && parent.AddChild(std::move(let));
}

}  // namespace

// Narrower than the kScopeAll check made by the caller: a name known only in another scope passes
// there and ends here as an internal error.
const VarRecord* FindAssignTarget(const std::string& name) {
  const VarRecord* target = LookupVariable(name.c_str(), kScopeLocal | kScopeArgument);
  if (!target) RaiseBasicError(kInternalErrorCode, "identifier", __LINE__);
  return target;
}

bool Level_StartingWithIdentifier(const std::string& name, CodeTreeNode& parent) {
  // The order decides when names clash: a procedure hides a built-in, and both hide a variable.
  if (const ProcRecord* procedure = LookupProcedure(name.c_str())) return ParseProcedureCall(*procedure, parent);
  if (const TemplateRecord* builtIn = FindTemplate(name.c_str())) {
    return Level_TemplateAndBuiltInCalling(*builtIn, parent);
  }
  if (!LookupVariable(name.c_str(), kScopeAll)) {
    ReportUndefined(name);
    return false;
  }
  const VarRecord* target = FindAssignTarget(name);
  if (!target) return false;
  ReportLog().LogPrint("\nBegin starting identifier <%s>\n", name);
  ReportLog().Indent();
  const bool assigned = Assign(*target, parent);
  ReportLog().Outdent();
  ReportLog().LogPrint("\nEnd starting identifier <%s> used registers are [ %s ]\n", name, "");
  return assigned;
}

}  // namespace brio
