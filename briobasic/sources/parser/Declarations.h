// Declarations: the dim section at the head of a block, the structure declaration
// (checked, then dropped), and the placement of a routine's arguments and locals.
//
// Arguments arrive in r0 to r3 (a 64-bit one in a pair), the rest in the caller's
// stack area; each has a home in the frame, where the argument copy puts it, so that
// expressions and calls never clobber it. Locals take r4 to r11 in declaration order;
// the rest (and every 64-bit local) live in the frame.
#pragma once

#include <vector>

#include "briobasic/sources/CodeTreeNode.h"
#include "briobasic/sources/ProcedureFrame.h"
#include "briobasic/sources/VarRecord.h"

namespace brio {

// Parses the dim lines at the head of a block into `list` (cleared first); a line
// whose items cannot be read is reported and passed.
bool Level_DimSection(std::vector<VarRecord>& list);
// A structure declaration after the keyword; false (reported) when the input ends
// before "endstructure".
bool Level_Structure();

// Places the arguments and locals; `registers` ends holding the locals' registers
// taken. Float, Single and Double arguments are refused (false, reported).
bool PlaceProcedureVariables(ArgList& args, std::vector<VarRecord>& locals, RegisterSet& registers,
                             ProcedureFrame& frame);

// The local and argument tables hold the routine's variables (the arguments at
// their homes).
void EnterRoutineVariables(const ArgList& args, const std::vector<VarRecord>& locals);

}  // namespace brio
