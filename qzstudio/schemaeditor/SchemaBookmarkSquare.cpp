#include "qzstudio/schemaeditor/SchemaBookmarkSquare.h"

#include <algorithm>

bool SchemaBookmarkSquare::GetExtent(platform::Rect& rect, platform::Size* size) const {
  GetAreasExtent(rect, size);
  return true;
}

bool SchemaBookmarkSquare::HitTest(platform::Point point, platform::Rect*, uint8_t mode, SchemaHitRecord& hit,
                                   int32_t) {
  hit.pick = kNoPick;
  if (mode == 1 && HitPick(point, hit)) return true;
  return HitBox(GetArea(), point, hit);
}

platform::Rect SchemaBookmarkSquare::GetArea() const {
  platform::Rect box;
  GetPicksExtent(box, nullptr);
  return box;
}

void SchemaBookmarkSquare::CopyFrom(const SchemaBookmarkSquare& other) {
  CopyViewFrom(other);
  caption = other.caption;
  value = other.value;
  std::copy(std::begin(other.flags), std::end(other.flags), flags);
  font = other.font;
  style = other.style;
  std::copy(std::begin(other.editorValues), std::end(other.editorValues), editorValues);
}
