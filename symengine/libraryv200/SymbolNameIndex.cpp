/*
 * Maps each name to its first position in a symbol list. Find rebuilds the map when it is stale,
 * while Appended adds just the new symbol to a map that was current.
 */
#include "symengine/libraryv200/SymbolNameIndex.h"

#include "commons/text/tptrlist.h"
#include "symengine/libraryv200/SymbolV200.h"

int SymbolNameIndex::Find(const Symbols& symbols, std::string_view name) {
  if (!IsCurrent(symbols)) Rebuild(symbols);
  const auto found = first_.find(name);
  return found == first_.end() ? -1 : found->second;
}

bool SymbolNameIndex::IsCurrent(const Symbols& symbols) const {
  return current_ && nameChanges_ == SymbolV200::NameChanges() && count_ == symbols.GetCount();
}

// `wasCurrent` has to be determined before the append: afterwards the list's count differs from
// count_, so IsCurrent would answer false.
void SymbolNameIndex::Appended(const Symbols& symbols, bool wasCurrent) {
  if (!wasCurrent) {
    current_ = false;
    return;
  }
  const int last = symbols.GetCount() - 1;
  Add(symbols.Get(last), last);
  MarkCurrent(symbols);
}

void SymbolNameIndex::Rebuild(const Symbols& symbols) {
  first_.clear();
  first_.reserve(static_cast<std::size_t>(symbols.GetCount()));
  // Going upwards makes the lowest position win for duplicate names.
  for (int i = 0; i < symbols.GetCount(); ++i) Add(symbols.Get(i), i);
  MarkCurrent(symbols);
}

// An earlier symbol of the same name keeps its place.
void SymbolNameIndex::Add(const SymbolV200* symbol, int position) {
  if (symbol) first_.try_emplace(symbol->GetNameString().GetSafeString(), position);
}

void SymbolNameIndex::MarkCurrent(const Symbols& symbols) {
  current_ = true;
  nameChanges_ = SymbolV200::NameChanges();
  count_ = symbols.GetCount();
}
