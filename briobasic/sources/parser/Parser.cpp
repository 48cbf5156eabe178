#include "briobasic/sources/parser/Parser.h"

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/CommandLine.h"
#include "briobasic/sources/DebugInfoFile.h"
#include "briobasic/sources/ProcedureFrame.h"
#include "briobasic/sources/TraceLog.h"
#include "briobasic/sources/parser/BuiltinCall.h"
#include "briobasic/sources/parser/ControlFlow.h"
#include "briobasic/sources/parser/Declarations.h"
#include "briobasic/sources/parser/IdentifierStatement.h"
#include "briobasic/sources/parser/Lexer.h"
#include "briobasic/sources/parser/ProcedureDefinition.h"
#include "commons/streams/PathUtility.h"

namespace brio {
namespace {

enum Keyword : uint16_t {
  kKwIf = 2,
  kKwFor = 6,
  kKwEntryPoint = 8,
  kKwEnd = 9,
  kKwSub = 10,
  kKwReturn = 13,
  kKwPrint = 18,
  kKwEndIfWord = 24,
  kKwStructure = 27,
};

// Whether the entry point of this script was met already.
bool& EntryPointSeen() {
  static bool seen = false;
  return seen;
}

std::string FileName(const std::string& path) {
  const kQC_String full(path.c_str());
  return PathUtility::GetFileName(full).GetSafeString();
}

void SkipRestOfLine() {
  while (!SourceAtEnd() && SourceCurrent() != '\n' && SourceCurrent() != '\r') SourceAdvance();
  if (SourceCurrent() == '\r') SourceAdvance();
  if (SourceCurrent() == '\n') SourceAdvance();
}

void EndWith(BasicToken& end, uint16_t id) {
  end.kind = TK_KEYWORD;
  end.keywordId = id;
}

// 1 the statement was taken, 0 the block ends, -1 the block fails.
int KeywordStatement(const BasicToken& token, BasicToken& end, CodeTreeNode& node) {
  switch (token.keywordId) {
    case kKwIf: Level_If(node); return 1;
    case kKwFor: Level_For(node); return 1;
    case kKwPrint: Level_Print(node); return 1;
    case kKwReturn: Level_Return(node); return 1;
    case kEndElse:
    case kEndNext:
    case kEndWend:
    case kEndFor: EndWith(end, token.keywordId); return 0;
    case kKwEnd: ReadEndTarget(end); return 0;
    case kKwSub:
    case kEndSub:
    case kKwEndIfWord: return 1;
    default: InternalFailure("parser", __LINE__); return -1;
  }
}

}  // namespace

std::string EntryPointLabel(const std::string& scriptPath) {
  std::string title = FileName(scriptPath);
  const std::size_t dot = title.rfind('.');
  if (dot != std::string::npos && dot > 0) title.resize(dot);
  for (char& c : title) {
    if (!IsLetter(c) && !IsDigit(c)) c = '_';
  }
  if (title.empty() || IsDigit(title[0])) title.insert(title.begin(), '_');
  return title;
}

uint16_t CompileScript() {
  const CommandLine& line = GetCommandLine();
  if (!ScriptReader().OpenFile(line.scriptPath)) {
    PushBasicMessage(kInternalErrorCode, "cannot read the script " + line.scriptPath);
    return kParseFailed;
  }
  const uint16_t result = ParseProgram();
  ScriptReader().CloseFile();
  return result;
}

uint16_t ParseProgram() {
  const CommandLine& line = GetCommandLine();
  DebugInfoFile& info = DebugInfo();
  if (line.debugLevel == 1) info.Clear();
  info.AddSource(FileName(line.scriptPath), info.NextSourceId());
  CodeTreeNode& root = RootNode();
  root = CodeTreeNode(CTKINDOF_ROOT, "root");
  EntryPointSeen() = false;
  SourceAdvance();
  bool failed = false;
  while (!SourceAtEnd()) {
    if (ParseTopLevelItem()) continue;
    InternalFailure("parser", __LINE__);
    failed = true;
    break;
  }
  root.Dump(line.dumpPath);
  return failed ? kParseFailed : 0;
}

bool ParseTopLevelItem() {
  BasicToken token;
  const uint32_t kind = NextToken(token, TK_ANY);
  if (kind == 0 && token.unexpected) SourceAdvance();
  if (kind != TK_KEYWORD) return true;
  switch (token.keywordId) {
    case kKwEntryPoint: return Level_EntryPoint(RootNode());
    case kKwSub: return Level_Procedure(RootNode());
    case kKwStructure: return Level_Structure();
    default: return true;
  }
}

bool Level_EntryPoint(CodeTreeNode& root) {
  if (EntryPointSeen()) {
    ReportScriptError(platform::Format("line %d: a second entry point in one script", SourceLine()));
    return false;
  }
  EntryPointSeen() = true;
  ReportLog().LogPrint("\nBEGIN ENTRYPOINT\n");
  ReportLog().Indent();
  Routine routine;
  routine.name = EntryPointLabel(GetCommandLine().scriptPath);
  if (!IsRoutineNameFree(routine.name, false)) return false;
  CodeTreeNode entry(CTKINDOF_ENTRYPOINT, "entrypoint");
  const bool compiled =
      CompileRoutine(routine, kEndEntryPoint, CTKINDOF_PROCEDURE, entry.Head(), entry, entry.Tail(), root);
  ReportLog().Outdent();
  ReportLog().LogPrint("\nEND ENTRYPOINT, used registers are [ %s ]\n", root.UsedRegisterNames());
  return compiled && root.AddChild(entry);
}

bool Level_Statements(BasicToken& end, CodeTreeNode& node) {
  end = BasicToken{};
  for (;;) {
    CurrentFrame().StartStatement();
    BasicToken token;
    const uint32_t kind = NextToken(token, TK_ANY);
    if (kind == TK_EOL || kind == TK_COMMENT) continue;
    if (kind == TK_IDENT) {
      if (!Level_StartingWithIdentifier(token.text.data(), node)) SkipRestOfLine();
      continue;
    }
    if (kind == TK_EOF) {
      end = token;
      return false;
    }
    if (kind != TK_KEYWORD) return InternalFailure("parser", __LINE__);
    const int taken = KeywordStatement(token, end, node);
    if (taken <= 0) return taken == 0;
  }
}

bool ReadEndTarget(BasicToken& end) {
  BasicToken token;
  NextToken(token, TK_ANY);
  const uint16_t id = token.kind != TK_KEYWORD           ? 0
                      : token.keywordId == kKwIf         ? kEndIf
                      : token.keywordId == kKwEntryPoint ? kEndEntryPoint
                      : token.keywordId == kKwSub        ? kEndSub
                                                         : 0;
  if (id == 0) {
    InternalFailure("parser", __LINE__);
    return true;
  }
  EndWith(end, id);
  return true;
}

}  // namespace brio
