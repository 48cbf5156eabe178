// SchemaReference: the reference label of one component, a member of its group
// (order word 85) that shows the component's REFERENCE value ("*" while the
// component has none). Pick 0 is its anchor.
#pragma once

#include "qzstudio/schemaeditor/SchemaObjectView.h"

class SchemaReference : public SchemaObjectView {
 public:
  static constexpr uint16_t kOrderWord = 85;

  SchemaReference() : SchemaObjectView(kSchemaReference) { SetOrderWord(kOrderWord); }

  // From the anchor to the anchor plus the measured width and height.
  bool GetExtent(platform::Rect& rect, platform::Size* size) const override;
  bool HitTest(platform::Point point, platform::Rect* area, uint8_t mode, SchemaHitRecord& hit,
               int32_t tolerance) override;
  void CopyFrom(const SchemaReference& other) { CopyViewFrom(other); }

  // What a label draws for a component's label text: the text, or a star for a
  // component without a reference (its stored text stays empty).
  static const char* Shown(const char* text);

 protected:
  // Measured over what it draws, the star included: it answers the pointer there.
  const char* GetDrawnText() const override { return Shown(GetText()); }
};
