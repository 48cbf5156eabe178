#include "qzstudio/schemaeditor/SchemaObjectView.h"

#include "commons/drawing/FontCache.h"
#include "commons/streams/kQC_Stream.h"
#include "qzstudio/schemaeditor/SchemaView.h"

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

bool SchemaObjectView::Measure(const SchemaFontDescription& font, int32_t& blockHeight) {
  if (view_ == nullptr) return false;
  const std::unique_ptr<platform::MappedDeviceContext> dc = view_->CreateClientDC();
  if (!dc) return false;
  view_->PrepareDC(*dc, true);
  FontCache fonts;
  if (!fonts.Select(&font)) return false;
  platform::ScopedFont selected(*dc, *fonts.GetFont());
  platform::Size size;
  FontCache::MeasureTextLines(*dc, &size, &blockHeight, GetText());
  width_ = size.cx;
  height_ = size.cy;
  return true;
}

void SchemaObjectView::MeasureText(const SchemaFontDescription& font) {
  int32_t blockHeight = 0;
  Measure(font, blockHeight);
}

void SchemaObjectView::PlaceTextPicks(const SchemaFontDescription& font, const SchemaTextBlockStyle& style) {
  const SchemaPick* anchor = GetPick(0);
  int32_t blockHeight = 0;
  if (anchor == nullptr || !Measure(font, blockHeight)) return;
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
