/*
 * Finds the record behind a script name in the shared tables, trying the variable tables from the
 * narrowest scope outwards.
 */
#include "briobasic/sources/NameLookup.h"

#include "briobasic/sources/BasicTables.h"

namespace brio {

VarRecord* LookupVariable(const char* name, uint32_t scope) {
  BasicTables& t = GetBasicTables();
  const struct {
    uint32_t bit;
    NameTable<VarRecord>* table;
  } order[] = {{kScopeArgument, &t.arguments}, {kScopeLocal, &t.locals}, {kScopeGlobal, &t.globals}};
  // The row order lets an argument hide a local, and a local hide a global, of the same name.
  for (const auto& step : order) {
    if ((scope & step.bit) == 0) continue;
    if (VarRecord* record = step.table->Find(name)) return record;
  }
  return nullptr;
}

ProcRecord* LookupProcedure(const char* name) { return GetBasicTables().procedures.Find(name); }

}  // namespace brio
