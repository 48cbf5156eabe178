// SchemaBookmarkSquare: a named rectangle of a sheet, with eight handle picks
// around it.
#pragma once

#include <cstdint>

#include "qzstudio/schemaeditor/SchemaObjectView.h"
#include "qzstudio/schemaeditor/SchemaTextStyle.h"

class SchemaBookmarkSquare : public SchemaObjectView {
 public:
  SchemaBookmarkSquare() : SchemaObjectView(kSchemaBookmarkSquare) {}

  bool GetExtent(platform::Rect& rect, platform::Size* size) const override;
  // In pick mode 1 a hit handle first; then the box of the pick points.
  bool HitTest(platform::Point point, platform::Rect* area, uint8_t mode, SchemaHitRecord& hit,
               int32_t tolerance) override;
  // The rectangle: the box of the pick points.
  platform::Rect GetArea() const;
  void CopyFrom(const SchemaBookmarkSquare& other);
  // The record: caption, the low byte of the value, the two flag bytes, the
  // top-left and bottom-right corners.
  int Serialize(kQC_Stream& stream);

  kQC_String caption;
  uint32_t value = 0xFFFF;  // only the low byte is stored
  uint8_t flags[2] = {0, 0};
  SchemaFontDescription font;
  SchemaTextBlockStyle style;
  uint32_t editorValues[4] = {0, 0, 0, 0};  // copied by clones, not stored
};
