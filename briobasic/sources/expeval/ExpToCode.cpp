/*
 * Turns the expression at the current source character into a postfix list, then turns that list
 * into register code. ConvertToPostfix alternates between operands and operators, holding
 * operators on stack_ until precedence or a parenthesis sends them to postfix_. EvaluatePostfix
 * walks postfix_ with a second stack, rpn_, whose entries are loaded into registers only when
 * needed. Operations work on r0 and r1 and leave their result in r0, so values in the way are
 * parked in temporary registers or frame slots. ConstantValue works from the same list without
 * emitting code.
 */
#include "briobasic/sources/expeval/ExpToCode.h"

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/Compilation.h"
#include "briobasic/sources/NameLookup.h"
#include "briobasic/sources/ProcedureFrame.h"
#include "briobasic/sources/TemplateList.h"
#include "briobasic/sources/TraceLog.h"
#include "briobasic/sources/parser/Lexer.h"
#include "briobasic/sources/target/CommentLines.h"
#include "briobasic/sources/target/OperationEmitters.h"

namespace brio {
namespace {

struct ExpOperatorRow {
  uint8_t code;
  const char* name;
  uint8_t precedence;
};

// A higher precedence binds tighter. The UN names mark unary operators in the postfix text, where
// "a + -b" appears as "a b UN- +". The open parenthesis has no row, so code that asks for the
// precedence of a stacked item must rule it out first.
constexpr ExpOperatorRow kOperatorRows[] = {
    {kOpAdd, "+", 2},           {kOpSubtract, "-", 2}, {kOpMultiply, "*", 3},     {kOpDivide, "/", 3},
    {kOpPower, "^", 4},         {kOpLess, "<", 1},     {kOpLessEqual, "<=", 1},   {kOpGreater, ">", 1},
    {kOpGreaterEqual, ">=", 1}, {kOpEqual, "=", 1},    {kOpNotEqual, "!=", 1},    {kOpNot, "UN!", 5},
    {kOpNegate, "UN-", 5},      {kOpPlus, "UN+", 5},   {kOpComplement, "UN~", 5},
};

const ExpOperatorRow* FindRow(uint8_t code) {
  for (const ExpOperatorRow& row : kOperatorRows) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

CallReader& InstalledCallReader() { return CurrentCompilation().callReader; }

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

const char* OperatorName(uint8_t code) {
  const ExpOperatorRow* row = FindRow(code);
  return row ? row->name : "?";
}

uint8_t OperatorPrecedence(uint8_t code) {
  const ExpOperatorRow* row = FindRow(code);
  if (row) return row->precedence;
  RaiseBasicError(kInternalErrorCode, "expeval", __LINE__);
  return 0;
}

bool IsUnaryOperator(uint8_t code) {
  return code == kOpNot || code == kOpNegate || code == kOpPlus || code == kOpComplement;
}

uint8_t UnarySignOperator(char c) {
  switch (c) {
    case '!': return kOpNot;
    case '+': return kOpPlus;
    case '-': return kOpNegate;
    case '~': return kOpComplement;
    default: return 0;
  }
}

// Folds the postfix list when it holds only whole-number literals joined by +, -, * and the unary
// !, - and +; anything else, division included, gives false and leaves value untouched. For
// "2+3*4" the list is 2 3 4 * +, and the stack goes 2 3 4, then 2 12, then 14.
bool ExpToCode::ConstantValue(TypedValue& value) const {
  // The 32 bits of an operation come out alike in either whole type: they are
  // computed as Integer bits, then typed as the controller types them.
  const auto bits = [](TypedValue v) {
    v.type = kTypeInteger;
    return v;
  };
  std::vector<TypedValue> stack;
  for (const PostfixItem& item : postfix_) {
    if (item.kind == kItemLiteral) {
      TypedValue literal;
      char text[kNumberCapacity + 1];
      const bool whole = item.type == kTypeInteger || item.type == kTypeULong;
      if (!whole || !ScanNumberText(item.text.c_str(), literal, text, kNumberCapacity)) return false;
      stack.push_back(literal);
      continue;
    }
    const bool unary = item.kind == kOpNot || item.kind == kOpNegate || item.kind == kOpPlus;
    const bool binary = item.kind == kOpAdd || item.kind == kOpSubtract || item.kind == kOpMultiply;
    if (!(unary || binary) || stack.size() < (binary ? 2u : 1u)) return false;
    const TypedValue right = stack.back();
    if (unary) {
      stack.back() = OperatorValue(item.kind, bits(right), nullptr);
      stack.back().type = UnaryResultType(item.kind, right.type);
      continue;
    }
    stack.pop_back();
    const uint16_t type = NegotiateType(right.type, stack.back().type);
    const TypedValue rightBits = bits(right);
    stack.back() = OperatorValue(item.kind, bits(stack.back()), &rightBits);
    stack.back().type = type;
  }
  if (stack.size() != 1) return false;
  value = stack.back();
  return true;
}

// The reader is kept by the current compilation, not by this object, so the setting outlives it.
// With none installed, ReadOperand reports a procedure name as undefined, or as a built-in if a
// template has that name.
void ExpToCode::SetCallReader(CallReader reader) { InstalledCallReader() = std::move(reader); }

// Needed before the same object converts another expression: ConvertToPostfix clears only the two
// texts, so old items, an old depth_ or a set failed_ would carry over.
void ExpToCode::Reset() {
  stack_.clear();
  postfix_.clear();
  postfixText_.clear();
  depth_ = 0;
  failed_ = false;
  rpn_.clear();
  stackBias_ = 0;
}

// Only the first failure is reported, so an unclosed parenthesis in "(1+" is not followed by a
// message about the missing operand. failed_ also ends the loop in ConvertToPostfix and makes
// Finish return false.
bool ExpToCode::Fail(BasicMessage code, std::string_view argument) {
  if (!failed_) ReportScriptError(code, std::string(argument));
  failed_ = true;
  return false;
}

ExpToCode::Operand ExpToCode::FailMissingOperator() {
  std::string next(1, SourceCurrent());
  if (IsLetter(next[0])) {
    for (char c = SourceAdvance(); IsLetter(c) || IsDigit(c); c = SourceAdvance()) next += c;
  }
  if (!failed_) ReportScriptError(kMsgOperatorMissing, infix_, next);
  failed_ = true;
  return Operand::kFailed;
}

bool ExpToCode::AppendInfix(std::string_view text) {
  if (infix_.size() + text.size() > kMaxText) return Fail(kMsgExpressionTooLong);
  infix_ += text;
  return true;
}

bool ExpToCode::AddPostfix(PostfixItem item) {
  if (postfix_.size() == kMaxItems) return Fail(kMsgExpressionTooManyItems);
  postfix_.push_back(std::move(item));
  return true;
}

bool ExpToCode::PushStack(uint8_t op) {
  if (stack_.size() == kMaxItems) return Fail(kMsgExpressionTooManyItems);
  stack_.push_back(PostfixItem{op, 0, {}, {}});
  return true;
}

// Moves operators to the postfix list down to the nearest open parenthesis and discards that one.
// When there is none the whole stack is emptied, which ConvertToPostfix uses to end at a closing
// parenthesis it did not open.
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
    if (stack_.back().kind == kItemOpenParen) return Fail(kMsgParenthesisNotClosed);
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

// operandDue tells that the text ended where an operand had to follow. Empty input is reported as
// an expression expected, "1+" as an incomplete one; the report log gets both forms even then.
bool ExpToCode::End(bool operandDue) {
  if (operandDue && postfix_.empty() && stack_.empty()) {
    Fail(kMsgExpressionExpected, FoundText(SourceCurrent()));
  } else if (operandDue) {
    Fail(kMsgIncompleteExpression, infix_);
  }
  return Finish();
}

// operatorExpected says what may come next, which tells a sign from a binary minus. For "a-(b-c)",
// a goes to postfix_, - and ( to stack_, b to postfix_, - to stack_ and c to postfix_; the closing
// parenthesis moves the inner - and FlushAll the outer one, giving a b c - -.
bool ExpToCode::ConvertToPostfix() {
  ReportLog().LogPrint("\n[ --- Expression ---  ]\n");
  infix_.clear();
  postfixText_.clear();
  // Room for the items of most expressions at once.
  postfix_.reserve(kFirstItems);
  stack_.reserve(kFirstItems);
  bool operatorExpected = false;
  while (!failed_) {
    if (SourceCurrent() == '\0') break;
    while (IsSpaceOrTab(SourceCurrent())) SourceAdvance();
    const char c = SourceCurrent();
    if (c == '(') {
      if (operatorExpected) {
        FailMissingOperator();
        break;
      }
      if (!AppendInfix("(") || !PushStack(kItemOpenParen)) break;
      SourceAdvance();
      ++depth_;
      continue;
    }
    if (c == ')') {
      // With no parenthesis of its own open, this one belongs to the text around the expression,
      // so it ends the expression and is left unread for the caller.
      if (depth_ == 0) {
        FlushToParenthesis();
        return End(!operatorExpected);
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
    // The mark lets a word or character that is no operator be given back, so whoever reads on
    // after the expression finds it unread.
    SourceMark();
    if (PushOperator()) {
      SourceDropMark();
      operatorExpected = false;
      continue;
    }
    SourceRewind();
    break;
  }
  const bool operandDue = !operatorExpected;
  FlushAll();
  return End(operandDue);
}

ExpToCode::Operand ExpToCode::ReadOperand(uint8_t& pending) {
  char c = SourceCurrent();
  pending = UnarySignOperator(c);
  if (pending) {
    if (!AppendInfix(std::string(1, c))) return Operand::kFailed;
    c = SourceAdvance();
  }
  // A sign directly before its operand goes to the list right behind it, so it binds tighter than
  // the binary operators: "-2^2" becomes 2 UN- 2 ^, the square of -2. A sign before a parenthesis,
  // a blank or a second sign is returned as pending instead and waits on stack_.
  const auto operandDone = [&](PostfixItem item) {
    if (!AddPostfix(std::move(item))) return Operand::kFailed;
    if (pending && !AddPostfix(PostfixItem{pending, 0, {}, {}})) return Operand::kFailed;
    return Operand::kRead;
  };
  if (IsDigit(c) || c == '&') {
    TypedValue value;
    char text[kNumberCapacity + 1];
    NumberFit fit = NumberFit::kFits;
    if (!ScanNumber(value, text, kNumberCapacity, &fit)) {
      Fail(kMsgNumberTooLong);
      return Operand::kFailed;
    }
    if (fit != NumberFit::kFits) {
      fit == NumberFit::kNoDigit ? Fail(kMsgHexWithoutDigit) : Fail(kMsgNumberPastBits, text);
      return Operand::kFailed;
    }
    if (!AppendInfix(text)) return Operand::kFailed;
    if (IsLetter(SourceCurrent())) return FailMissingOperator();
    return operandDone(PostfixItem{kItemLiteral, value.type, text, {}});
  }
  // Without a sign this failure is not reported here; ConvertToPostfix stops with an operand still
  // due and End picks the message.
  if (!IsLetter(c)) return pending ? Operand::kUnaryPending : Operand::kFailed;
  std::string name;
  for (; IsLetter(c) || (!name.empty() && IsDigit(c)); c = SourceAdvance()) name += c;
  if (name.size() > kMaxName) {
    Fail(kMsgNameTooLong);
    return Operand::kFailed;
  }
  if (!AppendInfix(name)) return Operand::kFailed;
  // Variables are looked up first, so one hides a procedure of the same name.
  if (const VarRecord* variable = LookupVariable(name.c_str(), kScopeAll)) {
    return operandDone(PostfixItem{kItemVariable, variable->typeId, name, {}});
  }
  const ProcRecord* procedure = LookupProcedure(name.c_str());
  if (procedure && InstalledCallReader()) {
    CodeTreeNode node;
    node.Registers() = registers_;  // the arguments keep off the block's registers
    if (!InstalledCallReader()(*procedure, node)) {
      failed_ = true;  // the call reader reported why
      return Operand::kFailed;
    }
    return operandDone(PostfixItem{kItemCall, procedure->returnType, name, std::move(node)});
  }
  Fail(FindTemplate(name.c_str()) ? kMsgBuiltInWithoutValue : kMsgUndefinedName, name);
  return Operand::kFailed;
}

// Returns 0 for an operator and nonzero when the expression ends here; PushOperator tests nothing
// but that. On success the current character is still the last one of the operator, and
// PushOperator steps past it. A word is consumed, relying on the rewind in ConvertToPostfix.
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
  } kSymbols[] = {{'+', kOpAdd},   {'-', kOpSubtract}, {'*', kOpMultiply}, {'/', kOpDivide},
                  {'^', kOpPower}, {'=', kOpEqual},    {'>', kOpGreater}};
  for (const auto& symbol : kSymbols) {
    if (symbol.c != c) continue;
    op = symbol.op;
    return AppendInfix(std::string(1, c)) ? 0 : 531;
  }
  if (c == '<') {
    // Nested inside the mark ConvertToPostfix holds, so two are outstanding at once; each path has
    // to drop or rewind this one.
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
  // A line end, a comment and a comma end an expression; anything else is misplaced.
  if (c != '\n' && c != '\r' && c != '\'' && c != ',' && c != '\0') {
    ReportScriptError(kMsgAfterExpression, CharacterText(c), infix_);
    failed_ = true;
  }
  return 531;
}

bool ExpToCode::PushOperator() {
  uint8_t op = 0;
  if (ReadOperatorToken(op) != 0) return false;
  const uint8_t precedence = OperatorPrecedence(op);
  // Equal precedence moves too, which makes operators group from the left: 8-2-1 becomes 8 2 - 1
  // -, giving 5, and 2^3^2 becomes 2 3 ^ 2 ^, giving 64. The parenthesis test has to come first,
  // as OperatorPrecedence raises an internal error for it.
  while (!stack_.empty() && stack_.back().kind != kItemOpenParen &&
         OperatorPrecedence(stack_.back().kind) >= precedence) {
    if (!AddPostfix(std::move(stack_.back()))) return false;
    stack_.pop_back();
  }
  if (!PushStack(op)) return false;
  SourceAdvance();
  return true;
}

// ---- Register code from the postfix list ----

namespace {

uint32_t ClassOf(uint8_t reg) { return reg == kR0 ? kRegAccumulator : kRegSecond; }

// Relies on the comparison codes lying together from kOpLess to kOpNotEqual.
bool IsComparison(uint8_t op) { return op >= kOpLess && op <= kOpNotEqual; }

// Loaded values and results are kRpnValue too, but have a register; a literal not loaded yet has
// none.
bool IsLiteral(const RpnEntry& entry) { return entry.kind == kRpnValue && entry.reg == kRegNone; }

}  // namespace

bool ExpToCode::Refuse(BasicMessage code, std::string_view argument) {
  ReportScriptError(code, std::string(argument));
  return false;
}

// Emits no code: the entry just notes where its value can be found until LoadInto needs it.
// Floating-point operands are refused here, whether literal, variable or call result.
bool ExpToCode::Push(RpnEntry entry) {
  if (rpn_.size() == kMaxRpn) return Refuse(kMsgTooManyPendingValues);
  if (entry.value.IsReal() || entry.type == kTypeFloat || entry.type == kTypeDouble) {
    return Refuse(kMsgUnsupportedValues, TypeName(kTypeFloat));
  }
  rpn_.push_back(std::move(entry));
  ReportLog().LogPrint("     {RPN %02d} push %s\n", rpn_.size(), rpn_.back().value.Text());
  return true;
}

void ExpToCode::PopEntry() {
  if (rpn_.empty()) {
    RaiseBasicError(kInternalErrorCode, "expeval", __LINE__);
    return;
  }
  RpnEntry& top = Entry(0);
  if (top.reg != kRegNone) registers_.Release(top.reg);
  ReportLog().LogPrint("     {RPN %02d} pop throw %s\n", rpn_.size(), top.value.Text());
  rpn_.pop_back();
}

bool ExpToCode::EvaluatePostfix(TypedValue& result) {
  result.Clear();
  result_ = ExpressionResult{};
  rpn_.clear();
  if (!code_ || registers_.GetCount() == 0 || postfix_.empty()) {
    RaiseBasicError(kInternalErrorCode, "expeval", __LINE__);
    return false;
  }
  ReportLog().LogPrint("Expression p-code\n\n");
  rpn_.reserve(postfix_.size());  // the stack never holds more entries than the items
  for (const PostfixItem& item : postfix_) {
    RpnEntry entry;
    entry.type = item.type;
    entry.name = item.text;
    bool ok = true;
    switch (item.kind) {
      case kItemLiteral:
        entry.kind = kRpnValue;
        if (char text[kNumberCapacity + 1]; !ScanNumberText(item.text.c_str(), entry.value, text, kNumberCapacity))
          return Refuse(kMsgNumberUnreadable, item.text);
        ok = Push(std::move(entry));
        break;
      case kItemVariable:
        entry.kind = kRpnVariable;
        ok = Push(std::move(entry));
        break;
      case kItemCall:
        entry.kind = kRpnCall;
        // Points into postfix_, which therefore must not change while entries are pending.
        entry.call = &*item.node;
        ok = Push(std::move(entry));
        break;
      default: ok = ApplyOperator(item.kind); break;
    }
    if (!ok) return false;
  }
  if (rpn_.size() != 1) {
    RaiseBasicError(kInternalErrorCode, "expeval", __LINE__);
    return false;
  }
  // A lone operand has met no operator and is loaded only here.
  if (Entry(0).reg != kR0 && !LoadInto(kR0, 0)) return false;
  result = Entry(0).value;
  result_ = ExpressionResult{Entry(0).type, TypeMetric(Entry(0).type)};
  PopEntry();
  return true;
}

bool ExpToCode::ApplyOperator(uint8_t op) { return IsUnaryOperator(op) ? ApplyUnary(op) : ApplyBinary(op); }

bool ExpToCode::ApplyUnary(uint8_t op) {
  if (rpn_.empty()) {
    RaiseBasicError(kInternalErrorCode, "expeval", __LINE__);
    return false;
  }
  if (Entry(0).reg != kR0 && !LoadInto(kR0, 0)) return false;
  RpnEntry& top = Entry(0);
  if (EmitOperation(*code_, op, top.type, kR0, kRegNone) != 0) return false;
  top.value = OperatorValue(op, top.value, nullptr);
  top.type = UnaryResultType(op, top.type);
  top.kind = kRpnValue;
  registers_.SetValue(kR0, top.value);
  registers_.SetContent(kR0, kContentAccResult);
  ReportLog().LogPrint("(%02d) [UNA] %s <- %s (Result = %s)\n", rpn_.size(), RegisterTableName(kR0), OperatorName(op),
                       top.value.Text());
  return true;
}

bool ExpToCode::ApplyBinary(uint8_t op) {
  if (rpn_.size() < 2) {
    RaiseBasicError(kInternalErrorCode, "expeval", __LINE__);
    return false;
  }
  // A literal's value is known until it is loaded.
  const bool literal[2] = {IsLiteral(Entry(0)), IsLiteral(Entry(1))};
  // Calls first: each parks whatever r0 to r3 hold, the other operand included.
  for (std::size_t index : {std::size_t{1}, std::size_t{0}}) {
    if (Entry(index).kind == kRpnCall && !LoadInto(kR0, index)) return false;
  }
  // The goal is left in r0 and right in r1. A: neither is in r0. B and D: the right one is, so it
  // moves to r1 first, since loading r0 first would park it. C: the left one is there already. For
  // "a-(b-c)" the inner result is in r0, so B moves it to r1 and then loads a into r0.
  char scheme = 'A';
  if (Entry(1).reg == kR0) {
    scheme = 'C';
    if (!LoadInto(kR1, 0)) return false;
  } else if (Entry(0).reg == kR0) {
    scheme = Entry(1).reg != kRegNone ? 'D' : 'B';
    if (!LoadInto(kR1, 0) || !LoadInto(kR0, 1)) return false;
  } else if (!LoadInto(kR0, 1) || !LoadInto(kR1, 0)) {
    return false;
  }
  ReportLog().LogPrint("     (LOAD SCHEME IS '%c')\n", scheme);
  RpnEntry& right = Entry(0);
  RpnEntry& left = Entry(1);
  const uint16_t type = NegotiateType(right.type, left.type);
  ReportLog().LogPrint("     (Negotiated data type is %s)\n", TypeName(type));
  if (IsComparison(op)) {
    const uint16_t leftType = literal[1] ? ComparedType(left.value, right.type) : left.type;
    const uint16_t rightType = literal[0] ? ComparedType(right.value, left.type) : right.type;
    if (EmitComparison(*code_, op, leftType, rightType, kR0, kR1) != 0) return false;
  } else if (EmitOperation(*code_, op, type, kR0, kR1) != 0) {
    return false;
  }
  // Computed before PopEntry, because right refers to the entry that goes. PopEntry frees r1; the
  // left entry, still in r0, becomes the result.
  const TypedValue value = OperatorValue(op, left.value, &right.value);
  ReportLog().LogPrint("(%02d) [%-3s] %s <- %s(%s) [%-3s] %s(%s) (Result = %s)\n", rpn_.size(), OperatorName(op),
                       RegisterTableName(kR0), RegisterTableName(kR0), left.value.Text(), OperatorName(op),
                       RegisterTableName(kR1), right.value.Text(), value.Text());
  PopEntry();
  RpnEntry& result = Entry(0);
  result.kind = kRpnValue;
  result.value = value;
  result.type = IsComparison(op) ? uint16_t{kTypeInteger} : type;
  registers_.SetValue(kR0, value);
  registers_.SetContent(kR0, kContentAccResult);
  return true;
}

// Other entries are moved out of the way first, then the register is claimed, then the load is
// emitted. A call clears r0 to r3 rather than just the target, so no pending value is left there
// when it runs.
bool ExpToCode::LoadInto(uint8_t target, std::size_t index) {
  const bool call = Entry(index).kind == kRpnCall;
  if (!ParkHolders(call ? uint8_t{kR0} : target, call ? uint8_t{kR3} : target, index)) return false;
  const uint8_t old = Entry(index).reg;
  if (old == target) return true;
  // Allocate is asked for a class, not a certain register, so its answer is checked; a different
  // register is given back and the load refused.
  uint8_t taken = registers_.Allocate(16, kContentImmediate, static_cast<uint8_t>(index), ClassOf(target), kIgnoreBusy);
  if (taken != target) {
    registers_.Release(taken);
    return Refuse(kMsgRegisterNotFree, RegisterTableName(target));
  }
  LoadEntry(target, index);
  return true;
}

// Emits the load that fits where the value stands and turns the entry into a kRpnValue in reg. An
// immediate keeps the content that Allocate set in LoadInto; the other cases set their own.
void ExpToCode::LoadEntry(uint8_t reg, std::size_t index) {
  RpnEntry& entry = Entry(index);
  const std::size_t count = rpn_.size();
  switch (entry.kind) {
    case kRpnSpilled:
      // Park stores with the same sum: slot 8 under a bias of 16 is [sp,#24].
      AppendInstruction(*code_, "ldr %s,[sp,#%d]", RegisterTableName(reg), stackBias_ + entry.slot);
      registers_.SetContent(reg, kContentTemporary);
      ReportLog().LogPrint("(%02d) [LDT] %s <- TEMP[%d]\n", count, RegisterTableName(reg), entry.slot);
      break;
    case kRpnValue:
    case kRpnParked:
      if (entry.reg == kRegNone) {
        EmitLoadImmediate(*code_, reg, entry.value);
        ReportLog().LogPrint("(%02d) [LDI] %s <- %s (RPN Level %d)\n", count, RegisterTableName(reg),
                             entry.value.Text(), index);
        break;
      }
      EmitMoveRegister(*code_, reg, entry.reg);
      ReportLog().LogPrint("(%02d) [MOV] %s <- %s\n", count, RegisterTableName(reg), RegisterTableName(entry.reg));
      registers_.Release(entry.reg);
      registers_.SetContent(reg, kContentAccResult);
      break;
    case kRpnVariable:
      EmitLoadVariable(*code_, reg, entry.name.c_str(), stackBias_);
      registers_.SetContent(reg, kContentVariable);
      ReportLog().LogPrint("(%02d) [LDV] %s <- %s (RPN Level %d)\n", count, RegisterTableName(reg), entry.name, index);
      break;
    case kRpnCall: PlaceCall(reg, entry); return;
    default: RaiseBasicError(kInternalErrorCode, "expeval", __LINE__); break;
  }
  entry.kind = kRpnValue;
  entry.reg = reg;
  registers_.SetValue(reg, entry.value);
}

// The walked call leaves its value in r0, hence the move for another target. That value is not
// known while compiling, so the entry gets a default TypedValue; its type stays the procedure's
// return type.
void ExpToCode::PlaceCall(uint8_t reg, RpnEntry& entry) {
  AppendComment(*code_, 1, "[call] %s\n", entry.name);
  // The postfix form keeps its call: a copy is walked.
  CodeTreeNode call = *entry.call;
  call.Walk(*code_);
  entry.call = nullptr;
  entry.kind = kRpnValue;
  entry.value = TypedValue{};
  entry.reg = reg;
  registers_.SetContent(reg, kContentAccResult);
  if (reg != kR0) EmitMoveRegister(*code_, reg, kR0);
}

// keep is the entry being loaded, which may stay where it is. Entries without a register are
// passed over only as long as kRegNone lies outside the range given.
bool ExpToCode::ParkHolders(uint8_t firstReg, uint8_t lastReg, std::size_t keep) {
  for (std::size_t index = 0; index < rpn_.size(); ++index) {
    const uint8_t reg = Entry(index).reg;
    if (index == keep || reg < firstReg || reg > lastReg) continue;
    if (!Park(index)) return false;
  }
  return true;
}

// A free temporary register is preferred; with none left the value is stored in a slot of the
// current frame. In "(a+b)*(c+d)" the sum a+b is parked when c needs r0, and the multiplication
// later brings it back to r0.
bool ExpToCode::Park(std::size_t index) {
  RpnEntry& entry = Entry(index);
  const uint8_t temporary =
      registers_.Allocate(16, kContentTemporary, static_cast<uint8_t>(index), kRegTemporary, kMindBusy);
  if (temporary == kRegNone) {
    entry.slot = CurrentFrame().TakeSpillSlot();
    AppendComment(*code_, 1, "StoreTempVar %s\n", RegisterTableName(entry.reg));
    AppendInstruction(*code_, "str %s,[sp,#%d]", RegisterTableName(entry.reg), stackBias_ + entry.slot);
    entry.kind = kRpnSpilled;
    registers_.Release(entry.reg);
    ReportLog().LogPrint("(%02d) [STT] TEMP[%d] <- ACC\n", rpn_.size(), entry.slot);
    return true;
  }
  EmitMoveRegister(*code_, temporary, entry.reg);
  registers_.Release(entry.reg);
  registers_.SetValue(temporary, entry.value);
  entry.reg = temporary;
  entry.kind = kRpnParked;
  ReportLog().LogPrint("(%02d) [TAR] %s <- ACC(%s) \n", rpn_.size(), RegisterTableName(temporary), entry.value.Text());
  return true;
}

}  // namespace brio
