/*
 * Paints the fixed layers of a sheet view and the outline rectangles of its mouse tools.
 * DrawBackground is the entry for a full paint: it lays the paper down first, then the frame, the
 * grid and the zone labels, then the centre marker and last the border, so each layer covers the
 * one before. Sizes and visible areas come from the ViewGeometry passed in, and the device context
 * must already carry that view's mapping. Paper, frame, grid and label colours are read through
 * GetColor, so the black-on-white switch affects them without altering the stored slots. The
 * rubber band and drag rectangles keep no state here; their callers do.
 */
#include "qzstudio/schemaeditor/ViewPainting.h"

#include <algorithm>
#include <utility>

#include "platform/Format.h"

using platform::BackgroundMode;
using platform::Brush;
using platform::Color;
using platform::MappedDeviceContext;
using platform::Pen;
using platform::PenStyle;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlack = 0x000000;
constexpr Color kMarkerKey = 0xFF00FF;

// Slots 1, 5, 6, spare, 3, 2, 4, 8, 7 of each scheme; -1 leaves a slot as it is.
struct Scheme {
  // Wider than a colour word, so that -1 stays distinct from every colour a slot can hold.
  int64_t slot1, slot5, slot6, spare, slot3, slot2, slot4, slot8, slot7;
};
constexpr Scheme kSchemes[] = {
    {0, 0, 0, 0, 0x808080, 0x808080, 0xFFFFFF, 0, 0xFFFFFF},
    {0, 0x00C0C0, 0xFF0000, 0, 0, 0, 0, 0xFFFFFF, 0},
    {0, 0x00FFFF, 0x00FFFF, 0, 0, 0, 0, -1, -1},
    {0xFFFFFF, 0, 0, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, -1, -1},
    {0xFFFFFF, 0, 0, 0, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, -1, -1},
    {0xFFFFFF, 0, 0, 0, 0x808080, 0x808080, 0xC0C0C0, -1, -1},
};

// Sheet to logical coordinates when `by` is the origin offset: with 56, the rectangle 0,0,100,50
// becomes 56,56,156,106.
Rect Moved(const Rect& r, int32_t by) { return Rect{r.left + by, r.top + by, r.right + by, r.bottom + by}; }

}  // namespace

ViewPainting::ViewPainting() {
  slots_[3] = slots_[2] = 0x808080;
  slots_[8] = kWhite;
  ApplyColorScheme(0);
}

// Black on white overrides only what is read; the slots keep their values, so switching it off
// brings the scheme back.
Color ViewPainting::GetColor(int index) const {
  if (index < 1 || index > 8) return 0;
  if (!blackOnWhite_) return slots_[index];
  return (index == 5 || index == 6 || index == 8) ? kBlack : kWhite;
}

void ViewPainting::SetColorSlot(int slot, Color color) {
  if (slot >= 1 && slot <= 8) slots_[slot] = color;
}

void ViewPainting::SetKeyedColor(int key, Color color) {
  if (key == kBorderColorKey) border_ = color;
}

Color ViewPainting::GetKeyedColor(int key) const { return key == kBorderColorKey ? border_ : 0; }

// Only the low byte selects, so 0x102 picks scheme 2 and -1 (255) picks none. The border is reset
// before that check, so even an unknown scheme discards a colour set through SetKeyedColor.
void ViewPainting::ApplyColorScheme(int scheme) {
  border_ = kBorderColor;
  const int n = scheme & 0xFF;
  if (n >= static_cast<int>(std::size(kSchemes))) return;
  const Scheme& s = kSchemes[n];
  const std::pair<int, int64_t> slots[] = {{1, s.slot1}, {5, s.slot5}, {6, s.slot6}, {3, s.slot3},
                                           {2, s.slot2}, {4, s.slot4}, {8, s.slot8}, {7, s.slot7}};
  for (const auto& [slot, colour] : slots) {
    if (colour >= 0) slots_[slot] = static_cast<Color>(colour);
  }
  spare_ = static_cast<Color>(s.spare);
}

// Answers the previous step, which lets a caller restore it later.
int32_t ViewPainting::SetGridStep(int32_t step) { return std::exchange(gridStep_, step); }

int32_t ViewPainting::SetGridShown(int32_t shown) { return std::exchange(gridShown_, shown); }

void ViewPainting::DrawBackground(MappedDeviceContext& dc, ViewGeometry& geometry, bool screen) {
  const int32_t w = geometry.GetLogicalWidth();
  const int32_t h = geometry.GetLogicalHeight();
  if (screen) dc.FillRect(Rect{0, 0, w, h}, Brush::Solid(GetColor(4)));
  DrawFrameAndGrid(dc, geometry, screen);
  DrawCentreMarker(dc, geometry);
  if (!screen) return;
  platform::ScopedPen pen(dc, Pen{PenStyle::kDot, 0, border_});
  const BackgroundMode mode = dc.SetBackgroundMode(BackgroundMode::kTransparent);
  // One unit outside the drawing on each side, clear of the paper's own area.
  DrawFrameRect(dc, Rect{-1, -1, w + 1, h + 1});
  dc.SetBackgroundMode(mode);
}

void ViewPainting::DrawFrameAndGrid(MappedDeviceContext& dc, ViewGeometry& geometry, bool screen) {
  const int32_t w = geometry.GetLogicalWidth();
  const int32_t h = geometry.GetLogicalHeight();
  const int32_t b = geometry.GetFrameBand();
  const Size zone = geometry.GetZoneSize();
  if (geometry.IsFrameShown()) {
    platform::ScopedPen pen(dc, Pen{PenStyle::kSolid, 0, GetColor(6)});
    DrawFrameRect(dc, Rect{4, 4, w - 4, h - 4});
    DrawFrameRect(dc, Rect{b + 4, b + 4, w - b - 4, h - b - 4});
    const auto line = [&dc](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
      dc.MoveTo(Point{x1, y1});
      dc.LineTo(Point{x2, y2});
    };
    // Ticks run along the frame's length, w - 8, starting at its left edge 4: for w = 1000 and
    // zones of 100, x goes from 0 to 900 and gives ten ticks per side. A zone size of 0 would
    // never advance, hence the test in the condition.
    for (int32_t x = 0; zone.cx > 0 && x < w - 8; x += zone.cx) {
      line(x + 4, 4, x + 4, b + 4);
      line(x + 4, h - b - 4, x + 4, h - 4);
    }
    for (int32_t y = 0; zone.cy > 0 && y < h - 8; y += zone.cy) {
      line(4, y + 4, b + 4, y + 4);
      line(w - b - 4, y + 4, w - 4, y + 4);
    }
  }
  // Dots closer than 4 pixels are left out: a step of 10 at zoom 0.3 is about 3 pixels. The test
  // for a positive step also keeps DrawGrid's loops finite.
  if (IsGridShown() && screen && gridStep_ > 0 && geometry.LogicalLengthToDevice(gridStep_) >= 4) {
    DrawGrid(dc, geometry);
  }
  if (geometry.IsFrameShown()) DrawZoneLabels(dc, geometry);
}

void ViewPainting::DrawGrid(MappedDeviceContext& dc, ViewGeometry& geometry) {
  const int32_t o = geometry.GetOriginOffset();
  const Rect v = ViewGeometry::SnapRectToGrid(geometry.GetVisibleSheetRect(true), gridStep_);
  // The visible rectangle comes moved by -O, so O is added back; the cap keeps dots out of the
  // margin. With W = 1000, O = 56 and v.right = 944 the last column lies at 944 or before.
  const int32_t right = std::min(v.right + o, geometry.GetLogicalWidth() - o);
  const int32_t bottom = std::min(v.bottom + o, geometry.GetLogicalHeight() - o);
  const Color colour = GetColor(5);
  for (int32_t y = v.top; y <= bottom; y += gridStep_) {
    for (int32_t x = v.left; x <= right; x += gridStep_) dc.SetPixel(Point{x, y}, colour);
  }
}

void ViewPainting::DrawZoneLabels(MappedDeviceContext& dc, ViewGeometry& geometry) {
  if (!frameFont_.Select(kFrameFontFace, 0, kFrameFontHeight)) return;
  const int32_t w = geometry.GetLogicalWidth();
  const int32_t h = geometry.GetLogicalHeight();
  const int32_t b = geometry.GetFrameBand();
  const Size zone = geometry.GetZoneSize();
  // One bad zone dimension drops the labels of both axes, whereas the frame ticks treat each axis
  // by itself.
  if (zone.cx <= 0 || zone.cy <= 0) return;
  platform::ScopedFont font(dc, *frameFont_.GetFont());
  const BackgroundMode mode = dc.SetBackgroundMode(BackgroundMode::kTransparent);
  const Color text = dc.SetTextColor(GetColor(8));
  Rect e = geometry.GetVisibleSheetRect(false);
  // A label is drawn only if its whole cell fits in this rectangle. One extra zone to the right
  // and below admits cells that the right or bottom edge cuts through.
  e.right += zone.cx;
  e.bottom += zone.cy;
  const auto label = [&](const std::string& name, const Rect& cell) {
    if (ViewGeometry::RectInsideRect(e, cell)) platform::DrawFormattedText(dc, name, cell, kLabelFormat);
  };
  for (int32_t i = 0, x = 0; x < w - 8; ++i, x += zone.cx) {
    const std::string name = ViewGeometry::GetZoneColumnLabel(i);
    label(name, Rect{x + 4, 4, x + 4 + zone.cx, b + 4});
    label(name, Rect{x + 4, h - b - 4, x + zone.cx + 4, h - 4});
  }
  for (int32_t i = 0, y = 0; y < h - 8; ++i, y += zone.cy) {
    const std::string name = platform::Format("%ld", i + 1);
    label(name, Rect{4, y + 4, b + 4, y + zone.cy + 4});
    label(name, Rect{w - b - 4, y + 4, w - 4, y + zone.cy + 4});
  }
  dc.SetTextColor(text);
  dc.SetBackgroundMode(mode);
}

void ViewPainting::DrawCentreMarker(MappedDeviceContext& dc, ViewGeometry& geometry) const {
  if (!markerShown_) return;
  dc.SaveState();
  // The marker is placed in pixels and must not scale with the zoom; RestoreState brings the
  // view's mapping back for later drawing.
  dc.ResetMapping();
  const Rect u = geometry.GetUsableClientRect();
  // The shift of 5 is fixed and does not follow the image's size. A usable area 800 pixels wide
  // starting at 0 gives x = 395.
  const int32_t x = u.left + ((u.right - u.left) >> 1) - 5;
  const int32_t y = u.top + ((u.bottom - u.top) >> 1) - 5;
  platform::DrawTransparentBitmap(dc, marker_, x, y, kMarkerKey);
  dc.RestoreState();
}

// The size is converted to pixels and then used beside `at` unconverted, so the context must be in
// device pixels and `at` a device point. Halving drops the odd pixel: a size of 5 gives a square 4
// across.
void ViewPainting::DrawMarkerSquare(platform::DeviceContext& dc, ViewGeometry& geometry, Point at, int32_t size) const {
  Size s = geometry.LogicalSizeToDevice(Size{size, size});
  if (s.cx < 1 || s.cy < 1) return;
  if (s.cx > 6 || s.cy > 6) s = Size{6, 6};
  platform::ScopedPen pen(dc, Pen{PenStyle::kSolid, 0, kMarkerSquareColor});
  DrawFrameRect(dc, Rect{at.x - (s.cx >> 1), at.y - (s.cy >> 1), at.x + (s.cx >> 1), at.y + (s.cy >> 1)});
}

void ViewPainting::DrawFrameRect(platform::DeviceContext& dc, const Rect& rect) {
  // Rectangle fills with the selected brush; the hollow one keeps what lies inside the outline.
  platform::ScopedBrush brush(dc, Brush::Hollow());
  dc.Rectangle(rect);
}

void ViewPainting::DrawRubberBand(platform::DeviceContext& dc, uint16_t flags, const Rect& sheetRect,
                                  int32_t originOffset, bool& visible) {
  // An erase request does nothing while the band is not visible, so it can be sent at any time. It
  // must repeat the rectangle last drawn, and a band that moves has to be erased before it is
  // drawn anew, since drawing does not look at `visible`.
  if ((flags & kBandDraw) || ((flags & kBandEraseVisible) && visible)) {
    dc.SaveState();
    if (flags & kBandXor) dc.SetRasterOp(platform::RasterOp::kXorPen);
    // Under XOR a black dot leaves its pixel unchanged (p ^ 0 = p), so the band shows through its
    // gaps, which are painted only in opaque mode.
    dc.SetBackgroundMode((flags & kBandTransparent) ? BackgroundMode::kTransparent : BackgroundMode::kOpaque);
    dc.SelectPen(Pen{PenStyle::kDot, 0, kBlack});
    DrawFrameRect(dc, Moved(sheetRect, originOffset));
    dc.RestoreState();
    visible = false;
  }
  // Only an inverted band counts as visible: one that was copied cannot be taken away by drawing
  // it again.
  if ((flags & kBandDraw) && (flags & kBandXor)) visible = true;
}

// No visibility is tracked: with kBandXor the caller erases by repeating the call with the same
// rectangle, flags and colour.
void ViewPainting::DrawDragRect(platform::DeviceContext& dc, uint16_t flags, const Rect& sheetRect,
                                int32_t originOffset, Color color) {
  dc.SaveState();
  dc.SetRasterOp((flags & kBandXor) ? platform::RasterOp::kXorPen : platform::RasterOp::kCopyPen);
  dc.SetBackgroundMode((flags & kBandTransparent) ? BackgroundMode::kTransparent : BackgroundMode::kOpaque);
  dc.SelectPen(Pen{(flags & kBandDotted) ? PenStyle::kDot : PenStyle::kSolid, 0, color});
  DrawFrameRect(dc, Moved(sheetRect, originOffset));
  dc.RestoreState();
}
