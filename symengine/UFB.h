// UFB: the sheet editor's description of a user function block, lent to the library
// for the duration of one drawing call (LibraryDrawing::UFB_Draw). The library reads
// its name, its size and its two pin lists and neither keeps nor changes it.
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"

// One pin of a user function block, a byte record.
struct UFBPin {
  uint8_t direction = 0;  // 'I' or 'O'; any other byte draws no arrow
  uint8_t reserved[3] = {};
  uint8_t edge = 0;   // 'L', 'R', 'T' or 'B'
  uint8_t index = 0;  // slot along the edge, 8 units a slot
};

struct UFB {
  kQC_String name;
  int32_t width = 0;  // logical units
  int32_t height = 0;
  kQT_ClassPtrList<UFBPin> inputs;
  kQT_ClassPtrList<UFBPin> outputs;
};
