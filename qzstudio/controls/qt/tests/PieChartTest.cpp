/*
 * Paints a pie chart widget offscreen and checks single pixels, a stored reference image and the
 * turning of the pie by mouse drag. Pieces are added in degrees and follow each other clockwise
 * from 12 o'clock, and the model's PieRect() gives the geometry from which the sample points are
 * worked out.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/controls/qt/CPieChartCtrl.h"

namespace {

using platform::testing::MatchesGolden;
using platform::testing::TestDataPath;

// The colours hold red in the lowest byte: 0x0000FF is red, and 0x00FFFF is red plus green, which
// is yellow.
constexpr platform::Color kRed = 0x0000FF;
constexpr platform::Color kGreen = 0x00C000;
constexpr platform::Color kYellow = 0x00FFFF;
constexpr platform::Color kWhite = 0xFFFFFF;

class PieChartTest : public ::testing::Test {
 protected:
  PieChartTest() {
    chart_.resize(220, 240);
    chart_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&chart_));
  }

  QColor At(int x, int y) { return chart_.grab().toImage().pixelColor(x, y); }

  CPieChartCtrl chart_;
};

TEST_F(PieChartTest, QuarterQuarterHalf) {
  chart_.SetTitle("Memory");
  EXPECT_EQ(chart_.AddPiece(kRed, kWhite, 90, "Code"), 1);
  EXPECT_EQ(chart_.AddPiece(kGreen, kWhite, 90, "Data"), 1);
  EXPECT_EQ(chart_.AddPiece(kYellow, 0x000000, 180, "Free"), 1);
  const QImage image = chart_.grab().toImage();
  const platform::Rect pie = chart_.Model().PieRect();
  const int cx = (pie.left + pie.right) / 2;
  const int cy = (pie.top + pie.bottom) / 2;
  // A quarter of the height is half the radius, so a point offset by r both ways lies about 0.7 of
  // a radius from the centre, inside the disc and away from the slice edges.
  const int r = pie.Height() / 4;
  // 12 to 3 o'clock, 3 to 6, the left half.
  EXPECT_EQ(image.pixelColor(cx + r, cy - r), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(cx + r, cy + r), QColor(0, 192, 0));
  EXPECT_EQ(image.pixelColor(cx - r, cy - r), QColor(255, 255, 0));
  EXPECT_EQ(image.pixelColor(cx - r, cy + r), QColor(255, 255, 0));
  EXPECT_TRUE(MatchesGolden(image, TestDataPath("pie_quarter_quarter_half.png"), {24, 60}));
}

TEST_F(PieChartTest, DraggingThirtyPixelsTurnsThirtyDegreesClockwise) {
  chart_.AddPiece(kRed, kWhite, 90, "");
  QCoreApplication::processEvents();
  const platform::Rect pie = chart_.Model().PieRect();
  const int cx = (pie.left + pie.right) / 2;
  const int cy = (pie.top + pie.bottom) / 2;
  // Just left of 12 o'clock lies outside the slice, until the pie turns back.
  const QPoint probe(cx + 4, cy - pie.Height() / 3);
  EXPECT_EQ(At(probe.x(), probe.y()), QColor(255, 0, 0));
  // Only the horizontal way counts: x goes from 50 over 65 to 80, which is 30 degrees, while y
  // moves down and up again without effect.
  QTest::mousePress(&chart_, Qt::LeftButton, {}, QPoint(50, 120));
  QTest::mouseMove(&chart_, QPoint(65, 140));
  QTest::mouseMove(&chart_, QPoint(80, 100));
  QTest::mouseRelease(&chart_, Qt::LeftButton, {}, QPoint(80, 100));
  EXPECT_EQ(chart_.Model().StartAngle(), 30);
  EXPECT_FALSE(chart_.Model().IsDragging());
  // After the turn the slice covers 30 to 120 degrees, so the probe close to 12 o'clock is no
  // longer in it.
  EXPECT_EQ(At(probe.x(), probe.y()), QColor(0, 0, 255));  // the disc shows there now
  QTest::mouseMove(&chart_, QPoint(150, 100));             // no longer dragging
  EXPECT_EQ(chart_.Model().StartAngle(), 30);
}

}  // namespace
