/*
 * Gives a free text on a sheet its extent, hit test, copy and stream record. Hit testing tests the
 * very box that GetExtent builds from the pick areas, so the two agree.
 */
#include "qzstudio/schemaeditor/SchemaText.h"

#include "commons/streams/kQC_Stream.h"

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

int SchemaText::Serialize(kQC_Stream& stream) {
  if (stream.IsStoring()) {
    WritePoint(stream, PickPoint(0));
    stream.PutString(kQC_String(GetText()));
  } else {
    SetPicksAt(ReadPoint(stream), 3);
    kQC_String text;
    stream.GetString(text);
    SetText(text.GetSafeString());
    // Records up to version 308 end after the text, so font and style keep their current values.
    if (stream.GetVersion() <= 308) return 1;
  }
  SerializeFontDescription(stream, font);
  SerializeTextBlockStyle(stream, style);
  return 1;
}
