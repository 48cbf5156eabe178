// The entry points by which statements compile an expression: from the selected
// source, from a text the parser made up, and as an expression node of its own.
// Each returns false when the expression cannot be computed (reported); the code
// leaves the result in r0.
#pragma once

#include <string_view>

#include "briobasic/sources/CodeBuffer.h"
#include "briobasic/sources/CodeTreeNode.h"
#include "briobasic/sources/expeval/ExpToCode.h"

namespace brio {

// What an operand starts with is current: a decimal digit, "&" (a hexadecimal
// number), "(" or a unary sign (! + - ~).
bool CanStartExpression();
// Compiles one expression from the current source into `buffer` with the registers
// the evaluator holds; `stackBias`: bytes pushed below the frame before it runs.
bool BeginExpression(ExpToCode& expression, CodeBuffer& buffer, int32_t stackBias = 0);
// Compiles `text`; the script reader is the source again afterwards.
bool BeginExpressionString(ExpToCode& expression, CodeBuffer& buffer, std::string_view text);
// Compiles one expression into a new node "expr" under `parent`, starting from the
// parent's register state; the parent's used registers take in the expression's.
bool CompileExpressionStatement(ExpToCode& expression, CodeTreeNode& parent, int32_t stackBias = 0);

}  // namespace brio
