// VarRecord: one variable of a variable table or list; ArgRecord: one parameter of
// a procedure or built-in template. Their names are the keys of the tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brio {

enum VarKind : int32_t { kVarCleared = 0, kVarDim = 2, kVarArgument = 4 };

struct VarRecord {
  int32_t varKind = kVarCleared;
  int32_t declValue = 0;
  int32_t frameOffset = 0;  // valid when reg is 0
  std::string name;
  uint16_t typeId = 0;
  uint8_t reg = 0;  // register id; 0 when the variable lives in the frame
};

// In a procedure an argument arrives in `reg` (0: in the caller's stack area) and
// lives at its home `frameOffset` from the argument copy on.
struct ArgRecord {
  std::string name;
  int32_t typeId = 0;
  int32_t reg = 0;
  int32_t frameOffset = 0;
};

using ArgList = std::vector<ArgRecord>;

}  // namespace brio
