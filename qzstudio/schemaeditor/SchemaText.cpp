#include "qzstudio/schemaeditor/SchemaText.h"

bool SchemaText::GetExtent(platform::Rect& rect, platform::Size* size) const {
  GetAreasExtent(rect, nullptr);
  if (size) *size = platform::Size{GetWidth(), GetHeight()};
  return true;
}

bool SchemaText::HitTest(platform::Point point, platform::Rect*, uint8_t, SchemaHitRecord& hit, int32_t) {
  platform::Rect box;
  GetExtent(box, nullptr);
  return HitBox(box, point, hit);
}

void SchemaText::CopyFrom(const SchemaText& other) {
  CopyViewFrom(other);
  font = other.font;
  style = other.style;
}
