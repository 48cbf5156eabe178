/*
 * Converts points, rectangles and sizes between the two coordinate spaces. Both directions share
 * the same arithmetic with the window and viewport roles exchanged, and all rounding happens in
 * ScaleRounded.
 */
#include "platform/Mapping.h"

namespace platform {

namespace {

int32_t Axis(int32_t v, int32_t fromOrigin, int32_t fromExtent, int32_t toExtent, int32_t toOrigin) {
  // Widened before subtracting, so distant coordinates cannot overflow 32 bits. A zero source
  // extent puts every value at toOrigin.
  return ScaleRounded(static_cast<int64_t>(v) - fromOrigin, toExtent, fromExtent) + toOrigin;
}

}  // namespace

int32_t ScaleRounded(int64_t v, int64_t numerator, int64_t denominator) {
  if (denominator == 0) return 0;
  const int64_t n = v * numerator;
  const bool negative = (n < 0) != (denominator < 0);
  const int64_t an = n < 0 ? -n : n;
  const int64_t ad = denominator < 0 ? -denominator : denominator;
  // Adds half the divisor in whole numbers, on magnitudes because division truncates toward zero:
  // -7 / 2 gives (14 + 2) / 4 = 4, then -4.
  const int64_t q = (2 * an + ad) / (2 * ad);
  return static_cast<int32_t>(negative ? -q : q);
}

Point LogicalToDevice(const Mapping& m, Point p) {
  return Point{Axis(p.x, m.windowOrigin.x, m.windowExtent.cx, m.viewportExtent.cx, m.viewportOrigin.x),
               Axis(p.y, m.windowOrigin.y, m.windowExtent.cy, m.viewportExtent.cy, m.viewportOrigin.y)};
}

Point DeviceToLogical(const Mapping& m, Point p) {
  // A round trip may lose units: at ten units per pixel, 14 maps to pixel 1 and back to 10.
  return Point{Axis(p.x, m.viewportOrigin.x, m.viewportExtent.cx, m.windowExtent.cx, m.windowOrigin.x),
               Axis(p.y, m.viewportOrigin.y, m.viewportExtent.cy, m.windowExtent.cy, m.windowOrigin.y)};
}

Rect LogicalToDevice(const Mapping& m, const Rect& r) {
  const Point a = LogicalToDevice(m, Point{r.left, r.top});
  // Mapping corners instead of a width keeps rectangles that share an edge touching. The corners
  // are not reordered on a mirrored axis.
  const Point b = LogicalToDevice(m, Point{r.right, r.bottom});
  return Rect{a.x, a.y, b.x, b.y};
}

Rect DeviceToLogical(const Mapping& m, const Rect& r) {
  const Point a = DeviceToLogical(m, Point{r.left, r.top});
  const Point b = DeviceToLogical(m, Point{r.right, r.bottom});
  return Rect{a.x, a.y, b.x, b.y};
}

Size LogicalToDevice(const Mapping& m, Size s) {
  return Size{ScaleRounded(s.cx, m.viewportExtent.cx, m.windowExtent.cx),
              ScaleRounded(s.cy, m.viewportExtent.cy, m.windowExtent.cy)};
}

Size DeviceToLogical(const Mapping& m, Size s) {
  return Size{ScaleRounded(s.cx, m.windowExtent.cx, m.viewportExtent.cx),
              ScaleRounded(s.cy, m.windowExtent.cy, m.viewportExtent.cy)};
}

}  // namespace platform
