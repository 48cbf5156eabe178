/*
 * Reduces each drawing call to the few points that reach furthest and widens one rectangle by
 * them, so no shapes are stored. Areas pass through TakeArea, which turns outside edges into
 * inclusive ones, and arcs through TakeArc, which works out their ends. Both hand their points to
 * Take, the one place that changes the extent, and it only ever grows. The pen position is the
 * other state kept here, and LineTo needs it as its start.
 */
#include "platform/ExtentDC.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/RecordingDC.h"

namespace platform {

namespace {

// The direction of a ray from the centre as the screen shows it: counter-clockwise
// from the right, in [0, 2 pi), whatever way y runs on the surface.
double Angle(double dx, double dy) {
  // The minus turns surface y, which grows downwards, into an upward one: a point straight above
  // the centre, dy = -4, gives pi / 2, and one straight below gives -pi / 2, returned as 3 pi / 2.
  const double angle = std::atan2(-dy, dx);
  return angle < 0 ? angle + 2 * std::numbers::pi : angle;
}

// The centre of the ellipse in a box whose right and bottom edges lie outside it.
double CentreX(const Rect& box) { return (box.left + box.right - 1) / 2.0; }
double CentreY(const Rect& box) { return (box.top + box.bottom - 1) / 2.0; }
// Halves round away from zero: a box from 0 to 10 covers 0 to 9, has its centre at 4.5 and gives
// 5.
Point Centre(const Rect& box) {
  return Point{static_cast<int32_t>(std::lround(CentreX(box))), static_cast<int32_t>(std::lround(CentreY(box)))};
}

}  // namespace

void ExtentDC::Take(Point p) {
  if (!extent_) {
    // The first point is a rectangle of its own; starting from zeros would pull the origin into
    // every extent.
    extent_ = Rect{p.x, p.y, p.x, p.y};
    return;
  }
  extent_->left = std::min(extent_->left, p.x);
  extent_->top = std::min(extent_->top, p.y);
  extent_->right = std::max(extent_->right, p.x);
  extent_->bottom = std::max(extent_->bottom, p.y);
}

void ExtentDC::TakeArea(const Rect& rect) {
  const int32_t left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
  const int32_t top = std::min(rect.top, rect.bottom), bottom = std::max(rect.top, rect.bottom);
  Take(Point{left, top});
  // The edges 0 and 10 take 0 and 9. The max keeps an area without width or height at its left or
  // top edge, so it still counts as one point there.
  Take(Point{std::max(left, right - 1), std::max(top, bottom - 1)});
}

// The points of the arc that reach furthest: its two ends, where the rays meet the
// ellipse, and each end of an axis that lies within its sweep.
void ExtentDC::TakeArc(const Rect& box, Point start, Point end) {
  const double cx = CentreX(box), cy = CentreY(box);
  const double rx = std::abs(box.right - box.left - 1) / 2.0, ry = std::abs(box.bottom - box.top - 1) / 2.0;
  const double sx = start.x - cx, sy = start.y - cy, ex = end.x - cx, ey = end.y - cy;
  const auto onEllipse = [&](double dx, double dy) {
    // How many times further out than the ellipse the point lies. With cx = 5, rx = 5 and a start
    // 15 to the right, reach is 3 and the point taken is 5 + 15 / 3 = 10.
    const double reach = std::hypot(rx > 0 ? dx / rx : 0.0, ry > 0 ? dy / ry : 0.0);
    if (reach == 0) return;  // no direction: the end lies on the axes' ends taken below
    Take(Point{static_cast<int32_t>(std::lround(cx + dx / reach)), static_cast<int32_t>(std::lround(cy + dy / reach))});
  };
  const double from = Angle(sx, sy);
  // Counter-clockwise from start to end: from 3 pi / 2 to pi / 2 is pi, through the right-hand
  // side. Equal directions give 0, which stands for the whole ellipse.
  const double sweep = std::fmod(Angle(ex, ey) - from + 2 * std::numbers::pi, 2 * std::numbers::pi);
  const bool whole = sweep == 0;
  if (!whole) {
    onEllipse(sx, sy);
    onEllipse(ex, ey);
  }
  const Point middle = Centre(box);
  // Right, top, left, bottom: the order must follow Angle, since the index times pi / 2 is the
  // direction of the entry.
  const Point axisEnds[] = {{std::max(box.left, box.right) - 1, middle.y},
                            {middle.x, std::min(box.top, box.bottom)},
                            {std::min(box.left, box.right), middle.y},
                            {middle.x, std::max(box.top, box.bottom) - 1}};
  for (int quarter = 0; quarter < 4; ++quarter) {
    const double along = std::fmod(quarter * std::numbers::pi / 2 - from + 2 * std::numbers::pi, 2 * std::numbers::pi);
    if (whole || along <= sweep) Take(axisEnds[quarter]);
  }
}

// Moving alone draws nothing, so the extent stays as it is; LineTo takes the start point once a
// line really leaves it.
Point ExtentDC::MoveTo(Point to) { return std::exchange(position_, to); }

void ExtentDC::LineTo(Point to) {
  Take(position_);
  Take(to);
  position_ = to;
}

void ExtentDC::Polyline(const std::vector<Point>& points) {
  for (const Point& p : points) Take(p);
}

void ExtentDC::Rectangle(const Rect& rect) { TakeArea(rect); }

void ExtentDC::RoundRect(const Rect& rect, int32_t, int32_t) { TakeArea(rect); }

void ExtentDC::Ellipse(const Rect& rect) { TakeArea(rect); }

// The closing side joins two points already taken, so it cannot reach further.
void ExtentDC::Polygon(const std::vector<Point>& points) { Polyline(points); }

void ExtentDC::FillRect(const Rect& rect, const Brush&) { TakeArea(rect); }

void ExtentDC::Arc(const Rect& box, Point start, Point end) { TakeArc(box, start, end); }

void ExtentDC::Pie(const Rect& box, Point start, Point end) {
  TakeArc(box, start, end);
  // The two straight sides meet here, and their outer ends were taken with the arc.
  Take(Centre(box));
}

void ExtentDC::TextOut(Point at, std::string_view text) {
  const Size size = MeasureString(text);
  TakeArea(Rect{at.x, at.y, at.x + size.cx, at.y + size.cy});
}

void ExtentDC::DrawText(std::string_view line, const Rect& rect, TextAlign align) {
  // The rectangle only places the text. A line wider than it spills over and counts in full: width
  // 130 centred in 0 to 100 starts at -15.
  const int32_t width = MeasureString(line).cx;
  const int32_t left = align == TextAlign::kLeft    ? rect.left
                       : align == TextAlign::kRight ? rect.right - width
                                                    : rect.left + (rect.right - rect.left - width) / 2;
  TextOut(Point{left, rect.top}, line);
}

Size ExtentDC::MeasureString(std::string_view line) { return NominalTextSize(State().font, line); }

TextMetrics ExtentDC::GetTextMetrics() { return NominalTextMetrics(State().font); }

void ExtentDC::DrawBitmap(const Bitmap&, const Rect& destination, BlitOp) { TakeArea(destination); }

void ExtentDC::SetPixel(Point at, Color) { Take(at); }

}  // namespace platform
