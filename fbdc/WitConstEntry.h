// WitConstEntry: one watched item of a program, collected by the IDE's build from
// all sheets and written into the constant watch table by the diagram compiler.
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"

struct WitConstEntry {
  uint16_t sheetNumber = 0;
  uint16_t instanceNumber = 0;  // the component's netlist number
  uint32_t spare = 0;           // the member's item number; not written into the table
  uint8_t wuc = 0;              // copied into the table unchanged
  kQC_String className;
  kQC_String reference;
  kQC_String tag;
  uint16_t dataType = 0;  // an IEC 61131 type code
};
