/*
 * Treats the picks as the only source of the rectangle: GetArea boxes them, HitTest tests them,
 * and the stored record holds just picks 0 and 7, from which loading rebuilds the full set.
 * CopyFrom also carries the font, style and editor values, which the record leaves out.
 */
#include "qzstudio/schemaeditor/SchemaBookmarkSquare.h"

#include <algorithm>

#include "commons/streams/kQC_Stream.h"

bool SchemaBookmarkSquare::GetExtent(platform::Rect& rect, platform::Size* size) const {
  GetAreasExtent(rect, size);
  return true;
}

bool SchemaBookmarkSquare::HitTest(platform::Point point, platform::Rect*, uint8_t mode, SchemaHitRecord& hit,
                                   int32_t) {
  // Cleared first, so a hit on the box alone does not report a handle left over from an earlier
  // test.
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

int SchemaBookmarkSquare::Serialize(kQC_Stream& stream) {
  if (stream.IsStoring()) {
    stream.PutString(caption);
    stream.WriteByte(static_cast<uint8_t>(value & 0xFF));
    stream.WriteByte(flags[0]);
    stream.WriteByte(flags[1]);
    WritePoint(stream, PickPoint(0));
    WritePoint(stream, PickPoint(7));
    return 1;
  }
  stream.GetString(caption);
  uint8_t low = 0;
  stream.ReadByte(low);
  // Loading clears the upper bytes, so the default 0xFFFF is saved as 0xFF and comes back as 255.
  value = low;
  stream.ReadByte(flags[0]);
  stream.ReadByte(flags[1]);
  const platform::Point topLeft = ReadPoint(stream);
  const platform::Point bottomRight = ReadPoint(stream);
  MakeRectPicks(platform::Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
  return 1;
}
