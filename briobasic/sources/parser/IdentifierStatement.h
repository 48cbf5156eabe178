// Statements that start with a name: a call of a script procedure, a call of a
// built-in procedure, or an assignment "variable = expression" (the value stored
// into the variable's register, narrowed for the narrow types, or frame home). A name
// that is none of these is reported as undefined.
#pragma once

#include <string>

#include "briobasic/sources/CodeTreeNode.h"
#include "briobasic/sources/VarRecord.h"

namespace brio {

bool Level_StartingWithIdentifier(const std::string& name, CodeTreeNode& parent);

// The variable an assignment may write: a local or an argument of the routine being
// compiled; null (reported) for any other name.
const VarRecord* FindAssignTarget(const std::string& name);

}  // namespace brio
