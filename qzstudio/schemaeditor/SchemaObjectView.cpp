/*
 * Gives text objects their text, measured size and corner picks. Measure sends the drawn text
 * through a TextMeasure, shared or made for the call, and stores width and height; PlaceTextPicks
 * then lays the block out around pick 0 and writes picks 1 and 2. SetPick only overwrites, so
 * those picks must already exist, which Serialize sees to when reading. Setting or reading a text
 * does not measure it: the old size stays until MeasureText or PlaceTextPicks runs.
 */
#include "qzstudio/schemaeditor/SchemaObjectView.h"

#include <cstring>

#include "commons/streams/kQC_Stream.h"
#include "qzstudio/schemaeditor/SchemaView.h"

namespace {

bool SameFont(const SchemaFontDescription& a, const SchemaFontDescription& b) {
  return a.size == b.size && a.style == b.style && a.height == b.height &&
         std::strncmp(a.face, b.face, sizeof a.face) == 0;
}

}  // namespace

TextMeasure::TextMeasure(SchemaView* view) : dc_(view != nullptr ? view->CreateClientDC() : nullptr) {
  if (dc_) view->PrepareDC(*dc_, true);
}

// Defined here because the header only declares MappedDeviceContext, and deleting it through the
// unique_ptr needs the full type.
TextMeasure::~TextMeasure() = default;

bool TextMeasure::Measure(const SchemaFontDescription& font, const char* text, platform::Size& size,
                          int32_t& blockHeight) {
  if (!dc_) return false;
  if (!hasFont_ || !SameFont(font, selected_)) {
    // A failure returns before selected_ changes, so selected_ still names the font that was last
    // put on the context.
    if (!fonts_.Select(&font)) return false;
    dc_->SelectFont(*fonts_.GetFont());
    selected_ = font;
    hasFont_ = true;
  }
  FontCache::MeasureTextLines(*dc_, &size, &blockHeight, text);
  return true;
}

const char* SchemaObjectView::GetText() const {
  const kQC_String* line = lines_.Get(0);
  return line ? line->GetSafeString() : "";
}

void SchemaObjectView::SetText(const char* text) {
  kQC_String* line = lines_.Get(0);
  if (line) {
    *line = text;
    return;
  }
  kQC_String first(text);
  lines_.AddItem(&first, 1);
}

void SchemaObjectView::SetPick(int index, platform::Point point) {
  SchemaPick* pick = GetPick(index);
  if (pick) *pick = MakePick(point, kPickRadius);
}

bool SchemaObjectView::Measure(const SchemaFontDescription& font, int32_t& blockHeight, TextMeasure* measure) {
  if (view_ == nullptr) return false;
  // Declared outside the condition so that a context made here lives until the measuring below is
  // done.
  std::unique_ptr<TextMeasure> own;
  if (measure == nullptr) measure = (own = std::make_unique<TextMeasure>(view_)).get();
  platform::Size size;
  if (!measure->Measure(font, GetDrawnText(), size, blockHeight)) return false;
  width_ = size.cx;
  height_ = size.cy;
  return true;
}

void SchemaObjectView::MeasureText(const SchemaFontDescription& font, TextMeasure* measure) {
  int32_t blockHeight = 0;
  Measure(font, blockHeight, measure);
}

void SchemaObjectView::PlaceTextPicks(const SchemaFontDescription& font, const SchemaTextBlockStyle& style,
                                      TextMeasure* measure) {
  const SchemaPick* anchor = GetPick(0);
  int32_t blockHeight = 0;
  if (anchor == nullptr || !Measure(font, blockHeight, measure)) return;
  const platform::Point at{anchor->x, anchor->y};
  platform::Rect block{at.x, at.y, at.x, at.y};  // kept by an unknown placement code
  platform::Rect line = block;
  FontCache::PlaceText(&block, &line, at, platform::Size{width_, height_}, 0, blockHeight, style.placement);
  SetPick(1, platform::Point{block.left, block.top});
  SetPick(2, platform::Point{block.right, block.bottom});
}

void SchemaObjectView::CopyViewFrom(const SchemaObjectView& other) {
  CopyBaseFrom(other);
  width_ = other.width_;
  height_ = other.height_;
  view_ = other.view_;
  lines_ = other.lines_;
}

int SchemaObjectView::Serialize(kQC_Stream& stream) {
  if (stream.IsStoring()) {
    // Point first, then text: the reading branch takes them in the same order.
    WritePoint(stream, PickPoint(0));
    stream.PutString(kQC_String(GetText()));
    return 1;
  }
  SetPicksAt(ReadPoint(stream), 3);
  kQC_String text;
  stream.GetString(text);
  SetText(text.GetSafeString());
  return 1;
}
