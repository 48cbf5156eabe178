// ExpToCode: one expression of the script, read character by character from the
// selected source and converted from infix to postfix order.
//
// Operands are unsigned decimal numbers, names of letters (variables, or procedures
// whose call the installed call reader takes in), and parenthesised expressions;
// operators + - * / ^ = < <= > and the unary ! - + ~. Every waiting operator of
// higher or equal precedence leaves the stack before a new one. The expression ends
// at the first character that cannot continue it, which stays current.
//
// Bounds: 1023 characters of infix text, 255 items in the postfix list and on the
// operator stack, 31 letters in a name; exceeding one fails the conversion with a
// report.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "briobasic/sources/CodeTreeNode.h"
#include "briobasic/sources/ProcRecord.h"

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

// Reads the argument list of a call of `procedure` from the source into `node`.
using CallReader = std::function<bool(const ProcRecord& procedure, CodeTreeNode& node)>;

class ExpToCode {
 public:
  static constexpr std::size_t kMaxText = 1023;
  static constexpr std::size_t kMaxItems = 255;
  static constexpr std::size_t kMaxName = 31;

  void Reset();
  bool ConvertToPostfix();

  const std::string& InfixText() const { return infix_; }
  const std::string& PostfixText() const { return postfixText_; }
  const std::vector<PostfixItem>& Postfix() const { return postfix_; }

  static void SetCallReader(CallReader reader);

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
  bool Fail(std::string_view why);

  std::string infix_;
  std::string postfixText_;
  std::vector<PostfixItem> stack_;
  std::vector<PostfixItem> postfix_;
  int32_t depth_ = 0;
  bool failed_ = false;
};

const char* OperatorName(uint8_t code);
// 0 (and an internal error) for a code that is no operator.
uint8_t OperatorPrecedence(uint8_t code);
bool IsUnaryOperator(uint8_t code);

}  // namespace brio
