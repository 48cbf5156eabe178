/*
 * Fits a sheet onto paper and draws it, either into the slots of a preview image or onto a printer
 * page. Both paths put the sheet's extent in the shared PageLayoutInfo, run ComputeSheetLayout and
 * PositionTile, draw the headers, map the sheet with PlaceSheet and end in RenderPlacedSheet,
 * which calls the virtual page hooks. The layout record is overwritten for each sheet, so its
 * values hold only until the next one. The mapping on the device context is state as well: headers
 * are placed under the slot or page mapping, so they come before PlaceSheet replaces it.
 */
#include "qzstudio/report/kQPrintingRender.h"

#include <algorithm>

#include "platform/Format.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/WorkspaceState.h"
#include "qzstudio/report/PreviewGeometry.h"
#include "qzstudio/report/PrintEngineLink.h"
#include "qzstudio/report/ReportContext.h"

using platform::MappedDeviceContext;
using platform::Mapping;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// Whole units of `extent` that `step` covers, rounded up.
int32_t StepsOver(int32_t extent, int32_t step) { return (extent + step - 1) / step; }

Rect Offset(const Rect& r, int32_t dx, int32_t dy) {
  return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace

int kQPrintingRender::RenderWholePage(PageLayoutInfo& layout, platform::DeviceContext& dc, const Rect& rect,
                                      ReportContext& context, int mode) {
  // The results of BeginPage and EndPage are dropped, and EndPage runs even when RenderPage
  // answers 0, so a render can release in it what BeginPage set up.
  BeginPage(context, mode);
  const int result = RenderPage(&layout, dc, &rect, nullptr, context, mode);
  EndPage(context, mode);
  return result;
}

float kQPrintingRender::MagnifyTargetMm(int magnifyMode) {
  switch (magnifyMode) {
    case 2: return 8;
    case 3: return 20;
    // A target of 0 ends the search in ComputeSheetLayout before its first step, which leaves the
    // scale at 1.
    case 4: return 0;
    default: return 14;
  }
}

float kQPrintingRender::ComputeSheetLayout(PageLayoutInfo& layout, int magnifyMode) {
  const Size s = BorderedExtent(layout);
  const Size p = metrics_.GetPrintableSize();
  const Size mm = metrics_.GetPrintableSizeMm();
  // The smaller ratio wins, so the whole bordered sheet fits the printable area in both
  // directions.
  const float fit = std::min(static_cast<float>(p.cx) / static_cast<float>(s.cx),
                             static_cast<float>(p.cy) / static_cast<float>(s.cy));
  float scale = fit;
  if (!layout.fitInPage) {
    const float target = MagnifyTargetMm(magnifyMode);
    // Tries scales from 1.0 up in steps of 0.1 until 64 units reach the target. If 64 units
    // measure 5.4 mm at 1.0 and grow in proportion, a target of 8 mm stops at 1.5 (8.1 mm).
    const auto search = [target](int32_t dots, int32_t millimetres) {
      float v = 1.0f;
      while (PageMetrics::SizeInMm(v * 64, dots, millimetres) < target) v += 0.1f;
      return v;
    };
    // The larger scale is taken so that the target is met both across and down.
    scale = std::max(search(p.cx, mm.cx), search(p.cy, mm.cy));
  }
  // The part of the sheet one page shows at this scale. With 1000 units, a fit of 2 and a scale of
  // 4 it is 500 units; with fitInPage the two are equal and it is the whole sheet.
  layout.windowExtent = Size{std::max(1, TruncToDots(static_cast<float>(s.cx) * fit / scale)),
                             std::max(1, TruncToDots(static_cast<float>(s.cy) * fit / scale))};

  const Rect cell = metrics_.GetCell(0);
  Mapping tile;
  tile.viewportExtent = FitSizeInto(cell, s);
  tile.windowExtent = layout.windowExtent;
  // Measures the full cell, not just the fitted viewport, so spare room in one direction goes to
  // the tile. A 1000 x 1000 sheet in a 2000 x 3000 cell has a 2000 x 2000 viewport; with a 500 x
  // 500 window the step is 500 x 750, which gives 2 x 2 tiles.
  const Size step = platform::DeviceToLogical(tile, Size{cell.Width(), cell.Height()});
  // At least 1, because the steps are divisors in the tile count and must move the tile walk
  // forward.
  layout.tileStep = Size{std::max(1, step.cx), std::max(1, step.cy)};
  layout.tileCount = StepsOver(s.cx, layout.tileStep.cx) * StepsOver(s.cy, layout.tileStep.cy);
  layout.tileSize = layout.tileStep;
  return scale;
}

// The rectangle's size is written to cw and ch even when the answer is an empty size. A 400 x 100
// size in a 200 x 100 rectangle is limited by the width and gives 200 x 50; a 100 x 100 size is
// limited by the height and stays 100 x 100.
Size kQPrintingRender::FitSizeInto(const Rect& rect, Size size, float* cw, float* ch) {
  const auto width = static_cast<float>(rect.Width());
  const auto height = static_cast<float>(rect.Height());
  if (cw) *cw = width;
  if (ch) *ch = height;
  if (size.cx <= 0 || size.cy <= 0 || height <= 0) return Size{};
  const float aspect = static_cast<float>(size.cx) / static_cast<float>(size.cy);
  if (aspect > width / height) return Size{TruncToDots(width), TruncToDots(width / aspect)};
  return Size{TruncToDots(height * static_cast<float>(size.cx) / static_cast<float>(size.cy)), TruncToDots(height)};
}

void kQPrintingRender::ResetTiles(PageLayoutInfo& layout) {
  layout.tileColumn = 0;
  layout.tileRow = 0;
  layout.currentTile = 0;
  layout.tileOffset = Point{};
}

// Steps right until the offset reaches sheetExtent, then goes to the start of the next row.
// Answers 0 once the rows are used up, but the record has moved on by then, so currentTile counts
// every call.
int kQPrintingRender::NextTile(PageLayoutInfo& layout) {
  layout.tileOffset.x += layout.tileStep.cx;
  if (layout.tileOffset.x < layout.sheetExtent.cx) {
    ++layout.tileColumn;
    ++layout.currentTile;
    return 1;
  }
  layout.tileColumn = 0;
  ++layout.tileRow;
  ++layout.currentTile;
  layout.tileOffset.x = 0;
  layout.tileOffset.y += layout.tileStep.cy;
  return layout.tileOffset.y < layout.sheetExtent.cy ? 1 : 0;
}

void kQPrintingRender::PositionTile(int n, PageLayoutInfo& layout) {
  ResetTiles(layout);
  for (int i = 0; i < n; ++i) NextTile(layout);
}

// Adds to usefulTileCount without clearing it, so the caller zeroes it first. Tiles past
// kMaxUsefulFlags are counted but get no flag. The walk position is left at the end.
void kQPrintingRender::CountUsefulTiles(PageLayoutInfo& layout) {
  ResetTiles(layout);
  for (int i = 0; i < layout.tileCount; ++i) {
    const Point o = layout.tileOffset;
    const int useful = IsTileUseful(0, Rect{o.x, o.y, o.x + layout.tileStep.cx, o.y + layout.tileStep.cy}) ? 1 : 0;
    if (i < PageLayoutInfo::kMaxUsefulFlags)
      layout.usefulFlags[static_cast<std::size_t>(i)] = static_cast<uint8_t>(useful);
    layout.usefulTileCount += useful;
    NextTile(layout);
  }
}

// True also implies that engine_ is set, which lets callers use it without a further test.
bool kQPrintingRender::PagesReady() const { return engine_ && engine_->ArePagesReady(); }

Size kQPrintingRender::BorderedExtent(const PageLayoutInfo& layout) const {
  const Size borders = metrics_.GetBorderSize();
  // Kept at 1 or more because the extents serve as divisors and as window extents.
  return Size{std::max(1, layout.sheetExtent.cx + borders.cx), std::max(1, layout.sheetExtent.cy + borders.cy)};
}

Rect kQPrintingRender::ApplySlotMapping(MappedDeviceContext& dc, const Rect& slot, int cell,
                                        const Mapping& mapping) const {
  const Rect half = metrics_.GetHalfUnprintable();
  const Rect area = metrics_.GetDrawingArea(cell);
  dc.SetMapping(mapping);
  // Answers device coordinates, since PlaceSheet sets a new mapping whose viewport origin is given
  // in them.
  return platform::LogicalToDevice(mapping, Offset(area, slot.left + half.left, slot.top + half.top));
}

void kQPrintingRender::PlaceSheet(MappedDeviceContext& dc, const Rect& target, Size extent) const {
  float cw = 0;
  float ch = 0;
  Mapping sheet;
  sheet.windowExtent = extent;
  sheet.viewportExtent = FitSizeInto(target, extent, &cw, &ch);
  // A sheet that cannot be fitted gets a 1 x 1 viewport, so the mapping never has a zero extent.
  if (sheet.viewportExtent.cx == 0 || sheet.viewportExtent.cy == 0) sheet.viewportExtent = Size{1, 1};
  const Size d = platform::LogicalToDevice(sheet, extent);
  // Centres the sheet in the target. For a target 200 wide starting at 50 and a sheet drawn 100
  // wide, the left edge is 50 + 100 - 50 = 100.
  sheet.viewportOrigin =
      Point{target.left + TruncToDots(cw / 2) - d.cx / 2, target.top + TruncToDots(ch / 2) - d.cy / 2};
  dc.SetMapping(sheet);
}

void kQPrintingRender::DrawPageHeaders(platform::DeviceContext& dc, const Rect& slot, int cell, int mode,
                                       const SheetPageInfo& page) const {
  if (!PagesReady()) return;
  // A preview slot starts at the paper's corner, so the unprintable margin is added; printer
  // coordinates already start at the printable area.
  const Rect half = mode == 0 ? metrics_.GetHalfUnprintable() : Rect{};
  const Rect area = metrics_.GetDrawingArea(cell);
  const int32_t x = slot.left + half.left + area.left;
  const int32_t y0 = slot.top + half.top + area.bottom;
  // Four millimetres a line; at 10 dots per millimetre the lines start 0, 40, 80 and 120 dots
  // below the drawing area.
  const int32_t lineHeight = TruncToDots(4 * metrics_.GetDotsPerMmY());
  const std::string lines[] = {
      platform::Format("Project Name: %s", GetWorkspaceState().GetWorkspaceName().GetSafeString()),
      platform::Format("Sheet Name: %s", page.sheetName.c_str()),
      platform::Format("File Name: %s", page.fileName.c_str()),
      platform::Format("Date/Time: %s", page.dateText.c_str()),
  };
  int32_t y = y0;
  for (const std::string& line : lines) {
    engine_->DrawHeaderText(dc, Point{x, y}, line, lineHeight);
    y += lineHeight;
  }
}

void kQPrintingRender::DrawPageSlot(platform::DeviceContext& dc, const Rect& slot, int mode) const {
  const Rect half = metrics_.GetHalfUnprintable();
  const auto pen = [mode](platform::Color color) {
    return platform::Pen{platform::PenStyle::kDot, 0, mode == 0 ? color : platform::Color{0}};
  };
  // Keeps the frames below unfilled, so that they do not paint over the white paper.
  platform::ScopedBrush hollow(dc, platform::Brush::Hollow());
  // The shadow goes first; the paper then covers all but the strip along its right and bottom
  // edges.
  dc.FillRect(Offset(slot, kShadowOffset, kShadowOffset), platform::Brush::Solid(0x000000));
  dc.FillRect(slot, platform::Brush::Solid(0xFFFFFF));
  {
    platform::ScopedPen printable(dc, pen(kPrintableFrame));
    // The right and bottom margins are added as signed offsets, so they must be negative for the
    // frame to lie inside the paper.
    dc.Rectangle(Rect{slot.left + half.left, slot.top + half.top, slot.right + half.right, slot.bottom + half.bottom});
  }
  platform::ScopedPen cells(dc, pen(kCellFrame));
  for (int c = 0; c < metrics_.GetArrangement(); ++c) {
    dc.Rectangle(Offset(metrics_.GetDrawingArea(c), slot.left + half.left, slot.top + half.top));
    dc.Rectangle(Offset(metrics_.GetCell(c), slot.left + half.left, slot.top + half.top));
  }
}

int kQPrintingRender::RenderPlacedSheet(MappedDeviceContext& dc, int index, Size extent, ReportContext& context,
                                        int mode, PageLayoutInfo& layout) {
  const Size borders = metrics_.GetBorderSize();
  dc.SaveState();
  layout.currentTile = index;
  Mapping sheet = dc.GetMapping();
  // Moves the sheet's zero point in by half the borders. With borders of 20 units the origin is
  // -10, which leaves 10 units free before the sheet's own 0.
  sheet.windowOrigin = Point{-borders.cx / 2, -borders.cy / 2};
  dc.SetMapping(sheet);
  const int result = RenderWholePage(layout, dc, Rect{0, 0, extent.cx, extent.cy}, context, mode);
  dc.RestoreState();
  return result;
}

Mapping kQPrintingRender::LayOutPreview(PreviewGeometry& preview, PageLayoutInfo& layout) {
  const Size total = preview.LayoutSlots(metrics_);
  layout.savedPreview = preview.ComputePreviewMapping(total);
  if (PagesReady()) {
    // Cleared here because CountUsefulTiles only adds to it; otherwise the count would grow with
    // each paint.
    layout.usefulTileCount = 0;
    CountUsefulTiles(layout);
    engine_->PostPageInfo(layout);
  }
  return layout.savedPreview;
}

PreviewSheets kQPrintingRender::GetPreviewSheets(const PreviewGeometry& preview) const {
  PreviewSheets sheets;
  sheets.fill(-1);
  int slot = 0;
  for (int index = std::max(0, preview.GetFirstPage()); index < GetSheetCount() && slot < preview.GetPagesPerView();
       ++index) {
    SheetPageInfo page;
    // A sheet that is not included takes no slot. Starting at sheet 1 with sheet 2 excluded, three
    // slots show 1, 3 and 4.
    if (GetSheetPage(index, &page) && page.included) sheets[static_cast<std::size_t>(slot++)] = index;
  }
  return sheets;
}

int kQPrintingRender::DrawPreviewSlot(MappedDeviceContext& dc, PreviewGeometry& preview, int slot, int sheet, int mode,
                                      PageLayoutInfo& layout, const Mapping& mapping) {
  const Rect slotRect = preview.GetSlot(slot);
  // Set anew for each slot, because PlaceSheet leaves the previous sheet's mapping on the context.
  dc.SetMapping(mapping);
  DrawPageSlot(dc, slotRect, mode);
  SheetPageInfo page;
  // The empty paper is already drawn by now, so a slot without a sheet still shows as a blank
  // page.
  if (!engine_ || sheet < 0 || !GetSheetPage(sheet, &page)) return 0;
  layout.sheetExtent = page.extent;
  ComputeSheetLayout(layout, engine_->GetMagnifyMode());
  const Size extent = BorderedExtent(layout);
  preview.SetTileCount(layout.tileCount);
  PositionTile(sheet, layout);
  // Tested only after the layout, so the preview learns the tile count even while the pages are
  // not ready.
  if (!PagesReady()) return 0;
  const Rect target = ApplySlotMapping(dc, slotRect, 0, mapping);
  DrawPageHeaders(dc, slotRect, 0, mode, page);
  PlaceSheet(dc, target, extent);
  {
    platform::ScopedPen frame(dc, platform::Pen{platform::PenStyle::kDot, 0, kSheetFrame});
    platform::ScopedBrush hollow(dc, platform::Brush::Hollow());
    // Drawn before RenderPlacedSheet shifts the origin, so the frame runs round the sheet with its
    // borders.
    dc.Rectangle(Rect{0, 0, extent.cx, extent.cy});
  }
  ReportContext context;
  context.report = engine_->GetReportTemplate();
  return RenderPlacedSheet(dc, sheet, extent, context, mode, layout);
}

int kQPrintingRender::DrawPreviewPages(MappedDeviceContext& dc, PreviewGeometry& preview, int mode,
                                       PageLayoutInfo& layout) {
  const Size client = preview.GetClientSize();
  dc.ResetMapping();
  dc.FillRect(Rect{0, 0, client.cx, client.cy}, platform::Brush::Solid(kPreviewBackground));
  const Mapping mapping = LayOutPreview(preview, layout);
  const PreviewSheets sheets = GetPreviewSheets(preview);
  int result = 0;
  for (int slot = 0; slot < preview.GetPagesPerView(); ++slot) {
    const int sheet = sheets[static_cast<std::size_t>(slot)];
    const int drawn = DrawPreviewSlot(dc, preview, slot, sheet, mode, layout, mapping);
    // Empty slots are passed over, so they do not replace the last sheet's result with 0.
    if (sheet >= 0 && PagesReady()) result = drawn;
  }
  return result;
}

int kQPrintingRender::PrintSheetPage(MappedDeviceContext& dc, PrinterPages& pages, int index, ReportContext& context,
                                     int mode, PageLayoutInfo& layout) {
  SheetPageInfo page;
  // Every refusal comes before StartPage, so a skipped sheet does not start a page in the job.
  if (!PagesReady() || !GetSheetPage(index, &page) || !page.included) return 0;
  layout.sheetExtent = page.extent;
  ComputeSheetLayout(layout, engine_->GetMagnifyMode());
  const Size extent = BorderedExtent(layout);
  PositionTile(index, layout);
  layout.currentTile = index;
  if (mode == 1) pages.StartPage();
  // Clears the previous sheet's mapping, because the drawing area and the headers are in plain
  // printer dots.
  dc.ResetMapping();
  const Rect target = metrics_.GetDrawingArea(0);
  DrawPageHeaders(dc, Rect{}, 0, mode, page);
  PlaceSheet(dc, target, extent);
  const int result = RenderPlacedSheet(dc, index, extent, context, mode, layout);
  if (mode == 1) pages.EndPage();
  return result;
}
