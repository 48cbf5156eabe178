// The lookups of the names a script uses: a variable (an argument of the current
// procedure, one of its locals, a global) and a user procedure. Exact and
// case-sensitive; the first record of a name is found.
#pragma once

#include <cstdint>

#include "briobasic/sources/ProcRecord.h"
#include "briobasic/sources/VarRecord.h"

namespace brio {

enum LookupScope : uint32_t { kScopeGlobal = 1, kScopeLocal = 2, kScopeArgument = 4, kScopeAll = 7 };

VarRecord* LookupVariable(const char* name, uint32_t scope);
ProcRecord* LookupProcedure(const char* name);

}  // namespace brio
