// QZSheetCoords: a pair of sheet coordinates and its text "x,y".
//
// Passed by address across library boundaries; callers fill x and y. The text
// field holds the pair of any two 16-bit values ("65535,65535" and its terminator).
#pragma once

#include <cstdint>

#include "qzcommon/qzcommon_api.h"

class QZCOMMON_API QZSheetCoords {
 public:
  QZSheetCoords();

  // Stores the pair and rewrites the text.
  void Set(uint16_t new_x, uint16_t new_y);
  // Rewrites the text from x and y.
  void UpdateText();
  const char* GetText() const { return text; }

  uint16_t x;
  uint16_t y;
  char text[12];
};
