// TypedValue: a value with its type id, as the number scanner reads it. Integer
// values are signed 32-bit; Float and Double values are held as 64-bit doubles.
#pragma once

#include <cstdint>

#include "briobasic/sources/BasicTables.h"

namespace brio {

struct TypedValue {
  uint16_t type = kTypeInteger;
  int32_t integer = 0;
  double real = 0.0;
};

}  // namespace brio
