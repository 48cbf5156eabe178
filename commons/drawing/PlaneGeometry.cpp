/*
 * Measures how far a point lies from another point, a line or a segment, with free functions that
 * share no state. The segment test first compares side lengths, then hands over to the line test,
 * which builds two vectors from the same start point. What remains of one vector after taking away
 * its projection on the other is the distance.
 */
#include "commons/drawing/PlaneGeometry.h"

#include <cmath>

namespace {

// The value of pi the sheet model's angles have always been computed with.
constexpr double kPi = 3.1415927;
constexpr int32_t kFarAway = 999999;
// Distances go through angles, sines and cosines; a whole-number distance may come
// back a hair below itself and must not lose a unit when truncated.
constexpr double kRoundingSlack = 1e-6;

double Radians(double degrees) { return degrees * kPi / 180.0; }
double Degrees(double radians) { return radians * 180.0 / kPi; }

double AngleBetweenPoints(const GeoPoint& p, const GeoPoint& q) {
  // Equal x would divide by zero below, so vertical directions are answered here.
  if (p.x == q.x) return q.y < p.y ? -90.0 : 90.0;
  const double angle = Degrees(std::atan(static_cast<double>(q.y - p.y) / static_cast<double>(q.x - p.x)));
  if (q.x > p.x) return angle;
  // The arctangent covers only the right half-plane, so a leftward vector is turned by half a
  // circle: from (0, 0) to (-1, 1) it gives -45, answered as 135.
  return q.y >= p.y ? angle + 180.0 : angle - 180.0;
}

double Distance(const GeoPoint& p, const GeoPoint& q) {
  const double dx = static_cast<double>(q.x) - p.x;
  const double dy = static_cast<double>(q.y) - p.y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

int32_t DistancePointToPoint(const GeoPoint& p, const GeoPoint& q) { return static_cast<int32_t>(Distance(p, q)); }

int VectorBetweenPoints(GeoVector* out, const GeoPoint& p, const GeoPoint& q, double* angle) {
  const double degrees = AngleBetweenPoints(p, q);
  const double length = Distance(p, q);
  if (out) *out = GeoVector{length * std::cos(Radians(degrees)), length * std::sin(Radians(degrees))};
  if (angle) *angle = degrees;
  return 1;
}

double DotProduct(const GeoVector* a, const GeoVector* b) {
  if (!a || !b) return 0.0;
  return a->x * b->x + a->y * b->y;
}

GeoVector* VectorDifference(GeoVector* out, const GeoVector* a, const GeoVector* b) {
  if (!out || !a || !b) return nullptr;
  *out = GeoVector{a->x - b->x, a->y - b->y};
  return out;
}

double VectorLength(const GeoVector* v) { return v ? std::sqrt(DotProduct(v, v)) : 0.0; }

double DistanceFromLine(const GeoVector& v, const GeoVector& w) {
  const double ww = DotProduct(&w, &w);
  // With v = (3, 4) and w = (10, 0) the scale is 30 / 100 = 0.3, the projection (3, 0) and the
  // distance 4. A zero w has scale 0, which leaves the length of v.
  const double scale = ww != 0.0 ? DotProduct(&v, &w) / ww : 0.0;
  const GeoVector along{scale * w.x, scale * w.y};
  GeoVector rest;
  return VectorLength(VectorDifference(&rest, &v, &along));
}

int PointToLineDistance(int32_t* out, const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, int32_t tolerance) {
  GeoVector toPoint;
  GeoVector alongLine;
  VectorBetweenPoints(&toPoint, a, c, nullptr);
  VectorBetweenPoints(&alongLine, a, b, nullptr);
  const auto distance = static_cast<int32_t>(DistanceFromLine(toPoint, alongLine) + kRoundingSlack);
  if (out) *out = distance;
  return distance <= tolerance ? 1 : 0;
}

int IsPointNearSegment(int32_t* out, const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, int32_t tolerance) {
  int32_t distance = 0;
  const int32_t side = DistancePointToPoint(a, b);
  // Keeps out points well past the ends: with a = (0, 0), b = (10, 0) and c = (12, 0) the side a-c
  // is 12, so c is refused though it lies on the line.
  const bool longest = side >= DistancePointToPoint(a, c) && side >= DistancePointToPoint(b, c);
  const int near = longest ? PointToLineDistance(&distance, a, b, c, tolerance) : 0;
  if (longest && !near) distance = kFarAway;
  if (out) *out = distance;
  return near;
}
