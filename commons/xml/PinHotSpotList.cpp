/*
 * Searches the hot spots from the front, so where rectangles overlap the one added first wins.
 */
#include "commons/xml/PinHotSpotList.h"

int PinHotSpotList::Add(uint16_t pin, uint16_t kind, uint16_t flags, uint16_t value, const platform::Rect& rect,
                        int32_t owner) {
  PinHotSpot spot{owner, pin, kind, flags, value, rect};
  return AddItemRetPtr(&spot, nullptr) ? 1 : 0;
}

PinHotSpot* PinHotSpotList::FindAt(platform::Point point, int* index) const {
  for (int i = 0; i < GetCount(); ++i) {
    PinHotSpot* spot = Get(i);
    if (!spot) continue;
    const platform::Rect& r = spot->rect;
    // With both edges included, neighbours that share an edge both match on it, and list order
    // decides.
    if (point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom) {
      if (index) *index = i;
      return spot;
    }
  }
  if (index) *index = -1;
  return nullptr;
}
