// Small plane-geometry helpers of the sheet model's wire hit tests. Points are
// integer sheet coordinates; vectors carry doubles. Distances that are answered as
// integers are truncated.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"

using GeoPoint = platform::Point;

struct GeoVector {
  double x = 0.0;
  double y = 0.0;
};

// The distance between p and q, truncated.
int32_t DistancePointToPoint(const GeoPoint& p, const GeoPoint& q);
// The vector from p to q, built from its angle and length; angle (when given)
// receives the angle in degrees. 1.
int VectorBetweenPoints(GeoVector* out, const GeoPoint& p, const GeoPoint& q, double* angle);
// 0 when either vector is missing.
double DotProduct(const GeoVector* a, const GeoVector* b);
// a - b, answering out; null when a vector is missing.
GeoVector* VectorDifference(GeoVector* out, const GeoVector* a, const GeoVector* b);
// 0 for a missing vector.
double VectorLength(const GeoVector* v);
// The distance of v's end from the line along w.
double DistanceFromLine(const GeoVector& v, const GeoVector& w);
// out = the distance of c from the line through a and b, truncated; 1 when it is
// not above the tolerance.
int PointToLineDistance(int32_t* out, const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, int32_t tolerance);
// When a-b is the longest side of the triangle a, b, c: 1 with out = the distance
// of c from the line when that is within the tolerance, else 0 with out = 999999.
// When it is not the longest side: 0 with out = 0.
int IsPointNearSegment(int32_t* out, const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, int32_t tolerance);
