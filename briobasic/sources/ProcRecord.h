// ProcRecord: one procedure of the script, an entry of the procedure table.
#pragma once

#include <cstdint>
#include <string>

#include "briobasic/sources/VarRecord.h"

namespace brio {

struct ProcRecord {
  std::string name;
  uint16_t returnType = 0;  // a type id; Integer when none is declared
  ArgList args;
};

}  // namespace brio
