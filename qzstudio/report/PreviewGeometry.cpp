/*
 * Places the pages of a preview in a grid of slots and works out how that grid, in printer dots,
 * appears in a window measured in pixels. LayoutSlots gives the total extent, which
 * ComputePreviewMapping turns into a mapping; ComputeScrollRanges needs both that extent and that
 * mapping. Zoom mode also depends on the factors from ComputeDeviceFactors, so these must be
 * computed first. Until then the mapping stays a default one.
 */
#include "qzstudio/report/PreviewGeometry.h"

#include <algorithm>

#include "qzstudio/report/PageMetrics.h"

using platform::Mapping;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

struct SlotGrid {
  int pages;
  int columns;
  int rows;
};

// Columns x rows of the slots; two landscape pages stand one above the other.
SlotGrid SlotGridOf(int pages, bool landscape) {
  if (pages == 2) return landscape ? SlotGrid{2, 1, 2} : SlotGrid{2, 2, 1};
  static constexpr SlotGrid kGrids[] = {{1, 1, 1}, {4, 2, 2}, {8, 4, 2}, {16, 4, 4}};
  for (const SlotGrid& g : kGrids) {
    if (g.pages == pages) return g;
  }
  // A grid of zero pages marks a count that is not supported; SetPagesPerView tests for it, and
  // LayoutSlots then lays out nothing.
  return SlotGrid{0, 0, 0};
}

}  // namespace

int PreviewGeometry::SetPagesPerView(int pages) {
  if (SlotGridOf(pages, true).pages == 0) return 0;
  pagesPerView_ = pages;
  return 1;
}

Size PreviewGeometry::LayoutSlots(const PageMetrics& metrics) {
  const Size page = metrics.GetPhysicalSize();
  // Orientation matters only for two pages. On the default 3507 x 2480 sheet they stack: the
  // second slot starts at 2480 + 10 + 100 = 2590, and the total is 3517 x 5080.
  const SlotGrid grid = SlotGridOf(pagesPerView_, page.cy < page.cx);
  slots_.fill(Rect{});
  Size total;
  for (int k = 0; k < grid.pages; ++k) {
    const int32_t left = (k % grid.columns) * (page.cx + kSlotFrame + kSlotGap);
    const int32_t top = (k / grid.columns) * (page.cy + kSlotFrame + kSlotGap);
    const Rect slot{left, top, left + page.cx + kSlotFrame, top + page.cy + kSlotFrame};
    slots_[static_cast<std::size_t>(k)] = slot;
    total = Size{std::max(total.cx, slot.right), std::max(total.cy, slot.bottom)};
  }
  return total;
}

Rect PreviewGeometry::GetSlot(int index) const {
  return index >= 0 && index < kMaxSlots ? slots_[static_cast<std::size_t>(index)] : Rect{};
}

void PreviewGeometry::ComputeDeviceFactors(Size screenPixels, Size screenMm, const PageMetrics& deviceMetrics) {
  screenDotsPerMmX_ = static_cast<float>(screenPixels.cx) / static_cast<float>(screenMm.cx);
  screenDotsPerMmY_ = static_cast<float>(screenPixels.cy) / static_cast<float>(screenMm.cy);
  // The smaller factor serves both axes in zoom mode, so a screen with unequal pixel densities
  // does not stretch the page.
  screenDotsPerMm_ = std::min(screenDotsPerMmX_, screenDotsPerMmY_);
  const Size dots = deviceMetrics.GetPrintableSize();
  const Size mm = deviceMetrics.GetPrintableSizeMm();
  printerDotsPerMmX_ = static_cast<float>(dots.cx) / static_cast<float>(mm.cx);
  printerDotsPerMmY_ = static_cast<float>(dots.cy) / static_cast<float>(mm.cy);
  printerDotsPerMm_ = std::min(printerDotsPerMmX_, printerDotsPerMmY_);
}

Mapping PreviewGeometry::ComputePreviewMapping(Size total) const {
  Mapping m;
  const auto w = static_cast<float>(client_.cx);
  const auto h = static_cast<float>(client_.cy);
  if (total.cx <= 0 || total.cy <= 0) return m;
  if (!fitView_ && (zoom_ <= 0 || printerDotsPerMmX_ <= 0 || printerDotsPerMmY_ <= 0)) return m;
  if (fitView_) {
    m.windowExtent = total;
    // One scale for both axes keeps the proportions. A total of 2000 x 1000 in a 1040 x 640 window
    // allows 0.5 and 0.6; 0.5 wins, giving a viewport of 1000 x 500 at origin (20, 70).
    const float s =
        std::min((w - kFitMargin) / static_cast<float>(total.cx), (h - kFitMargin) / static_cast<float>(total.cy));
    m.viewportExtent =
        Size{TruncToDots(s * static_cast<float>(total.cx)), TruncToDots(s * static_cast<float>(total.cy))};
    m.viewportOrigin = Point{client_.cx / 2 - TruncToDots(static_cast<float>(total.cx) / 2 * s),
                             client_.cy / 2 - TruncToDots(static_cast<float>(total.cy) / 2 * s)};
  } else {
    // The zoom goes into the window extent while the viewport keeps the real size, so their ratio
    // magnifies. At zoom 2 a total of 3517 dots has a window extent of 1758.
    m.windowExtent =
        Size{TruncToDots(static_cast<float>(total.cx) / zoom_), TruncToDots(static_cast<float>(total.cy) / zoom_)};
    m.viewportExtent = Size{TruncToDots(static_cast<float>(total.cx) / printerDotsPerMmX_ * screenDotsPerMm_),
                            TruncToDots(static_cast<float>(total.cy) / printerDotsPerMmY_ * screenDotsPerMm_)};
    // The viewport extent is the unzoomed size, so centring needs it multiplied by the zoom. An
    // extent of 1125 pixels at zoom 2 shows as 2250; in a client 1000 wide the origin is 500 -
    // 1125 = -625, less the scroll position.
    const float shownX = static_cast<float>(m.viewportExtent.cx) * zoom_;
    const float shownY = static_cast<float>(m.viewportExtent.cy) * zoom_;
    m.viewportOrigin = Point{client_.cx / 2 - TruncToDots(shownX) / 2 - scroll_.x,
                             client_.cy / 2 - TruncToDots(shownY) / 2 - scroll_.y};
  }
  // A very large zoom can truncate the window extent to 0, which defines no scale, so the default
  // mapping is returned instead.
  if (m.windowExtent.cx == 0 || m.windowExtent.cy == 0) return Mapping{};
  return m;
}

std::array<ScrollRange, 2> PreviewGeometry::ComputeScrollRanges(Size total, const Mapping& mapping) const {
  std::array<ScrollRange, 2> ranges{};
  if (fitView_) return ranges;
  // The client area is converted to printer dots so it can be compared with the total; the excess
  // is then turned back into pixels, the unit in which the scroll positions shift the origin.
  const Size client = platform::DeviceToLogical(mapping, client_);
  const auto axis = [this](int32_t excess, float printerDotsPerMm) {
    if (excess < 0 || printerDotsPerMm <= 0) return ScrollRange{};
    const int32_t c = TruncToDots(static_cast<float>(excess) / printerDotsPerMm * screenDotsPerMm_ * zoom_);
    // Division truncates toward zero on both sides, which keeps an odd length symmetric: 639 gives
    // -319..319.
    return ScrollRange{-c / 2, c / 2};
  };
  ranges[0] = axis(total.cx - client.cx, printerDotsPerMmX_);
  ranges[1] = axis(total.cy - client.cy, printerDotsPerMmY_);
  return ranges;
}

// Dragging from 50 to 20 shifts by 30 and repaints 31 pixels from 0. Dragging from 20 to 50 in a
// client of 400 shifts by -30 and repaints 30 pixels from 370. Without movement the shift and the
// strip length are 0.
ThumbScroll PreviewGeometry::ThumbDrag(int32_t from, int32_t to, int32_t clientExtent) {
  if (to < from) return ThumbScroll{from - to, 0, 1 + (from - to)};
  return ThumbScroll{from - to, clientExtent - (to - from), to - from};
}
