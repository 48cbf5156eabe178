// The pin hot spots of a board picture: where each pin lies on the pin configuration
// page, so that a click can be mapped back to its pin.
#pragma once

#include <cstdint>

#include "commons/text/tptrlist.h"
#include "platform/Geometry.h"

struct PinHotSpot {
  int32_t owner = 0;
  uint16_t pin = 0;
  uint16_t kind = 0;   // the page acts on kinds 1, 2 and 4
  uint16_t flags = 0;  // bit 0 is toggled by the page
  uint16_t value = 0;
  platform::Rect rect;
};

class PinHotSpotList : public kQT_ClassPtrList<PinHotSpot> {
 public:
  // Appends a hot spot made from the arguments; 1 when added, 0 when memory ran out.
  int Add(uint16_t pin, uint16_t kind, uint16_t flags, uint16_t value, const platform::Rect& rect, int32_t owner);

  // The first hot spot, in list order, whose rectangle holds the point (edges
  // included); stores its index, or -1 and answers null when none does.
  PinHotSpot* FindAt(platform::Point point, int* index) const;
};
