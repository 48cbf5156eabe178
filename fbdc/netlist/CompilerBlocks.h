// The blocks the analysis phases add to the network: SUM in front of a node driven
// by several outputs, CAST between plugs of different types, READ and WRITE around a
// cut node, PWR, ZERO and GND feeders. Each has no library symbol, a generated
// reference "COMP_%04d", its first plug at the current plug count and no constants;
// its name, intrinsic code, type word, flag and state words and identifier come from
// one table by kind. The caller adds its plugs.
#pragma once

#include <cstdint>
#include <string>

#include "fbdc/netlist/NetworkTables.h"

// What differs between two blocks of one kind.
struct BlockShape {
  uint16_t type = 0;  // SUM, READ, WRITE: the working IEC type (the state word)
  uint8_t sumInputs = 0;
  uint8_t castSource = 0;
  uint8_t castTarget = 0;
  uint16_t netBreak = 0;  // READ, WRITE
  int32_t x = 0;          // a GND takes its pin's position
  int32_t y = 0;
};

// "SUM_<inputs>_<type name>" for a SUM, else the block's fixed name.
std::string CompilerBlockName(ComponentKind kind, const BlockShape& shape);
// Appends the block; 0 or NetAddComponent's status (707, 2007). `index` receives it.
uint16_t AddCompilerBlock(ComponentKind kind, const BlockShape& shape, uint16_t* index);
