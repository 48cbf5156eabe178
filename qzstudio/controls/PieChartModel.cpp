/*
 * Draws a pie chart from a list of slices and lets a sideways drag turn it. Layout places the
 * pie's square and has to run before Paint, because PointFor and Centre take their coordinates
 * from that square. Paint walks the slices in order and carries the running angle and the last
 * edge point forward, so neighbouring slices share an edge.
 */
#include "qzstudio/controls/PieChartModel.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/DrawEdge.h"
#include "platform/Format.h"

namespace {

constexpr double kPi = 3.1415926535;
constexpr double kLabelRadius = 0.6;

using platform::Brush;
using platform::Pen;
using platform::PenStyle;
using platform::Point;
using platform::Rect;

}  // namespace

int PieChartModel::AddPiece(platform::Color color, platform::Color labelColor, int32_t size, std::string_view legend) {
  try {
    // push_back either stores the slice or throws with the vector unchanged, so returning 0 leaves
    // no half-added slice behind.
    slices_.push_back(PieSlice{color, labelColor, size, std::string(legend)});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

void PieChartModel::Layout(platform::DeviceContext& dc, const Rect& client) {
  Rect area = client;
  titleHeight_ = 0;
  if (!title_.empty()) {
    platform::ScopedFont font(dc, TitleFont());
    titleHeight_ = dc.MeasureString(title_).cy;
    area.top += 2 * titleHeight_;
  }
  // In a 200 by 150 client with a title 20 high, 110 rows remain below the title, so the square is
  // 110 wide and starts at x 45, y 40. A title that leaves no room gives side 0, which HasLayout
  // reports as no layout.
  const int32_t side = std::max(std::min(area.Width(), area.Height()), 0);
  const int32_t left = area.left + (area.Width() - side) / 2;
  const int32_t top = area.top + area.Height() - side;
  pie_ = Rect{left, top, left + side, top + side};
}

Point PieChartModel::Centre() const { return Point{(pie_.left + pie_.right) / 2, (pie_.top + pie_.bottom) / 2}; }

Point PieChartModel::PointFor(int32_t angle, double radiusRatio) const {
  int32_t degrees = angle % 360;
  // The % operator keeps the sign, and dragging left can make the start angle negative: -90
  // becomes 270, which points left.
  if (degrees < 0) degrees += 360;
  const double radians = degrees * kPi / 180.0;
  const double radius = pie_.Height() / 2 * radiusRatio;
  const Point centre = Centre();
  return Point{static_cast<int32_t>(centre.x + std::sin(radians) * radius),
               static_cast<int32_t>(centre.y - std::cos(radians) * radius)};
}

void PieChartModel::Paint(platform::DeviceContext& dc, const Rect& client, platform::SysColorSource colors) const {
  dc.FillRect(client, Brush::Solid(colors(platform::kColorButtonFace)));
  // The null pen keeps the disc and the sectors free of outlines; the radii and the final circle
  // select their own solid pen.
  platform::ScopedPen noLine(dc, Pen{PenStyle::kNull, 0, 0});
  {
    platform::ScopedBrush disc(dc, Brush::Solid(kBackgroundColor));
    dc.Ellipse(pie_);
  }
  platform::ScopedFont labels(dc, LabelFont());
  const platform::BackgroundMode mode = dc.SetBackgroundMode(platform::BackgroundMode::kTransparent);
  int32_t angle = startAngle_;
  Point from = PointFor(angle);
  int legendIndex = 0;
  for (const PieSlice& slice : slices_) {
    angle += slice.size;
    const Point to = PointFor(angle);
    // When both ends fall on the same pixel no sector is filled, but the slice still gets its
    // marks and legend line.
    if (to != from) {
      platform::ScopedBrush fill(dc, Brush::Solid(slice.color));
      // The end point goes first because GDI's Pie sweeps counterclockwise, while the slices
      // advance clockwise.
      dc.Pie(pie_, to, from);
    }
    PaintSliceMarks(dc, client, slice, angle, from, to, &legendIndex, colors);
    from = to;
  }
  {
    // The outline comes after the sectors so that they cannot cover it, and the hollow brush keeps
    // it from painting over them.
    platform::ScopedPen line(dc, Pen{PenStyle::kSolid, 1, kLineColor});
    platform::ScopedBrush hollow(dc, Brush::Hollow());
    dc.Ellipse(pie_);
  }
  if (!title_.empty()) {
    platform::ScopedFont font(dc, TitleFont());
    const platform::Color color = dc.SetTextColor(colors(platform::kColorWindowText));
    dc.TextOut(Point{1, 1}, title_);
    dc.SetTextColor(color);
  }
  dc.SetBackgroundMode(mode);
}

void PieChartModel::PaintSliceMarks(platform::DeviceContext& dc, const Rect& client, const PieSlice& slice,
                                    int32_t endAngle, Point from, Point to, int* legendIndex,
                                    platform::SysColorSource colors) const {
  {
    platform::ScopedPen line(dc, Pen{PenStyle::kSolid, 1, kLineColor});
    dc.MoveTo(from);
    dc.LineTo(Centre());
    dc.LineTo(to);
  }
  const platform::Color color = dc.SetTextColor(colors(platform::kColorWindowText));
  if (!slice.legend.empty()) {
    const int32_t h = dc.MeasureString(slice.legend).cy;
    // The index advances just for slices with a legend, so the lines stack without gaps.
    const int32_t top = client.top + h * (*legendIndex)++;
    const Rect square{client.right - h, top, client.right, top + h};
    dc.FillRect(square, Brush::Solid(slice.color));
    platform::DrawEdge(dc, square, platform::EdgeStyle::kSunken, colors);
    dc.DrawText(slice.legend, Rect{client.left, top, square.left - 3, square.bottom}, platform::TextAlign::kRight);
  }
  if (slice.size > kLabelMinimum) {
    const std::string label = platform::Format("%.0f%%", slice.size * 100 / 360.0);
    // Half the size back from the end is the middle of the slice: one of 90 degrees ending at 90
    // has its "25%" centred at 45.
    const Point centre = PointFor(endAngle - slice.size / 2, kLabelRadius);
    const platform::Size extent = dc.MeasureString(label);
    dc.SetTextColor(slice.labelColor);
    dc.TextOut(Point{centre.x - extent.cx / 2, centre.y - extent.cy / 2}, label);
  }
  dc.SetTextColor(color);
}

void PieChartModel::BeginDrag(Point at) {
  dragging_ = true;
  dragPoint_ = at;
}

bool PieChartModel::DragTo(Point at) {
  if (!dragging_) return false;
  startAngle_ += at.x - dragPoint_.x;
  // Moving the reference point makes each call add just the latest move: x going 100, 110, 105
  // turns the pie by 10, then -5.
  dragPoint_ = at;
  return true;
}

bool PieChartModel::EndDrag() {
  const bool was = dragging_;
  dragging_ = false;
  return was;
}
