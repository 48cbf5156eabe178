// LibraryObjectsDescription: texts that describe library objects to the user.
#pragma once

#include "symengine/symengine_api.h"

class SYMENGINE_API LibraryObjectsDescription {
 public:
  // "Input", "Output" or "Bidirectional" for 'I', 'O' and 'B' into `out` (room for
  // 14 bytes) and 1; "?" and 0 for any other letter.
  static int PlugDirToString(char* out, unsigned char direction);
};
