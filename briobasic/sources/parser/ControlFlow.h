// The statements that change the flow of control: IF with THEN, ELSE and "end if";
// the counted FOR loop (its test compares with the loop variable's signedness; with
// STEP it counts by the step, which is evaluated once at the FOR); RETURN, which
// leaves the routine with its value in r0.
#pragma once

#include "briobasic/sources/CodeTreeNode.h"

namespace brio {

bool Level_If(CodeTreeNode& parent);
bool Level_For(CodeTreeNode& parent);
bool Level_Return(CodeTreeNode& parent);

}  // namespace brio
