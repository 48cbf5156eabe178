/*
 * Reads a script as a run of top-level items and turns the statements of a block into code tree
 * nodes. CompileScript opens the script and hands over to ParseProgram, which calls
 * ParseTopLevelItem until the source ends or an item fails. Routine bodies come back here through
 * Level_Statements. The stack of open blocks and the one pending end live in the current
 * compilation. An OpenBlock has to exist before its statements are read and Closes is asked after
 * them, so an end that belongs further out travels outwards one block at a time.
 */
#include "briobasic/sources/parser/Parser.h"

#include <utility>
#include <vector>

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/CommandLine.h"
#include "briobasic/sources/Compilation.h"
#include "briobasic/sources/DebugInfoFile.h"
#include "briobasic/sources/ProcedureFrame.h"
#include "briobasic/sources/TraceLog.h"
#include "briobasic/sources/parser/BuiltinCall.h"
#include "briobasic/sources/parser/ControlFlow.h"
#include "briobasic/sources/parser/Declarations.h"
#include "briobasic/sources/parser/IdentifierStatement.h"
#include "briobasic/sources/parser/Lexer.h"
#include "briobasic/sources/parser/ProcedureDefinition.h"
#include "briobasic/sources/target/AsmOutput.h"
#include "commons/streams/PathUtility.h"

namespace brio {
namespace {

// Compared directly with token.keywordId, so the values have to agree with the ids of the keyword
// table. They are a different numbering from BlockEnd: 23 is kKwEndSubWord in a token fresh from
// the lexer, but kEndSub in a token that went through EndWith.
enum Keyword : uint16_t {
  kKwLet = 1,
  kKwIf = 2,
  kKwFor = 6,
  kKwEntryPoint = 8,
  kKwEnd = 9,
  kKwSub = 10,
  kKwReturn = 13,
  kKwPrint = 18,
  kKwWhile = 20,
  kKwWend = 21,
  kKwGoto = 22,
  kKwEndSubWord = 23,
  kKwEndIfWord = 24,
  kKwEndForWord = 25,
  kKwStructure = 27,
};

// Whether the entry point of this script was met already.
bool& EntryPointSeen() { return CurrentCompilation().parser.entryPointSeen; }

// The ends each open block takes, innermost last.
std::vector<uint32_t>& OpenBlocks() { return CurrentCompilation().parser.openBlocks; }

// Holds one end at a time, and kind TK_NONE means that none is waiting. Whoever takes it has to
// clear it, or the next statement loop would end on it as well.
BasicToken& PendingEnd() { return CurrentCompilation().parser.pendingEnd; }

// Searches the whole stack and not just the innermost block. An "end sub" met inside an unfinished
// inner block therefore ends that block's statements too, and Closes reports what the inner block
// lacks.
bool IsTakenByAnOpenBlock(uint16_t endId) {
  for (const uint32_t ends : OpenBlocks()) {
    if (ends & EndBit(endId)) return true;
  }
  return false;
}

std::string FileName(const std::string& path) {
  const kQC_String full(path.c_str());
  return PathUtility::GetFileName(full).GetSafeString();
}

// From here on keywordId carries a BlockEnd value instead of a keyword id: "end if" arrives as
// keyword 2 after "end" and leaves as 5.
void EndWith(BasicToken& end, uint16_t id) {
  end.kind = TK_KEYWORD;
  end.keywordId = id;
}

struct EndText {
  uint16_t id;
  const char* text;
};

constexpr EndText kBlockEnds[] = {{kEndElse, "else"},
                                  {kEndIf, "end if"},
                                  {kEndNext, "next"},
                                  {kEndEntryPoint, "end entrypoint"},
                                  {kEndSub, "end sub"}};

// The words that would end a block if they were not spelled as one: the keyword and
// the end to write.
constexpr EndText kMisspelledEnds[] = {{kKwEndIfWord, "end if"}, {kKwEndSubWord, "end sub"}, {kKwEndForWord, "next"}};

const char* BlockEndText(uint16_t endId) {
  for (const EndText& end : kBlockEnds) {
    if (end.id == endId) return end.text;
  }
  return "?";
}

// A keyword that starts no statement here: reported.
void ReportKeywordStatement(uint16_t id, int32_t line) {
  const std::string keyword = platform::Format("<%s>", KeywordText(id));
  for (const EndText& end : kMisspelledEnds) {
    if (end.id == id) return ReportScriptErrorAt(line, kMsgNotABlockEnd, keyword, end.text);
  }
  // Words known from other dialects get a message of their own; the remaining keywords, such as
  // "sub" inside a body, are only said to start no statement.
  const bool unsupported = id == kKwWhile || id == kKwWend || id == kKwGoto || id == kKwLet;
  ReportScriptErrorAt(line, unsupported ? kMsgUnsupportedStatement : kMsgNotAStatement, keyword);
}

// The statement of keyword `id`: true when it was taken, false when it failed.
bool KeywordStatement(uint16_t id, CodeTreeNode& node, int32_t line) {
  switch (id) {
    case kKwIf: return Level_If(node);
    case kKwFor: return Level_For(node);
    case kKwPrint: return Level_Print(node);
    case kKwReturn: return Level_Return(node);
    default: ReportKeywordStatement(id, line); return false;
  }
}

}  // namespace

// Pushes exactly one entry and the destructor pops one, so blocks have to be destroyed in the
// reverse order of their creation. Scoped local objects keep that order on early returns too.
OpenBlock::OpenBlock(std::string construct, int32_t line, uint32_t ends)
    : construct_(std::move(construct)), line_(line) {
  OpenBlocks().push_back(ends);
}

OpenBlock::~OpenBlock() { OpenBlocks().pop_back(); }

// Suppose a block that wants kEndNext sits in a sub and "end sub" comes. The inner Closes reports
// the missing "next" and stores the end as pending; the sub's Level_Statements picks it up after
// that statement, and the sub's own Closes then succeeds. An end of kind TK_NONE, left by a
// stopped compilation, is passed on without a report.
bool OpenBlock::Closes(const BasicToken& end, uint16_t want) const {
  if (end.kind == TK_KEYWORD && end.keywordId == want) return true;
  if (end.kind == TK_EOF) {
    ReportScriptErrorAt(line_, kMsgBlockWithoutEnd, construct_, BlockEndText(want));
  } else if (end.kind == TK_KEYWORD) {
    ReportScriptErrorAt(TokenLine(), kMsgEndBeforeEnd, BlockEndText(end.keywordId), BlockEndText(want), construct_,
                        line_);
  }
  PendingEnd() = end;
  return false;
}

std::string EntryPointLabel(const std::string& scriptPath) {
  std::string title = FileName(scriptPath);
  // The last dot counts, and a dot in first place does not: "my game.v2.bas" gives "my_game_v2",
  // ".bas" gives "_bas" and "3d.bas" gives "_3d".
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
    ReportScriptErrorAt(0, kMsgScriptUnreadable, line.scriptPath);
    return kParseFailed;
  }
  const uint16_t result = ParseProgram();
  ScriptReader().CloseFile();
  return result;
}

uint16_t ParseProgram() {
  const CommandLine& line = GetCommandLine();
  DebugInfoFile& info = DebugInfo();
  // Clearing has to come before AddSource, which would otherwise lose the source it just
  // registered.
  if (line.debugLevel == 1) info.Clear();
  info.AddSource(FileName(line.scriptPath), info.NextSourceId());
  CodeTreeNode& root = RootNode();
  // Makes the first character current, which the end test of the loop and the lexer both look at.
  SourceAdvance();
  bool failed = false;
  while (!SourceAtEnd() && !failed) {
    const uint32_t reported = PushedErrorCount();
    if (ParseTopLevelItem()) continue;
    // An item that failed without an error about it is a fault of the compiler.
    if (PushedErrorCount() == reported) InternalFailure("parser", __LINE__);
    failed = true;
  }
  // Written after a failed item as well, so the dump then shows the items added before it.
  WriteTreeDump(root, line.dumpPath);
  // The condition is the whole "failed or stopped" test. Errors that were reported and skipped
  // over do not by themselves make the result 0xFFFF.
  return failed || CompilationStopped() ? kParseFailed : 0;
}

// True means that reading can go on, not that the item was correct: a stray line is reported,
// skipped and still answers true. False ends the loop in ParseProgram.
bool ParseTopLevelItem() {
  if (CompilationStopped()) return false;
  BasicToken token;
  const uint32_t kind = NextToken(token, TK_ANY);
  const int32_t line = TokenLine();
  if (kind == TK_EOL || kind == TK_COMMENT || kind == TK_EOF) return true;
  if (kind == TK_KEYWORD) {
    switch (token.keywordId) {
      case kKwEntryPoint: return Level_EntryPoint(RootNode());
      case kKwSub: return Level_Procedure(RootNode());
      case kKwStructure: return Level_Structure();
      default: break;
    }
  }
  if (!token.unexpected) ReportScriptErrorAt(line, kMsgOutsideItems, FoundText(token));
  SkipRestOfLine(line);
  return true;
}

bool Level_EntryPoint(CodeTreeNode& root) {
  const int32_t line = TokenLine();
  if (EntryPointSeen()) {
    ReportScriptErrorAt(line, kMsgSecondEntryPoint);
    return false;
  }
  EntryPointSeen() = true;
  ReportLog().LogPrint("\nBEGIN ENTRYPOINT\n");
  ReportLog().Indent();
  Routine routine;
  routine.name = EntryPointLabel(GetCommandLine().scriptPath);
  routine.line = line;
  // Asked without the entry point's own label, because this name is that label and would always
  // count as taken.
  if (!IsRoutineNameFree(routine.name, false)) return false;
  CodeTreeNode entry(CTKINDOF_ENTRYPOINT, "entrypoint");
  const bool compiled =
      CompileRoutine(routine, kEndEntryPoint, CTKINDOF_PROCEDURE, entry.Head(), entry, entry.Tail(), root);
  ReportLog().Outdent();
  ReportLog().LogPrint("\nEND ENTRYPOINT, used registers are [ %s ]\n", root.UsedRegisterNames());
  return compiled && AddTopLevelItem(std::move(entry));
}

// Blank lines and comments only start another round. The token `end` is reset first, so a return
// for a stopped compilation leaves it at TK_NONE, which Closes can tell from the end of the input.
bool Level_Statements(BasicToken& end, CodeTreeNode& node) {
  end = BasicToken{};
  for (;;) {
    if (CompilationStopped()) return false;
    CurrentFrame().StartStatement();
    BasicToken token;
    const uint32_t kind = NextToken(token, TK_ANY);
    const int32_t line = TokenLine();
    if (kind == TK_EOL || kind == TK_COMMENT) continue;
    if (kind == TK_EOF) {
      end = token;
      return false;
    }
    bool taken = false;
    if (kind == TK_IDENT) {
      taken = Level_StartingWithIdentifier(token.text.data(), node);
    } else if (kind != TK_KEYWORD) {
      if (!token.unexpected) ReportScriptErrorAt(line, kMsgNotAStatement, FoundText(token));
    } else if (token.keywordId != kKwEnd && token.keywordId != kEndElse && token.keywordId != kEndNext) {
      // "end", "else" and "next" are kept away from here because they may close a block. The
      // one-word misspellings do come here and are reported as no block end.
      taken = KeywordStatement(token.keywordId, node, line);
    } else if (const uint16_t id = token.keywordId == kKwEnd ? ReadEndTarget() : token.keywordId; id != 0) {
      if (IsTakenByAnOpenBlock(id)) {
        EndWith(end, id);
        return true;
      }
      ReportScriptErrorAt(line, kMsgClosesNothing, BlockEndText(id));
    }
    // Checked whether or not the statement was taken, since a nested construct may have met an end
    // meant for this block or one around it. A pending end of the input has to return false, as if
    // it had been read here.
    if (PendingEnd().kind != TK_NONE) {
      end = PendingEnd();
      PendingEnd() = BasicToken{};
      return end.kind != TK_EOF;
    }
    // Besides limiting the damage to one line, this passes over an unexpected character, which
    // would otherwise stay current and be read again without end.
    if (!taken) SkipRestOfLine(line);
  }
}

// Consumes the word after "end" even when it makes no block end; the caller then gets 0 and skips
// what is left of the line.
uint16_t ReadEndTarget() {
  BasicToken token;
  NextToken(token, TK_ANY);
  const uint16_t id = token.kind != TK_KEYWORD           ? 0
                      : token.keywordId == kKwIf         ? kEndIf
                      : token.keywordId == kKwEntryPoint ? kEndEntryPoint
                      : token.keywordId == kKwSub        ? kEndSub
                                                         : 0;
  if (id == 0 && !token.unexpected) ReportScriptErrorAt(TokenLine(), kMsgEndOfNothing, FoundText(token));
  return id;
}

}  // namespace brio
