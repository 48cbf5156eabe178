// Dialog units of one dialog: the average character width and the character height
// of the dialog font, and the frame the window adds round its client area. An x or
// width of n dialog units is n * base width / 4 pixels, a y or height n * base
// height / 8, rounded to the nearest pixel (halves away from zero).
#pragma once

#include <cstdint>

#include "platform/DeviceContext.h"
#include "propdialogs/propdialogs_api.h"

class kQC_DialogControl;

class PROPDIALOGS_API kQC_DialogBaseUnits {
 public:
  // Measures the font: base width = extent of the 52 letters A-Z a-z / 52, base
  // height = the font's line height. The dialog window of this system has no frame
  // round its client area, so both frame sizes are 0. 1.
  int ComputeBaseUnits(const platform::Font& font);
  void SetBaseUnits(int32_t width, int32_t height) {
    baseWidth = width;
    baseHeight = height;
  }

  // Converts the rectangle from dialog units to pixels; with `frame` the frame sizes
  // are added to the right and bottom edges. 1.
  int DialogUnitsToPixel(platform::Rect& rect, bool frame) const;
  // Converts the position and size in the control's window data. 1.
  int DialogUnitsToPixel(kQC_DialogControl& control) const;

  int32_t baseWidth = 1;
  int32_t baseHeight = 1;
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
};

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0.
PROPDIALOGS_API int32_t MulDiv(int32_t a, int32_t b, int32_t c);
