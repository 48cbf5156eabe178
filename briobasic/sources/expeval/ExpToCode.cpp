#include "briobasic/sources/expeval/ExpToCode.h"

#include <cstdio>

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/NameLookup.h"
#include "briobasic/sources/TraceLog.h"
#include "briobasic/sources/parser/Lexer.h"
#include "briobasic/sources/target/OperationEmitters.h"

namespace brio {
namespace {

struct OperatorRow {
  uint8_t code;
  const char* name;
  uint8_t precedence;
};

constexpr OperatorRow kOperatorRows[] = {
    {kOpAdd, "+", 2},      {kOpSubtract, "-", 2},  {kOpMultiply, "*", 3},     {kOpDivide, "/", 3},
    {kOpPower, "^", 4},    {kOpLess, "<", 1},      {kOpLessEqual, "<=", 1},   {kOpGreater, ">", 1},
    {kOpGreaterEqual, ">=", 1}, {kOpEqual, "=", 1}, {kOpNotEqual, "!=", 1},   {kOpNot, "UN!", 5},
    {kOpNegate, "UN-", 5}, {kOpPlus, "UN+", 5},    {kOpComplement, "UN~", 5},
};

const OperatorRow* FindRow(uint8_t code) {
  for (const OperatorRow& row : kOperatorRows) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

CallReader& InstalledCallReader() {
  static CallReader reader;
  return reader;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

const char* OperatorName(uint8_t code) {
  const OperatorRow* row = FindRow(code);
  return row ? row->name : "?";
}

uint8_t OperatorPrecedence(uint8_t code) {
  const OperatorRow* row = FindRow(code);
  if (row) return row->precedence;
  RaiseBasicError(kInternalErrorCode, "expeval", __LINE__);
  return 0;
}

bool IsUnaryOperator(uint8_t code) {
  return code == kOpNot || code == kOpNegate || code == kOpPlus || code == kOpComplement;
}

void ExpToCode::SetCallReader(CallReader reader) { InstalledCallReader() = std::move(reader); }

void ExpToCode::Reset() {
  stack_.clear();
  postfix_.clear();
  postfixText_.clear();
  depth_ = 0;
  failed_ = false;
}

bool ExpToCode::Fail(std::string_view why) {
  if (!failed_) ReportScriptError(why);
  failed_ = true;
  return false;
}

bool ExpToCode::AppendInfix(std::string_view text) {
  if (infix_.size() + text.size() > kMaxText) return Fail("expression longer than 1023 characters");
  infix_ += text;
  return true;
}

bool ExpToCode::AddPostfix(PostfixItem item) {
  if (postfix_.size() == kMaxItems) return Fail("expression of more than 255 items");
  postfix_.push_back(std::move(item));
  return true;
}

bool ExpToCode::PushStack(uint8_t op) {
  if (stack_.size() == kMaxItems) return Fail("expression of more than 255 items");
  stack_.push_back(PostfixItem{op, 0, {}, {}});
  return true;
}

bool ExpToCode::FlushToParenthesis() {
  while (!stack_.empty() && stack_.back().kind != kItemOpenParen) {
    if (!AddPostfix(std::move(stack_.back()))) return false;
    stack_.pop_back();
  }
  if (!stack_.empty()) stack_.pop_back();
  return true;
}

bool ExpToCode::FlushAll() {
  while (!stack_.empty()) {
    if (stack_.back().kind == kItemOpenParen) return Fail("a parenthesis is not closed");
    if (!AddPostfix(std::move(stack_.back()))) return false;
    stack_.pop_back();
  }
  return true;
}

bool ExpToCode::Finish() {
  for (const PostfixItem& item : postfix_) {
    const bool operand = item.kind == kItemLiteral || item.kind == kItemVariable;
    postfixText_ += operand ? item.text : item.kind == kItemCall ? item.text + "(...)" : OperatorName(item.kind);
    postfixText_ += ' ';
  }
  ReportLog().LogPrint("Infix = [%s]\n", infix_);
  ReportLog().LogPrint("PostFix = [%s]\n", postfixText_);
  return !failed_;
}

bool ExpToCode::ConvertToPostfix() {
  ReportLog().LogPrint("\n[ --- Expression ---  ]\n");
  infix_.clear();
  postfixText_.clear();
  bool operatorExpected = false;
  while (!failed_) {
    if (SourceCurrent() == '\0') break;
    while (IsBlank(SourceCurrent())) SourceAdvance();
    const char c = SourceCurrent();
    if (c == '(') {
      if (!AppendInfix("(") || !PushStack(kItemOpenParen)) break;
      SourceAdvance();
      ++depth_;
      continue;
    }
    if (c == ')') {
      if (depth_ == 0) {
        FlushToParenthesis();
        return Finish();
      }
      if (!AppendInfix(")") || !FlushToParenthesis()) break;
      --depth_;
      operatorExpected = true;
      SourceAdvance();
      continue;
    }
    if (!operatorExpected) {
      uint8_t pending = 0;
      const Operand read = ReadOperand(pending);
      if (read == Operand::kUnaryPending) {
        PushStack(pending);
      } else if (read == Operand::kRead) {
        operatorExpected = true;
      } else {
        break;
      }
      continue;
    }
    SourceMark();
    if (PushOperator()) {
      SourceDropMark();
      operatorExpected = false;
      continue;
    }
    SourceRewind();
    break;
  }
  FlushAll();
  return Finish();
}

ExpToCode::Operand ExpToCode::ReadOperand(uint8_t& pending) {
  pending = 0;
  char c = SourceCurrent();
  switch (c) {
    case '!': pending = kOpNot; break;
    case '+': pending = kOpPlus; break;
    case '-': pending = kOpNegate; break;
    case '~': pending = kOpComplement; break;
    default: break;
  }
  if (pending) {
    if (!AppendInfix(std::string(1, c))) return Operand::kFailed;
    c = SourceAdvance();
  }
  const auto operandDone = [&](PostfixItem item) {
    if (!AddPostfix(std::move(item))) return Operand::kFailed;
    if (pending && !AddPostfix(PostfixItem{pending, 0, {}, {}})) return Operand::kFailed;
    return Operand::kRead;
  };
  if (IsDigit(c)) {
    TypedValue value;
    char text[kNumberCapacity + 1];
    if (!ScanNumber(value, text, kNumberCapacity)) {
      Fail("number longer than 32 characters");
      return Operand::kFailed;
    }
    if (!AppendInfix(text)) return Operand::kFailed;
    return operandDone(PostfixItem{kItemLiteral, value.type, text, {}});
  }
  if (!IsLetter(c)) return pending ? Operand::kUnaryPending : Operand::kFailed;
  std::string name;
  for (; IsLetter(c); c = SourceAdvance()) name += c;
  if (name.size() > kMaxName) {
    Fail("name longer than 31 letters");
    return Operand::kFailed;
  }
  if (!AppendInfix(name)) return Operand::kFailed;
  if (const VarRecord* variable = LookupVariable(name.c_str(), kScopeAll)) {
    return operandDone(PostfixItem{kItemVariable, variable->typeId, name, {}});
  }
  const ProcRecord* procedure = LookupProcedure(name.c_str());
  if (procedure && InstalledCallReader()) {
    CodeTreeNode node;
    node.Registers().ResetFromTable();
    if (!InstalledCallReader()(*procedure, node)) {
      Fail("call of " + name + " cannot be read");
      return Operand::kFailed;
    }
    return operandDone(PostfixItem{kItemCall, procedure->returnType, name, std::move(node)});
  }
  std::fputs(platform::Format("Undefined identificator <%s>\n", name).c_str(), stdout);
  Fail("Undefined identificator <" + name + ">");
  return Operand::kFailed;
}

uint16_t ExpToCode::ReadOperatorToken(uint8_t& op) {
  const char c = SourceCurrent();
  if (IsLetter(c)) {
    while (IsLetter(SourceAdvance())) {
    }
    return 532;
  }
  static constexpr struct {
    char c;
    uint8_t op;
  } kSymbols[] = {{'+', kOpAdd}, {'-', kOpSubtract}, {'*', kOpMultiply}, {'/', kOpDivide},
                  {'^', kOpPower}, {'=', kOpEqual},  {'>', kOpGreater}};
  for (const auto& symbol : kSymbols) {
    if (symbol.c != c) continue;
    op = symbol.op;
    return AppendInfix(std::string(1, c)) ? 0 : 531;
  }
  if (c == '<') {
    SourceMark();
    if (SourceAdvance() == '=') {
      SourceDropMark();
      op = kOpLessEqual;
      return AppendInfix("<=") ? 0 : 531;
    }
    SourceRewind();
    op = kOpLess;
    return AppendInfix("<") ? 0 : 531;
  }
  if (c != '\n' && c != '\r' && c != ' ' && c != ',' && c != '\0') RaiseBasicError(kInternalErrorCode, "expeval", __LINE__);
  return 531;
}

bool ExpToCode::PushOperator() {
  uint8_t op = 0;
  if (ReadOperatorToken(op) != 0) return false;
  const uint8_t precedence = OperatorPrecedence(op);
  while (!stack_.empty() && stack_.back().kind != kItemOpenParen &&
         OperatorPrecedence(stack_.back().kind) >= precedence) {
    if (!AddPostfix(std::move(stack_.back()))) return false;
    stack_.pop_back();
  }
  if (!PushStack(op)) return false;
  SourceAdvance();
  return true;
}

}  // namespace brio
