// SchemaObjectView: the base of sheet objects that show a text (free texts,
// reference labels, bookmark squares). It keeps the text lines (line 0 is the
// object's text), the measured width and height and the view that measures them.
#pragma once

#include <cstdint>
#include <memory>

#include "commons/drawing/FontCache.h"
#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "qzstudio/schemaeditor/SchemaObject.h"
#include "qzstudio/schemaeditor/SchemaTextStyle.h"

class SchemaView;
namespace platform {
class MappedDeviceContext;
}

// Measures texts on one prepared client context of a view, selecting a font only
// when it differs from the last: a whole sheet's texts are measured on one context.
class TextMeasure {
 public:
  explicit TextMeasure(SchemaView* view);
  ~TextMeasure();
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;

  // The size of the text's lines and the height of the block; false without a context.
  bool Measure(const SchemaFontDescription& font, const char* text, platform::Size& size, int32_t& blockHeight);

 private:
  std::unique_ptr<platform::MappedDeviceContext> dc_;
  FontCache fonts_;
  SchemaFontDescription selected_{};
  bool hasFont_ = false;
};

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
  // `measure`: a context shared by many texts (null: one for this text).
  void PlaceTextPicks(const SchemaFontDescription& font, const SchemaTextBlockStyle& style,
                      TextMeasure* measure = nullptr);
  // With a view: measures the text in the font of the description (width, height).
  void MeasureText(const SchemaFontDescription& font, TextMeasure* measure = nullptr);
  // The view record of a label: the anchor (pick 0) and the text; a read puts three
  // picks on the anchor.
  int Serialize(kQC_Stream& stream);

 protected:
  explicit SchemaObjectView(uint8_t type) : SchemaObject(type) {}
  // The text the object draws, over which it is measured: its own text, unless its
  // kind draws another.
  virtual const char* GetDrawnText() const { return GetText(); }
  // The common part and width, height, view and text lines.
  void CopyViewFrom(const SchemaObjectView& other);

 private:
  void SetPick(int index, platform::Point point);
  // Measures the text on a prepared context of the view; false without a view.
  bool Measure(const SchemaFontDescription& font, int32_t& blockHeight, TextMeasure* measure);

  kQT_ClassPtrList<kQC_String> lines_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  SchemaView* view_ = nullptr;
};
