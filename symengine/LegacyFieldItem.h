// LegacyFieldItem: a field of a symbol kept from an imported V100 library and
// written back only by the V100 export; it is not part of the V200 file.
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"

struct LegacyFieldItem {
  kQC_String name;
  uint8_t byte1 = 0;
  uint16_t dataType = 0;  // the converted V100 type
  uint8_t byte2 = 0;
  int16_t x = 0;
  int16_t y = 0;
  uint32_t word = 0;
  uint16_t word2 = 0;
};

using LegacyFieldList = kQT_ClassPtrList<LegacyFieldItem>;
