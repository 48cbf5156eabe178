/*
 * Checks the commons/drawing geometry helpers on small integer points whose answers can be worked
 * out by hand. The distance tests hand each helper an out parameter and check both the hit flag
 * and the stored distance. The last test covers vectors, angles in degrees and the answers given
 * for null vectors.
 */
#include <gtest/gtest.h>

#include "commons/drawing/PlaneGeometry.h"

namespace {

TEST(PlaneGeometry, PointNearSegment) {
  const struct {
    GeoPoint c;
    int32_t tolerance;
    int result;
    // 999999 is stored when the point is too far from the line. A point on the line but past the
    // end, such as (20, 0), misses with its true distance 0.
    int32_t distance;
  } cases[] = {
      {{5, 2}, 3, 1, 2},  {{5, 2}, 2, 1, 2},  {{5, 2}, 1, 0, 999999},
      {{5, -2}, 3, 1, 2}, {{20, 0}, 3, 0, 0},  // a-b is not the longest side
      {{3, 0}, 0, 1, 0},
  };
  for (const auto& c : cases) {
    // No row expects -1, so a call that leaves the distance unwritten fails, even on a miss.
    int32_t distance = -1;
    EXPECT_EQ(IsPointNearSegment(&distance, {0, 0}, {10, 0}, c.c, c.tolerance), c.result)
        << c.c.x << "," << c.c.y << " tolerance " << c.tolerance;
    EXPECT_EQ(distance, c.distance);
  }
}

TEST(PlaneGeometry, DistanceFromSlantedAndVerticalLines) {
  int32_t distance = -1;
  // The line y = x: the point (0, 10) lies 7.07 from it.
  EXPECT_EQ(PointToLineDistance(&distance, {0, 0}, {100, 100}, {0, 10}, 7), 1);
  EXPECT_EQ(distance, 7);
  EXPECT_EQ(PointToLineDistance(&distance, {0, 0}, {0, -50}, {4, -20}, 3), 0);
  // Unlike the segment test, a miss here still stores the real distance.
  EXPECT_EQ(distance, 4);
  // Leftward lines, above and below.
  EXPECT_EQ(PointToLineDistance(&distance, {0, 0}, {-40, 0}, {-20, 6}, 6), 1);
  EXPECT_EQ(distance, 6);
  // The exact distance is 260 / sqrt(1601), about 6.5, which still counts as within 6.
  EXPECT_EQ(PointToLineDistance(&distance, {0, 0}, {-40, -1}, {-20, 6}, 6), 1);
}

TEST(PlaneGeometry, VectorsAndAngles) {
  GeoVector v;
  double angle = 0;
  EXPECT_EQ(VectorBetweenPoints(&v, {0, 0}, {0, -5}, &angle), 1);
  EXPECT_DOUBLE_EQ(angle, -90.0);
  EXPECT_NEAR(v.y, -5.0, 1e-6);
  VectorBetweenPoints(&v, {0, 0}, {-3, 4}, &angle);
  EXPECT_NEAR(angle, 126.8699, 1e-3);
  EXPECT_NEAR(v.x, -3.0, 1e-5);
  EXPECT_NEAR(v.y, 4.0, 1e-5);
  VectorBetweenPoints(&v, {0, 0}, {-3, -4}, &angle);
  EXPECT_NEAR(angle, -126.8699, 1e-3);
  EXPECT_EQ(DistancePointToPoint({1, 1}, {4, 5}), 5);
  EXPECT_EQ(DistancePointToPoint({0, 0}, {1, 1}), 1);  // 1.41 truncated

  const GeoVector a{3, 4};
  const GeoVector b{1, 2};
  EXPECT_DOUBLE_EQ(DotProduct(&a, &b), 11.0);
  EXPECT_DOUBLE_EQ(DotProduct(&a, nullptr), 0.0);
  EXPECT_DOUBLE_EQ(VectorLength(&a), 5.0);
  EXPECT_DOUBLE_EQ(VectorLength(nullptr), 0.0);
  GeoVector d;
  EXPECT_EQ(VectorDifference(&d, &a, &b), &d);
  EXPECT_DOUBLE_EQ(d.x, 2.0);
  EXPECT_EQ(VectorDifference(&d, nullptr, &b), nullptr);
  EXPECT_DOUBLE_EQ(DistanceFromLine({5, 5}, {10, 0}), 5.0);
  EXPECT_NEAR(DistanceFromLine({5, 5}, {0, 0}), 7.0710678, 1e-6);  // a line of no length: its point
}

}  // namespace
