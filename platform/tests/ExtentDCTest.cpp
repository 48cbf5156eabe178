/*
 * Checks the context that draws nothing visible to compare but gathers the rectangle its drawing
 * calls cover. Extent() is an optional that stays empty until something is drawn, then grows to
 * the union of the calls. The rectangle it holds includes its right and bottom pixels, whereas the
 * rectangles passed to the drawing calls exclude theirs; the expected values depend on that
 * difference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/ExtentDC.h"
#include "platform/RecordingDC.h"

namespace platform {
namespace {

// Moving the position and selecting a pen draw nothing, so neither may start the extent.
TEST(ExtentDC, HoldsNothingUntilSomethingIsDrawn) {
  ExtentDC dc;
  dc.MoveTo(Point{5, 5});
  dc.SelectPen(Pen{});
  EXPECT_FALSE(dc.Extent());
}

// What one drawing call adds, alone on the surface.
TEST(ExtentDC, GathersWhatEachCallDraws) {
  struct Case {
    const char* what;
    std::function<void(ExtentDC&)> draw;
    Rect extent;
  };
  const Case cases[] = {
      {"a line, both ends",
       [](ExtentDC& dc) {
         // The position set here counts once LineTo draws from it.
         dc.MoveTo({8, -2});
         dc.LineTo({-4, 6});
       },
       {-4, -2, 8, 6}},
      {"a polyline",
       [](ExtentDC& dc) {
         dc.Polyline({{1, 2}, {-3, 9}, {4, 0}});
       },
       {-3, 0, 4, 9}},
      {"a polygon",
       [](ExtentDC& dc) {
         dc.Polygon({{102, 118}, {106, 116}, {102, 114}});
       },
       {102, 114, 106, 118}},
      {"a rectangle without its right and bottom edges",
       [](ExtentDC& dc) {
         dc.Rectangle({0, 0, 4, 4});
       },
       {0, 0, 3, 3}},
      {"a rectangle given upside down",
       [](ExtentDC& dc) {
         // The corners are put in order before the last column and row are taken off; otherwise
         // the result would not match that of the upright rectangle.
         dc.Rectangle({4, 4, 0, 0});
       },
       {0, 0, 3, 3}},
      {"a round rectangle",
       [](ExtentDC& dc) {
         dc.RoundRect({2, 2, 42, 34}, 2, 2);
       },
       {2, 2, 41, 33}},
      {"an ellipse",
       [](ExtentDC& dc) {
         dc.Ellipse({-5, -5, 6, 6});
       },
       {-5, -5, 5, 5}},
      {"a filled rectangle",
       [](ExtentDC& dc) {
         // The hollow brush makes no difference: the box counts, here the single pixel (1, 1).
         dc.FillRect({1, 1, 2, 2}, Brush::Hollow());
       },
       {1, 1, 1, 1}},
      {"a pixel",
       [](ExtentDC& dc) {
         dc.SetPixel({7, -7}, 0);
       },
       {7, -7, 7, -7}},
      {"a bitmap where it is stretched to",
       [](ExtentDC& dc) {
         dc.DrawBitmap({}, {10, 20, 30, 25}, {});
       },
       {10, 20, 29, 24}},
      // Circle of radius 5 round (0, 0): counter-clockwise as the screen shows it,
      // y growing downward.
      {"a quarter arc from the right to the top",
       [](ExtentDC& dc) {
         dc.Arc({-5, -5, 6, 6}, {5, 0}, {0, -5});
       },
       {0, -5, 5, 0}},
      {"the other three quarters",
       [](ExtentDC& dc) {
         // Going on counter-clockwise from the top, the arc passes the left and the bottom before
         // it reaches the right, so it touches all four extremes.
         dc.Arc({-5, -5, 6, 6}, {0, -5}, {5, 0});
       },
       {-5, -5, 5, 5}},
      {"an arc of the left side, as a coil draws it",
       [](ExtentDC& dc) {
         // The ends lie near (-8, -8) and (-8, 8), but the arc bulges to x = -11 between them. The
         // end points alone would miss that.
         dc.Arc({-11, -11, 12, 12}, {-8, -8}, {-8, 8});
       },
       {-11, -8, -8, 8}},
      {"an arc whose rays are one",
       [](ExtentDC& dc) {
         // Equal rays mean the whole ellipse, not an empty arc.
         dc.Arc({-5, -5, 6, 6}, {9, 0}, {9, 0});
       },
       {-5, -5, 5, 5}},
      {"an arc ending on a ray far off the ellipse",
       [](ExtentDC& dc) {
         // The points give directions only: (0, 50) meets the circle at (0, 5) and (50, 0) at (5,
         // 0).
         dc.Arc({-5, -5, 6, 6}, {0, 50}, {50, 0});
       },
       {0, 0, 5, 5}},
      {"a pie, its centre too",
       [](ExtentDC& dc) {
         dc.Pie({0, 0, 11, 11}, {10, 5}, {5, 0});
       },
       {5, 0, 10, 5}},
  };
  for (const Case& c : cases) {
    ExtentDC dc;
    c.draw(dc);
    // Must stop the test on failure, since the next line dereferences the optional.
    ASSERT_TRUE(dc.Extent()) << c.what;
    EXPECT_EQ(*dc.Extent(), c.extent) << c.what;
  }
}

TEST(ExtentDC, TextsTakeTheBoxTheyAreDrawnInAsRecordingDCMeasuresThem) {
  ExtentDC dc;
  dc.SelectFont(Font{"Verdana", 14});
  const Size measured = dc.MeasureString("T#1S");
  EXPECT_EQ(measured, NominalTextSize(Font{"Verdana", 14}, "T#1S"));
  EXPECT_EQ(dc.GetTextMetrics().height, 14);
  dc.TextOut(Point{10, 20}, "T#1S");
  EXPECT_EQ(*dc.Extent(), (Rect{10, 20, 10 + measured.cx - 1, 20 + measured.cy - 1}));

  // A line of text is aligned in its box: right and centred lines reach past a box
  // narrower than them on its left.
  const struct {
    TextAlign align;
    int32_t left;
  } aligned[] = {
      {TextAlign::kLeft, 0}, {TextAlign::kRight, 10 - measured.cx}, {TextAlign::kCenter, 5 - measured.cx / 2}};
  for (const auto& a : aligned) {
    ExtentDC line;
    line.SelectFont(Font{"Verdana", 14});
    line.DrawText("T#1S", Rect{0, 0, 10, 14}, a.align);
    EXPECT_EQ(line.Extent()->left, a.left) << static_cast<int>(a.align);
    EXPECT_EQ(line.Extent()->right, a.left + measured.cx - 1) << static_cast<int>(a.align);
  }
}

TEST(ExtentDC, TheExtentIsTheUnionOfEverythingDrawn) {
  ExtentDC dc;
  dc.MoveTo({0, 8});
  dc.LineTo({40, 8});
  dc.Rectangle({-2, -10, 41, 9});
  dc.Ellipse({38, 6, 43, 11});
  // The rectangle covers -2, -10 to 40, 8 and the ellipse 38, 6 to 42, 10. The left and top come
  // from the first, the right and bottom from the second.
  EXPECT_EQ(*dc.Extent(), (Rect{-2, -10, 42, 10}));
}

}  // namespace
}  // namespace platform
