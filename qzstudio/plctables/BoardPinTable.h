// The board pin table: the 27 I/O pins of the board with their codes, names and
// input and output addresses, and the lookup of a pin by its IEC address.
#pragma once

#include <cstdint>

#include "commons/vars/AliasVariable.h"

struct BoardPinRow {
  uint16_t code;  // 255 ends the table
  char name[32];
  char inputAddress[32];
  char outputAddress[32];
};

// The table, ending at the row with code 255.
const BoardPinRow* GetBoardPinTable();

// 1 with kind 1 (input address) or 2 (output address) and the pin's code when a
// row's address equals `address` exactly; 0 otherwise. Both outputs start at 0.
int FindBoardPin(uint8_t& kind, uint16_t& code, const char* address);

// Gives every variable of kind 'v' whose address names a board pin that pin's code
// as its pin number.
void AssignPinNumbers(AliasVariableList& variables);
