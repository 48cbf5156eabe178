#include "briobasic/sources/parser/Declarations.h"

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/parser/Lexer.h"

namespace brio {
namespace {

constexpr uint16_t kKeywordDim = 11;
constexpr uint16_t kKeywordEndStructure = 28;

// One `name as Type` item.
bool ReadItem(VarRecord& record) {
  BasicToken token;
  uint16_t type = 0;
  if (!ExpectToken(token, TK_IDENT) || !ExpectKeyword(kKeywordAs) || !ExpectTypeName(type)) return false;
  record = VarRecord{};
  record.varKind = kVarDim;
  record.name = token.text.data();
  record.typeId = type;
  return true;
}

// After an item: true and `more` at a comma, true at the line's end, false else
// (the reader back on the token).
bool ReadItemEnd(bool& more) {
  BasicToken token;
  SourceMark();
  const uint32_t kind = NextTokenKeepLines(token, TK_ANY);
  more = kind == TK_COMMA;
  if (kind == TK_COMMA || kind == TK_EOL || kind == TK_COMMENT || kind == TK_EOF) {
    SourceDropMark();
    return true;
  }
  SourceRewind();
  ExpectedTokenReport(TK_COMMA | TK_EOL, token);
  return false;
}

bool ReadItems(std::vector<VarRecord>* list) {
  bool more = true;
  while (more) {
    VarRecord record;
    if (!ReadItem(record)) return false;
    if (list) list->push_back(record);
    if (!ReadItemEnd(more)) return false;
  }
  return true;
}

// What a token of a declaration head does: passed over, a dim line after it, a
// member line from it, the end of the head after it, or the end before it.
enum class Take { kPass, kDimLine, kMemberLine, kEnd, kLeave };

// The tokens of a dim section or a structure body until `take` ends it; false when
// the input ends first. A line whose items cannot be read is reported and passed.
bool ReadHead(Take (*take)(const BasicToken& token), std::vector<VarRecord>* list) {
  for (;;) {
    BasicToken token;
    SourceMark();
    const uint32_t kind = NextToken(token, TK_ANY);
    const int32_t line = TokenLine();
    const Take action = take(token);
    if (action == Take::kLeave || action == Take::kMemberLine) {
      SourceRewind();
    } else {
      SourceDropMark();
    }
    if (action == Take::kLeave || action == Take::kEnd) return true;
    if (kind == TK_EOF) return false;
    if (action != Take::kPass && !ReadItems(action == Take::kDimLine ? list : nullptr)) SkipRestOfLine(line);
  }
}

bool IsWide(uint16_t type) { return TypeMetric(type) > 32; }
bool IsReal(uint16_t type) { return type == kTypeFloat || type == kTypeDouble; }

}  // namespace

bool Level_DimSection(std::vector<VarRecord>& list) {
  list.clear();
  return ReadHead(
      [](const BasicToken& token) {
        if (token.kind == TK_EOL) return Take::kPass;
        return token.kind == TK_KEYWORD && token.keywordId == kKeywordDim ? Take::kDimLine : Take::kLeave;
      },
      &list);
}

bool Level_Structure() {
  const int32_t line = TokenLine();
  BasicToken token;
  if (!ExpectTokenKeepLines(token, TK_IDENT)) return false;
  const std::string construct = std::string("structure ") + token.text.data();
  if (!ExpectTokenKeepLines(token, TK_EOL | TK_COMMENT)) return false;
  const bool ended = ReadHead(
      [](const BasicToken& item) {
        if (item.kind == TK_KEYWORD && item.keywordId == kKeywordEndStructure) return Take::kEnd;
        if (item.kind == TK_EOL || item.kind == TK_COMMENT || item.kind == TK_EOF) return Take::kPass;
        if (item.kind == TK_IDENT) return Take::kMemberLine;
        // Anything else on a member line is reported and its line passed.
        if (!item.unexpected) ReportScriptErrorAt(TokenLine(), kMsgNotAMember, FoundText(item));
        SkipRestOfLine(TokenLine());
        return Take::kPass;
      },
      nullptr);
  if (!ended) ReportScriptErrorAt(line, kMsgBlockWithoutEnd, construct, "endstructure");
  return ended;
}

bool PlaceProcedureVariables(ArgList& args, std::vector<VarRecord>& locals, RegisterSet& registers,
                             ProcedureFrame& frame) {
  RegisterSet arrival;
  arrival.ResetFromTable();
  for (ArgRecord& arg : args) {
    const auto type = static_cast<uint16_t>(arg.typeId);
    if (IsReal(type)) {
      ReportScriptError(kMsgUnsupportedArgument, arg.name, TypeName(type));
      return false;
    }
    arg.reg = arrival.Allocate(TypeMetric(type), kContentArgument, 0, kRegArgument, kMindBusy);
    arg.frameOffset = frame.TakeVariableSlot(TypeSizeInBytes(type));
  }
  // The argument registers are free for expressions once the arguments are home.
  registers.ResetFromTable();
  for (VarRecord& local : locals) {
    local.reg =
        IsWide(local.typeId) ? uint8_t{kRegNone} : registers.Allocate(32, kContentLocal, 0, kRegTemporary, kMindBusy);
    if (local.reg == kRegNone) local.frameOffset = frame.TakeVariableSlot(TypeSizeInBytes(local.typeId));
  }
  return true;
}

void EnterRoutineVariables(const ArgList& args, const std::vector<VarRecord>& locals) {
  BasicTables& t = GetBasicTables();
  t.locals.Create(kTableBuckets);
  t.arguments.Create(kTableBuckets);
  for (const VarRecord& local : locals) {
    if (VarRecord* entry = t.locals.Insert(local.name.c_str())) *entry = local;
  }
  for (const ArgRecord& arg : args) {
    VarRecord* entry = t.arguments.Insert(arg.name.c_str());
    if (!entry) continue;
    *entry = VarRecord{kVarArgument, 0, arg.frameOffset, arg.name, static_cast<uint16_t>(arg.typeId), kRegNone};
  }
}

}  // namespace brio
