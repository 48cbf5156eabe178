// What the sheet editor's block commands hand their dialogs through the dialog
// table: the word to change on the running controller, the bit to set or reset, and
// the kind of an input or output block (taken back after OK).
#pragma once

#include <cstdint>
#include <string>

struct OnlineValueRequest {
  uint16_t word = 0;
  std::string reference;  // the block's reference text
  std::string address;    // the direct address in its canonical form
  int width = 16;         // bits, 16 or 32
};

struct IOStatusRequest {
  uint16_t word = 0;
  uint16_t bit = 0;
};

struct IOTypeRequest {
  uint8_t type = 0;  // 100-113
};
