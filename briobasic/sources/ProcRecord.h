// ProcRecord: one procedure of the script, an entry of the procedure table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "briobasic/sources/VarRecord.h"

namespace brio {

struct ProcRecord {
  std::string name;
  uint16_t returnType = 0;  // a type id; Integer when none is declared
  ArgList args;
  std::vector<VarRecord> locals;  // the dim variables, with their registers or frame homes
  int32_t number = 0;             // 1 for the script's first procedure
};

}  // namespace brio
