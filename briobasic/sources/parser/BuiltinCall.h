// Calls of the built-in procedures and the PRINT statement.
//
// A built-in is called like a script procedure (its arguments in r0 and r1) when the
// support library holds it over a firmware call: PinSet(resID, zeroOne) sets or
// clears the resource operand's bit. One with no firmware service to stand on
// (PinConfig, ResID, Sleep) is refused, naming it.
//
// "print x" prints the variable's name and value ("x = 5" and a line end) through
// the runtime's text output, an unsigned type's value unsigned.
#pragma once

#include "briobasic/sources/CodeTreeNode.h"
#include "briobasic/sources/TemplateList.h"

namespace brio {

bool IsBuiltInAvailable(const TemplateRecord& builtIn);
bool Level_TemplateAndBuiltInCalling(const TemplateRecord& builtIn, CodeTreeNode& parent);
bool Level_Print(CodeTreeNode& parent);

}  // namespace brio
