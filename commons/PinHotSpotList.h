// The pin hot spots of a board picture: where each pin lies on the pin configuration
// page, so that a click can be mapped back to its pin.
#pragma once

#include <cstdint>

#include "commons/tptrlist.h"

struct HotSpotRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct HotSpotPoint {
  int32_t x = 0;
  int32_t y = 0;
};

struct PinHotSpot {
  int32_t owner = 0;
  uint16_t pin = 0;
  uint16_t kind = 0;   // the page acts on kinds 1, 2 and 4
  uint16_t flags = 0;  // bit 0 is toggled by the page
  uint16_t value = 0;
  HotSpotRect rect;
};

class PinHotSpotList : public kQT_ClassPtrList<PinHotSpot> {
 public:
  // Appends a hot spot made from the arguments; 1 when added, 0 when memory ran out.
  int Add(uint16_t pin, uint16_t kind, uint16_t flags, uint16_t value, const HotSpotRect& rect, int32_t owner);

  // The first hot spot, in list order, whose rectangle holds the point (edges
  // included); stores its index, or -1 and answers null when none does.
  PinHotSpot* FindAt(HotSpotPoint point, int* index) const;
};
