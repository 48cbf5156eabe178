// The statements that change the flow of control: IF with THEN, ELSE and "end if";
// the counted FOR loop (its test compares the variable with the end by their values
// as written; a constant start or end must be a value of the variable's type; with
// STEP it counts by the step, which is evaluated once at the FOR); RETURN, which
// leaves the routine with its value in r0.
#pragma once

#include "briobasic/sources/CodeTreeNode.h"

namespace brio {

bool Level_If(CodeTreeNode& parent);
bool Level_For(CodeTreeNode& parent);
bool Level_Return(CodeTreeNode& parent);

// True when every way through the statements of `block` leaves by a RETURN: one of
// them, or an IF whose THEN and ELSE statements both do (a FOR may make no pass).
bool LeavesEveryWay(const CodeTreeNode& block);

}  // namespace brio
