// The rules of the new-variable dialog without a window: its type and attribute
// choices, what choosing an attribute does to the type, and the rows of the list of
// places that already use an address.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "commons/vars/AliasVariable.h"

namespace variable_properties {

// (text, value) rows of the type and attribute boxes.
std::vector<std::pair<std::string, int32_t>> TypeChoices();
std::vector<std::pair<std::string, int32_t>> AttributeChoices();

// What an attribute choice does to the type box: keep it usable, or force BOOL and
// lock it (classes Input and Output; "Delayed" carries Output).
struct TypeRule {
  bool locked = false;
  uint16_t forcedType = 0;  // 0: none
};
TypeRule TypeRuleOf(uint32_t attributes);

// One row of the usage list: the address, where it is used and the comment.
struct UsageRow {
  std::string address;
  std::string place;
  std::string comment;
};
// The uses whose address has the typed address's area, type and numbers; a variables
// table entry (kind 'v') is placed at ">TABLE<", any other at its sheet's name.
std::vector<UsageRow> UsageRows(const AliasVariableList& uses, const char* address,
                                const std::function<std::string(uint16_t sheet)>& sheetName);

}  // namespace variable_properties
