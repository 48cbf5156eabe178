/*
 * Gives a component's label its box, from pick 0 by the measured width and height, and tests
 * points against that box.
 */
#include "qzstudio/schemaeditor/SchemaReference.h"

const char* SchemaReference::Shown(const char* text) { return text != nullptr && *text != '\0' ? text : "*"; }

bool SchemaReference::GetExtent(platform::Rect& rect, platform::Size* size) const {
  const SchemaPick* anchor = GetPick(0);
  if (anchor == nullptr) return false;
  rect = platform::Rect{anchor->x, anchor->y, anchor->x + GetWidth(), anchor->y + GetHeight()};
  if (size) *size = platform::Size{GetWidth(), GetHeight()};
  return true;
}

bool SchemaReference::HitTest(platform::Point point, platform::Rect*, uint8_t, SchemaHitRecord& hit, int32_t) {
  platform::Rect box;
  // Set first because without an anchor HitBox, which otherwise writes the distance, is not
  // reached.
  hit.distance = kNoDistance;
  return GetExtent(box, nullptr) && HitBox(box, point, hit);
}
