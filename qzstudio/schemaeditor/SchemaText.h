// SchemaText: a free text with its style (font description and text block style).
#pragma once

#include "qzstudio/schemaeditor/SchemaObjectView.h"
#include "qzstudio/schemaeditor/SchemaTextStyle.h"

class SchemaText : public SchemaObjectView {
 public:
  SchemaText() : SchemaObjectView(kSchemaText) {}

  // The box of the pick areas; the size is the measured one.
  bool GetExtent(platform::Rect& rect, platform::Size* size) const override;
  bool HitTest(platform::Point point, platform::Rect* area, uint8_t mode, SchemaHitRecord& hit,
               int32_t tolerance) override;
  int GetLabelPlacement() const override { return 3; }
  void CopyFrom(const SchemaText& other);
  // The text record: anchor, text and (above version 308) the two style blocks.
  int Serialize(kQC_Stream& stream);

  SchemaFontDescription font;
  SchemaTextBlockStyle style;
};
