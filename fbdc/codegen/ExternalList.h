// The routines a sheet's code calls, each declared once as an external symbol of the
// file: (name, member) pairs keyed by their label text "__<name>_<member>".
#pragma once

#include <array>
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

  int Create(uint16_t capacity = kCapacity) {
    routineCount_ = 0;
    return list_.Create(capacity);
  }
  void Clear() {
    routineCount_ = 0;
    list_.Clear();
  }
  // 1 when the external is listed afterwards (found or added); 0 with internal
  // error -2 (source "externals") when it cannot be added.
  int AddExternal(const char* name, const char* member);
  // The same for a runtime routine (no member) whose name is a text that never changes
  // (a string literal): a routine listed before is known by the address of its name,
  // without its label being built and looked up again.
  int AddRoutine(const char* routine);
  uint16_t GetCount() const { return list_.GetCount(); }
  const ExternalEntry* GetItem(uint16_t index) const { return list_.GetAt(index); }
  const ExternalEntry* Find(const char* label) const { return list_.FindText(label); }

 private:
  KeyedList<ExternalEntry> list_;
  // The names of the routines AddRoutine listed, as long as there is room for them.
  std::array<const char*, 16> routines_{};
  uint8_t routineCount_ = 0;
};
