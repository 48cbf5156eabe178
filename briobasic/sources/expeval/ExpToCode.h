// ExpToCode: one expression of the script, read character by character from the
// selected source and converted from infix to postfix order.
//
// Operands are unsigned decimal numbers, names of letters (variables, or procedures
// whose call the installed call reader takes in), and parenthesised expressions;
// operators + - * / ^ = < <= > and the unary ! - + ~. Every waiting operator of
// higher or equal precedence leaves the stack before a new one. The expression ends
// at the first character that cannot continue it, which stays current; a name written
// right after a number, or "(" where an operator is due, is a second operand without
// an operator and fails it.
//
// Bounds: 1023 characters of infix text, 255 items in the postfix list and on the
// operator stack, 31 letters in a name; exceeding one fails the conversion with a
// report. So do an undefined name, an expression that ends where an operand is due
// and one followed by a character that neither continues nor ends it (a line end, a
// comment, a comma, a closing parenthesis and a word end an expression).
//
// The postfix list is then evaluated into register code with an RPN stack of 32
// entries: the left operand and every result in r0, the right operand in r1. A
// pending result that r0 is needed for is parked in the first free of r4 to r11, or
// past them in a spill slot of the routine's frame. A call operand's code is placed
// inline when it is loaded, after every pending result in r0 to r3 has been parked,
// and its r0 taken over at once. The expression's register set starts from the
// state the caller gives it, so registers holding variables are never taken.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/CodeBuffer.h"
#include "briobasic/sources/CodeTreeNode.h"
#include "briobasic/sources/ProcRecord.h"
#include "briobasic/sources/RegisterSet.h"
#include "briobasic/sources/expeval/TypedValue.h"

namespace brio {

enum ItemKind : uint8_t {
  kItemOpenParen = 1,
  kItemLiteral = 100,
  kItemVariable = 101,
  kItemCall = 102,
};

struct PostfixItem {
  uint8_t kind = 0;
  uint16_t type = 0;
  std::string text;
  std::optional<CodeTreeNode> node;  // a call operand's parsed call
};

enum RpnKind : uint8_t {
  kRpnNothing = 0,
  kRpnSpilled = 1,  // in a stack slot
  kRpnValue = 2,    // a literal (no register) or a result (in its register)
  kRpnVariable = 3,
  kRpnParked = 4,  // a result in a temporary-class register
  kRpnCall = 5,
};

struct RpnEntry {
  uint8_t kind = kRpnNothing;
  uint8_t reg = kRegNone;
  const CodeTreeNode* call = nullptr;
  int32_t slot = 0;
  uint16_t type = kTypeInteger;
  std::string name;
  TypedValue value;
};

// What a statement reads of a compiled expression: its type and that type's metric.
struct ExpressionResult {
  uint16_t type = kTypeInteger;
  uint8_t metric = 0;
};

// Reads the argument list of a call of `procedure` from the source into `node`.
using CallReader = std::function<bool(const ProcRecord& procedure, CodeTreeNode& node)>;

class ExpToCode {
 public:
  static constexpr std::size_t kMaxText = 1023;
  static constexpr std::size_t kMaxItems = 255;
  static constexpr std::size_t kMaxName = 31;
  static constexpr std::size_t kFirstItems = 8;

  void Reset();
  bool ConvertToPostfix();

  const std::string& InfixText() const { return infix_; }
  const std::string& PostfixText() const { return postfixText_; }
  const std::vector<PostfixItem>& Postfix() const { return postfix_; }

  // The value of an expression of whole-number literals, + - * and the unary
  // operators, as the controller computes it (32 bits, wrapping); false for any
  // other expression.
  bool ConstantValue(TypedValue& value) const;

  static void SetCallReader(CallReader reader);

  // Where the evaluation's code goes; without a buffer nothing is evaluated.
  void SetCodeBuffer(CodeBuffer* buffer) { code_ = buffer; }
  // The registers as the enclosing block has them; the evaluation takes from them.
  RegisterSet& Registers() { return registers_; }
  // Evaluates the postfix list into code leaving the result in r0; `result` gets
  // its tracked value and type. False (reported) when the expression cannot be
  // computed.
  bool EvaluatePostfix(TypedValue& result);
  const ExpressionResult& Result() const { return result_; }
  // Bytes pushed below the frame before the expression runs (the arguments of a
  // call being placed); frame variables are addressed past them.
  void SetStackBias(int32_t bytes) { stackBias_ = bytes; }

  static constexpr std::size_t kMaxRpn = 32;

 private:
  enum class Operand { kFailed, kRead, kUnaryPending };

  Operand ReadOperand(uint8_t& pending);
  // 0 an operator was read into `op`; 531 none follows; 532 a word follows.
  uint16_t ReadOperatorToken(uint8_t& op);
  bool PushOperator();
  bool AddPostfix(PostfixItem item);
  bool PushStack(uint8_t op);
  bool AppendInfix(std::string_view text);
  // Moves operators to the postfix list down to an open parenthesis (popped), or
  // all of them.
  bool FlushToParenthesis();
  bool FlushAll();
  bool Finish();
  // The end of the conversion: an operand due (or none read at all) fails it.
  bool End(bool operandDue);
  bool Fail(BasicMessage code, std::string_view argument = {});
  // A second operand starts right after one (a name after a number, or "("): the
  // report names what follows; always kFailed.
  Operand FailMissingOperator();

  // The RPN stack; index 0 is the top.
  RpnEntry& Entry(std::size_t index) { return rpn_[rpn_.size() - 1 - index]; }
  bool Push(RpnEntry entry);
  void PopEntry();
  bool ApplyOperator(uint8_t op);
  bool ApplyUnary(uint8_t op);
  bool ApplyBinary(uint8_t op);
  // Loads entry `index` into `target` (r0 or r1), parking first whatever pending
  // entry holds it; false (reported) when that cannot be done.
  bool LoadInto(uint8_t target, std::size_t index);
  void LoadEntry(uint8_t reg, std::size_t index);
  void PlaceCall(uint8_t reg, RpnEntry& entry);
  // Moves every other pending entry out of r0 to r3 (all of them before a call).
  bool ParkHolders(uint8_t firstReg, uint8_t lastReg, std::size_t keep);
  bool Park(std::size_t index);
  bool Refuse(BasicMessage code, std::string_view argument = {});

  std::string infix_;
  std::string postfixText_;
  std::vector<PostfixItem> stack_;
  std::vector<PostfixItem> postfix_;
  int32_t depth_ = 0;
  bool failed_ = false;

  CodeBuffer* code_ = nullptr;
  RegisterSet registers_;
  std::vector<RpnEntry> rpn_;
  int32_t stackBias_ = 0;
  ExpressionResult result_;
};

const char* OperatorName(uint8_t code);
// 0 (and an internal error) for a code that is no operator.
uint8_t OperatorPrecedence(uint8_t code);
bool IsUnaryOperator(uint8_t code);
// The unary operator of a sign written before an operand (! + - ~); 0 for any other
// character.
uint8_t UnarySignOperator(char c);

}  // namespace brio
