// The routines a sheet's code calls, each declared once as an external symbol of the
// file: (name, member) pairs keyed by their label text "__<name>_<member>".
#pragma once

#include <cstdint>
#include <string>

#include "commons/archive/KeyedList.h"

struct ExternalEntry {
  std::string name;
  std::string member;
};

class ExternalList {
 public:
  static constexpr uint16_t kCapacity = 3600;

  int Create(uint16_t capacity = kCapacity) { return list_.Create(capacity); }
  void Clear() { list_.Clear(); }
  // 1 when the external is listed afterwards (found or added); 0 with internal
  // error -2 (source "externals") when it cannot be added.
  int AddExternal(const char* name, const char* member);
  uint16_t GetCount() const { return list_.GetCount(); }
  const ExternalEntry* GetItem(uint16_t index) const { return list_.GetAt(index); }
  const ExternalEntry* Find(const char* label) const { return list_.FindText(label); }

 private:
  KeyedList<ExternalEntry> list_;
};
