/*
 * Sets up and releases the sheet renderer's colours, pens and checker brush, and turns sheet
 * coordinates into drawing coordinates. The constructor fills the colour table through SetColor,
 * and each such call rebuilds the pens from GetColor. The created_ flag says whether the pens may
 * be used; SelectRendererPen leaves the context alone while it is false. The coordinate helpers
 * all go through SheetToDrawing, which asks the RenderingView for the origin.
 */
#include "qzstudio/schemaeditor/renderer/SchemaEditorBackView.h"

#include <algorithm>
#include <iterator>

#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/schemaeditor/SheetFault.h"
#include "qzstudio/schemaeditor/ViewGeometry.h"
#include "symengine/libraryv200/LibraryV200.h"

using platform::Brush;
using platform::Color;
using platform::Pen;
using platform::PenStyle;
using platform::Point;
using platform::Rect;

namespace {

constexpr std::array<uint16_t, 8> kCheckerRows = {0xCCCC, 0xCCCC, 0x3333, 0x3333, 0xCCCC, 0xCCCC, 0x3333, 0x3333};
constexpr int32_t kInvertBand = 4;

// Accepted indexes must stay below 28, the size of colors_; SetColor and GetColor index it after
// this check alone.
bool IsTableIndex(int index) { return (index >= 9 && index <= 19) || index == 26 || index == 27; }

}  // namespace

SchemaEditorBackView::SchemaEditorBackView() {
  sheet_.Init(kCapacity);
  sheet_.SetPickRadius(kPickRadius);
  checker_ = Brush::Pattern(0xFFFFFF, kCheckerRows);
  // The wire colour is set twice, as the configuration's defaults are applied.
  const std::pair<int, Color> defaults[] = {{9, 0x00FF00},  {10, 0x0000FF}, {11, 0x000000}, {12, 0x40FFFF},
                                            {15, 0xFFFFFF}, {16, 0x000000}, {9, 0xFFFF00},  {17, 0x00FF00},
                                            {18, 0x00FF00}, {19, 0x00FF00}, {26, 0x800000}, {27, 0xFF205C}};
  // The later entry for 9 wins, so wires end as 0xFFFF00. Entries 13 and 14 are not listed and
  // stay 0. The first call also creates the pens.
  for (const auto& [index, color] : defaults) SetColor(index, color);
  // The labels are measured and drawn in the IDE's label font.
  const FontDescriptor* label = GetDefaultFontDescriptor(1);
  // A missing descriptor or an empty face name leaves the sheet's label font as it was.
  if (label != nullptr && label->face[0] != '\0') {
    SchemaFontDescription font;
    std::copy(std::begin(label->face), std::end(label->face), std::begin(font.face));
    font.style = static_cast<uint32_t>(label->style);
    font.height = label->height;
    sheet_.SetLabelFont(font);
  }
}

SchemaEditorBackView::~SchemaEditorBackView() { FreeResources(); }

int SchemaEditorBackView::SetView(RenderedView* view) {
  rendering_.SetView(view);
  return 1;
}

void SchemaEditorBackView::FreeResources() {
  sheet_.FreeWithNodes();
  checker_.reset();
  // The check keeps DeleteDrawingObjects from tracing an alert when there are no pens.
  if (created_) DeleteDrawingObjects(false);
}

// With recreate, existing pens are dropped and built again; without it, existing pens are kept and
// an alert is traced.
void SchemaEditorBackView::CreateDrawingObjects(bool recreate, bool /*keepImageList*/) {
  if (created_ && recreate) DeleteDrawingObjects(false);
  if (created_) {
    TraceSheet("SchemaEditorBackView::CreateDrawingObjects - ALERT\n");
    return;
  }
  // Pens copy their colours now, so a later SetBlackAndWhite shows in them only after the next
  // rebuild.
  pens_.wire = Pen{PenStyle::kSolid, 0, GetColor(9)};
  pens_.selectedWire = Pen{PenStyle::kDot, 0, GetColor(10)};
  pens_.teal = Pen{PenStyle::kSolid, 0, kTealColor};
  pens_.rail = Pen{PenStyle::kSolid, 4, GetColor(11)};
  pens_.greyDotted = Pen{PenStyle::kDot, 0, kGreyDottedColor};
  created_ = true;
}

// Only the flag is cleared; the values in pens_ stay but are no longer selected.
void SchemaEditorBackView::DeleteDrawingObjects(bool /*keepImageList*/) {
  if (!created_) TraceSheet("SchemaEditorBackView::DeleteDrawingObjects - ALERT\n");
  created_ = false;
}

void SchemaEditorBackView::SetColor(int index, Color color) {
  // Only the low 8 bits count, so 0x109 sets entry 9. GetColor does not mask, and answers 0 for
  // 0x109 in colour mode.
  const int slot = index & 0xFF;
  if (IsTableIndex(slot)) colors_[static_cast<std::size_t>(slot)] = color;
  CreateDrawingObjects(true, false);
}

Color SchemaEditorBackView::GetColor(int index) const {
  if (blackAndWhite_) return index == 13 || index == 14 || index == 15 || index == 26 || index == 27 ? 0xFFFFFF : 0;
  return IsTableIndex(index) ? colors_[static_cast<std::size_t>(index)] : 0;
}

LibraryV200* SchemaEditorBackView::GetLibrary() const {
  return sheet_.GetLibrary() != nullptr ? sheet_.GetLibrary() : GetSymbolLibrary();
}

// The caller owns the scope, and the pen stays selected until it ends, so `dc` must outlive it.
void SchemaEditorBackView::SelectRendererPen(std::optional<platform::ScopedPen>& scope, platform::DeviceContext& dc,
                                             Pen Pens::*which) const {
  if (created_) scope.emplace(dc, pens_.*which);
}

// The source replaces the point before anything is added. With an origin offset of 50, source (10,
// 20) and offset (3, -2) give (63, 68).
void SchemaEditorBackView::SheetToDrawing(Point& point, const Point* source, const ShortPoint* offset) const {
  if (source != nullptr) point = *source;
  const int32_t origin = rendering_.GetOriginOffset();
  const Point scroll = rendering_.GetScrollOffset();
  point.x += origin + scroll.x;
  point.y += origin + scroll.y;
  if (offset != nullptr) {
    point.x += offset->x;
    point.y += offset->y;
  }
}

Point SchemaEditorBackView::ShortPointToDrawing(ShortPoint point, ShortPoint second, bool add) const {
  // Widening to 32 bits first keeps the sums from overflowing the 16-bit range.
  Point p{point.x, point.y};
  SheetToDrawing(p, nullptr, add ? &second : nullptr);
  return p;
}

Rect SchemaEditorBackView::SheetRectToDrawing(const Rect& rect) const {
  Point a{rect.left, rect.top};
  Point b{rect.right, rect.bottom};
  SheetToDrawing(a);
  SheetToDrawing(b);
  return Rect{a.x, a.y, b.x, b.y};
}

Point SchemaEditorBackView::ToDrawing(Point sheet) const {
  SheetToDrawing(sheet);
  return sheet;
}

void SchemaEditorBackView::InvertFrame(platform::DeviceContext& dc, const Rect& r) {
  if (!checker_) return;
  dc.SaveState();
  // Under XOR a second call with the same rectangle restores the pixels, and the background colour
  // 0 changes none.
  dc.SetRasterOp(platform::RasterOp::kXorPen);
  dc.SetBackgroundColor(0);
  // The null pen keeps a border from being drawn round each band.
  dc.SelectPen(Pen{PenStyle::kNull, 0, 0});
  dc.SelectBrush(*checker_);
  const int32_t b = kInvertBand;
  dc.Rectangle(Rect{r.left, r.top, r.right, r.top + b});
  dc.Rectangle(Rect{r.left, r.bottom - b, r.right, r.bottom});
  // The side bands leave out the top and bottom 4 units, as a corner inverted twice would be
  // restored. For (0, 0, 100, 60) they run from y 4 to 56.
  dc.Rectangle(Rect{r.left, r.top + b, r.left + b, r.bottom - b});
  dc.Rectangle(Rect{r.right - b, r.top + b, r.right, r.bottom - b});
  dc.RestoreState();
}

bool SchemaEditorBackView::PointInRect(const Rect& rect, Point point) { return ViewGeometry::PointInRect(rect, point); }

bool SchemaEditorBackView::ExtentTouchesRect(const Rect& extent, const Rect& rect) {
  // The arguments swap here: corners of the extent are looked for inside `rect`, so an extent that
  // encloses `rect` with no corner in it does not count.
  return ViewGeometry::RectCornerInside(rect, extent);
}

int SchemaEditorBackView::CountObjectsInRect(const Rect& rect) {
  int count = 0;
  ForEachLive([&](uint16_t, SchemaObject& object) {
    Rect extent;
    object.GetPicksExtent(extent, nullptr);
    if (ExtentTouchesRect(extent, rect)) ++count;
  });
  return count;
}

std::string SchemaEditorBackView::GetZoneLetter(int32_t zone) { return ViewGeometry::GetZoneColumnLabel(zone); }
