// A group of the word-table allocation: the variables of one storage width, each
// with its kind ('a' automatic, 'u' user-declared) and the places that refer to it.
// Items are inserted at the front, so a group holds its variables in the reverse
// of the order in which they were grouped.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "commons/vars/AliasVariable.h"

struct VariableReference {
  char kind = 0;  // 'v' variables table, 'd' diagram
  uint16_t sheet = 0;
  int32_t x = 0;
  int32_t y = 0;
};

struct AliasVariablePtrItem {
  AliasVariable* variable = nullptr;  // of the manager's list, not owned
  char kind = 0;                      // 'a' automatic, 'u' user-declared
  std::vector<VariableReference> references;
};

class AliasVariablePtrList {
 public:
  explicit AliasVariablePtrList(uint8_t width) : width_(width) {}

  uint8_t GetWidth() const { return width_; }
  AliasVariablePtrItem& InsertFront(AliasVariable* variable, char kind) {
    items_.push_front({variable, kind, {}});
    return items_.front();
  }
  uint16_t GetCount() const { return static_cast<uint16_t>(items_.size()); }
  std::list<AliasVariablePtrItem>& Items() { return items_; }
  const std::list<AliasVariablePtrItem>& Items() const { return items_; }

 private:
  uint8_t width_;
  std::list<AliasVariablePtrItem> items_;
};
