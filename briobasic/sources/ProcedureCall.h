// Calls of the script's procedures: the argument list is read, each argument
// compiled and placed where the callee expects it (r0 to r3, the fifth and later
// ones on the stack, the fifth at [sp]) with the stack 8-byte aligned at the call;
// the call's value comes back in r0.
#pragma once

#include "briobasic/sources/CodeTreeNode.h"
#include "briobasic/sources/ProcRecord.h"

namespace brio {

// Reads "(" arguments ")" from the current source and adds a call node "call" to
// `parent`. False (reported) when the list cannot be read or the count differs
// from the procedure's; nothing is added then.
bool ParseProcedureCall(const ProcRecord& procedure, CodeTreeNode& parent);

// Installs the call parser as the expression evaluator's reader of call operands.
void InstallProcedureCallReader();

}  // namespace brio
