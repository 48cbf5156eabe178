// The record of the combo box's selection-change notification: which combo box
// (its control id), the index chosen (-1 for none) and that entry's item data (0
// when nothing is selected). Every notification carries a copy of its own.
#pragma once

#include <cstdint>

namespace ide {

struct ComboSelection {
  int64_t controlId = 0;
  int32_t index = -1;
  uint32_t data = 0;
  bool operator==(const ComboSelection&) const = default;
};

}  // namespace ide
