/*
 * Remembers which symbol address each tracked register holds. Records are appended and looked up
 * by number, the first match winning, so a second record of the same number stays hidden.
 */
#include "fbdc/targets/RegisterContentTable.h"

#include <cstring>

RegisterContent* RegisterContentTable::AddRegister(uint8_t number, const RegisterContent& record) {
  RegisterContent& stored = registers_.emplace_back(record);
  mayHold_ = true;
  stored.number = number;
  if (stored.name.size() > RegisterContent::kMaxNameLength) stored.name.clear();
  return &stored;
}

RegisterContent* RegisterContentTable::Find(uint8_t number) {
  for (RegisterContent& r : registers_) {
    if (r.number != number) continue;
    // The caller may change the record through the pointer, so it counts as touched. A pointer
    // kept beyond InvalidateAll and written later would escape the next one; call Find again
    // instead.
    mayHold_ = true;
    return &r;
  }
  return nullptr;
}

bool RegisterContentTable::SetSymbol(uint8_t number, const char* symbol) {
  RegisterContent* r = Find(number);
  if (!r) return false;
  // An unfit name also wipes the previous symbol, since the register no longer holds it.
  if (!symbol || std::strlen(symbol) > RegisterContent::kMaxSymbolLength) {
    r->state = RegisterContent::kUnknown;
    r->symbol.clear();
    return false;
  }
  r->state = RegisterContent::kSymbolAddress;
  r->symbol = symbol;
  return true;
}

bool RegisterContentTable::HoldsSymbol(uint8_t number, const char* symbol) const {
  for (const RegisterContent& r : registers_) {
    if (r.number != number) continue;
    const bool holds = r.state == RegisterContent::kSymbolAddress && symbol && r.symbol == symbol;
    hits_ += holds ? 1 : 0;
    return holds;
  }
  return false;
}

void RegisterContentTable::InvalidateAll() {
  if (!mayHold_) return;
  for (RegisterContent& r : registers_) r.state = RegisterContent::kUnknown;
  mayHold_ = false;
}
