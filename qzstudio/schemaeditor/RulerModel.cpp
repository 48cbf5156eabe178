/*
 * Draws a ruler along the top or left edge of a sheet view, or the plain corner between them, and
 * a triangle that marks a position on it. Sheet positions become pixels through Start and At,
 * which the scale, labels and ticks are built on. Setters only store a value and set dirty_; Draw
 * repaints everything and clears it. SetMarker works between repaints by inverting pixels, so it
 * depends on what was last drawn.
 */
#include "qzstudio/schemaeditor/RulerModel.h"

#include <utility>

#include "platform/Format.h"
#include "qzstudio/schemaeditor/ViewGeometry.h"
#include "qzstudio/schemaeditor/ViewPainting.h"

using platform::Brush;
using platform::Pen;
using platform::PenStyle;
using platform::Point;
using platform::Rect;

namespace {

// Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2.
int32_t ToPixel(float v) { return static_cast<int32_t>(v); }

Rect Deflated(const Rect& r, int32_t by) { return Rect{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

void FillWhenNotEmpty(platform::DeviceContext& dc, const Rect& r, platform::Color colour) {
  // The areas outside the scale turn inside out when the scale reaches past the client area; those
  // are skipped here.
  if (r.Width() > 0 && r.Height() > 0) dc.FillRect(r, Brush::Solid(colour));
}

}  // namespace

void RulerModel::SetScale(float scale) {
  scale_ = scale;
  // The marker's triangle was placed with the old scale, so inverting it at the new one would not
  // erase it.
  ForgetMarker();
  dirty_ = true;
}

void RulerModel::SetScrollOffset(int32_t offset) {
  ForgetMarker();
  scrollOffset_ = offset;
  dirty_ = true;
}

void RulerModel::SetOrigin(int32_t origin) {
  origin_ = origin;
  dirty_ = true;
}

void RulerModel::SetMode(int32_t mode) {
  mode_ = mode;
  dirty_ = true;
}

void RulerModel::SetFontName(std::string name) {
  fontName_ = std::move(name);
  dirty_ = true;
}

// The pixel of position 0, with a margin of 4 units before it. At scale 2 and scroll offset 10
// this is 8 - 20 = -12; a left ruler with origin 30 adds 60 and gets 48.
int32_t RulerModel::Start() const {
  const float start = 4 * scale_ - static_cast<float>(scrollOffset_) * scale_;
  if (kind_ == kLeft) return ToPixel(static_cast<float>(origin_) * scale_ + start);
  return ToPixel(start);
}

int32_t RulerModel::At(int32_t position) const {
  return ToPixel(static_cast<float>(Start()) + static_cast<float>(position) * scale_);
}

void RulerModel::Draw(platform::DeviceContext& dc, const Rect& client) {
  // The fill below wipes the triangle, so the next SetMarker must not try to erase it.
  ForgetMarker();
  dirty_ = false;
  // The scale leaves the outermost pixels to the background as well.
  dc.FillRect(client, Brush::Solid(kBackgroundColor));
  if (kind_ != kCorner && scale_ != 0.0f) DrawScale(dc, client);
}

void RulerModel::DrawScale(platform::DeviceContext& dc, const Rect& c) {
  const bool top = kind_ == kTop;
  // Along the ruler x is the position and y the depth; the left ruler swaps them.
  const auto across = [top](int32_t along, int32_t depth) { return top ? Point{along, depth} : Point{depth, along}; };
  const auto cell = [top](int32_t along1, int32_t depth1, int32_t along2, int32_t depth2) {
    return top ? Rect{along1, depth1, along2, depth2} : Rect{depth1, along1, depth2, along2};
  };
  const int32_t start = Start();
  const int32_t end = At(length_ - 8);
  platform::ScopedPen pen(dc, Pen{PenStyle::kSolid, 0, kLineColor});
  {
    platform::ScopedBrush brush(dc, Brush{});
    dc.Rectangle(Deflated(c, 1));
  }
  Rect before = Deflated(c, 3);
  Rect after = before;
  (top ? before.right : before.bottom) = start - 1;
  (top ? after.left : after.top) = end + 2;
  FillWhenNotEmpty(dc, before, kOutsideColor);
  FillWhenNotEmpty(dc, after, kOutsideColor);
  if (scale_ * kZoneLength >= 10 && font_.Select(fontName_, 0, kLabelHeight)) {
    platform::ScopedFont font(dc, *font_.GetFont());
    const platform::BackgroundMode mode = dc.SetBackgroundMode(platform::BackgroundMode::kTransparent);
    const platform::Color text = dc.SetTextColor(kTextColor);
    for (int32_t i = 0, u = 0; u < length_; ++i, u += kZoneLength) {
      // The left ruler truncates the distance before adding the start, which can differ by a pixel
      // from At when the start is negative: for -12 and 7.5 it gives -5, At gives -4.
      const int32_t from = top ? At(u) : start + ToPixel(static_cast<float>(u) * scale_);
      const int32_t to = ToPixel(static_cast<float>(from) + kZoneLength * scale_);
      const Rect label = top ? cell(from, 4, to, 12) : cell(from, 2, to, 14);
      if (!ViewGeometry::RectCornerInside(c, label)) continue;
      platform::DrawFormattedText(dc, top ? ViewGeometry::GetZoneColumnLabel(i) : platform::Format("%ld", i + 1), label,
                                  ViewPainting::kLabelFormat);
    }
    dc.SetTextColor(text);
    dc.SetBackgroundMode(mode);
  }
  const auto tick = [&](int32_t u) {
    const int32_t at = At(u);
    if (!ViewGeometry::PointInRect(c, across(at, 0))) return;
    dc.MoveTo(across(at, 2));
    dc.LineTo(across(at, 14));
  };
  for (int32_t u = 0; u < length_; u += kZoneLength) tick(u);
  tick(length_ - 8);
}

// The base lies at depth 8 and the tip at depth 14. For m = 100 the top ruler gets (97,8), (103,8)
// and (100,14).
std::vector<Point> RulerModel::MarkerTriangle(int32_t position) const {
  const int32_t m = Start() + ToPixel(static_cast<float>(position) * scale_);
  if (kind_ == kLeft) return {{8, m + 3}, {8, m - 3}, {14, m}};
  return {{m - 3, 8}, {m + 3, 8}, {m, 14}};
}

// Drawing the same polygon twice with this raster operation restores the pixels, so the old
// triangle is erased by drawing it again before the new one. Setting the same position twice
// therefore leaves the marker visible. A position of -1 means no marker.
void RulerModel::SetMarker(platform::DeviceContext& dc, int32_t position) {
  marker_ = position;
  if (kind_ != kCorner && markerEnabled_ && marker_ != -1) {
    dc.SaveState();
    dc.SetRasterOp(platform::RasterOp::kNotXorPen);
    dc.SelectPen(Pen{PenStyle::kSolid, 0, kMarkerColor});
    dc.SelectBrush(Brush{});
    if (previousMarker_ != -1) dc.Polygon(MarkerTriangle(previousMarker_));
    dc.Polygon(MarkerTriangle(marker_));
    dc.RestoreState();
  }
  previousMarker_ = marker_;
}
