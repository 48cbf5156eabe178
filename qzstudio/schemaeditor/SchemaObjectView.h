// SchemaObjectView: the base of sheet objects that show a text (free texts,
// reference labels, bookmark squares). It keeps the text lines (line 0 is the
// object's text), the measured width and height and the view that measures them.
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "qzstudio/schemaeditor/SchemaObject.h"
#include "qzstudio/schemaeditor/SchemaTextStyle.h"

class SchemaView;

class SchemaObjectView : public SchemaObject {
 public:
  kQT_ClassPtrList<kQC_String>& GetLines() { return lines_; }
  const kQT_ClassPtrList<kQC_String>& GetLines() const { return lines_; }
  // Line 0, or an empty text.
  const char* GetText() const;
  // Sets line 0 (adding it when missing).
  void SetText(const char* text);
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  SchemaView* GetView() const { return view_; }
  void SetView(SchemaView* view) { view_ = view; }

  // With a view: measures the text in the font of the description, places the text
  // block around pick 0 by the style's placement code and sets pick 1 to its
  // top-left and pick 2 to its bottom-right corner (radius 4). Nothing without a
  // view.
  void PlaceTextPicks(const SchemaFontDescription& font, const SchemaTextBlockStyle& style);
  // With a view: measures the text in the font of the description (width, height).
  void MeasureText(const SchemaFontDescription& font);
  // The view record of a label: the anchor (pick 0) and the text; a read puts three
  // picks on the anchor.
  int Serialize(kQC_Stream& stream);

 protected:
  explicit SchemaObjectView(uint8_t type) : SchemaObject(type) {}
  // The common part and width, height, view and text lines.
  void CopyViewFrom(const SchemaObjectView& other);

 private:
  void SetPick(int index, platform::Point point);
  // Measures the text on a prepared context of the view; false without a view.
  bool Measure(const SchemaFontDescription& font, int32_t& blockHeight);

  kQT_ClassPtrList<kQC_String> lines_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  SchemaView* view_ = nullptr;
};
