/*
 * Checks the arithmetic that turns logical coordinates into device pixels and back, and the
 * drawing context that applies it in front of another device. The first two tests call the
 * conversion functions on a Mapping alone: points go through both origins, sizes are scaled
 * without them. The others put a MappedDeviceContext over a RecordingDC, so drawing goes in with
 * logical numbers and what reaches the device is read from its call log or its state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/MappedDeviceContext.h"
#include "platform/Mapping.h"
#include "platform/RecordingDC.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

// Window origin (56, 56) and half size: 2 logical units a pixel.
constexpr Mapping kHalf{{56, 56}, {4000, 20000}, {0, 0}, {2000, 10000}};

TEST(Mapping, PointsRoundHalfAwayFromZeroBothWays) {
  struct Case {
    const char* what;
    Mapping mapping;
    Point logical;
    Point device;
  };
  // The window origin is subtracted, the rest scaled by viewport extent over window extent, and
  // the viewport origin added. Under kHalf, 100 gives (100 - 56) * 2000 / 4000 = 22; at zoom 2.5,
  // 3 gives 7.5 and rounds to 8, while -3 gives -8.
  const Case cases[] = {
      {"identity", Mapping{}, {5, -7}, {5, -7}},
      {"half, exact", kHalf, {100, 156}, {22, 50}},
      {"half, half a pixel rounds away from zero", kHalf, {57, 55}, {1, -1}},
      {"half, below half a pixel", kHalf, {56, 56}, {0, 0}},
      {"zoom 2.5", Mapping{{0, 0}, {2, 2}, {0, 0}, {5, 5}}, {3, -3}, {8, -8}},
      {"viewport origin", Mapping{{10, 0}, {1, 1}, {100, 200}, {1, 1}}, {12, 3}, {102, 203}},
      {"mirrored axis", Mapping{{0, 0}, {10, 10}, {0, 0}, {-10, 10}}, {3, 3}, {-3, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LogicalToDevice(c.mapping, c.logical), c.device) << c.what;
  }
  // The way back: at a zoom of 1 or more each device pixel names its own point.
  const Mapping zoomed{{-40, 60}, {1000, 1000}, {0, 0}, {2300, 2300}};
  // Rounding to a pixel is off by at most 0.5, about 0.22 logical units at zoom 2.3, so rounding
  // back finds the start again. In y the points lie on both sides of the window origin.
  for (int32_t x = -40; x < 60; ++x) {
    const Point p{x, 100 - x};
    EXPECT_EQ(DeviceToLogical(zoomed, LogicalToDevice(zoomed, p)), p) << x;
  }
  EXPECT_EQ(DeviceToLogical(kHalf, Point{22, 50}), (Point{100, 156}));
}

TEST(Mapping, LengthsIgnoreTheOriginsAndAZeroExtentMapsToTheOrigin) {
  EXPECT_EQ(LogicalToDevice(kHalf, Size{8, -3}), (Size{4, -2}));
  // The trip back loses a unit below zoom 1: -3 became -1.5, rounded to -2, and returns as -4.
  EXPECT_EQ(DeviceToLogical(kHalf, Size{4, -2}), (Size{8, -4}));
  const Mapping flat{{0, 0}, {1, 1}, {7, 9}, {0, 0}};
  EXPECT_EQ(DeviceToLogical(flat, Point{30, 30}), (Point{0, 0}));
  EXPECT_EQ(ScaleRounded(-5, 1, 2), -3);
  EXPECT_EQ(ScaleRounded(5, -1, 2), -3);
  EXPECT_EQ(ScaleRounded(4, 1, 0), 0);
}

TEST(MappedDeviceContext, DrawsInDevicePixels) {
  RecordingDC device;
  MappedDeviceContext dc(device);
  dc.SetMapping(Mapping{{0, 0}, {1, 1}, {0, 0}, {2, 2}});
  // Emptied after SetMapping, so that the log compared below starts with MoveTo.
  device.Clear();
  dc.MoveTo(Point{1, 2});
  dc.LineTo(Point{3, 4});
  // Corners given in reverse reach the device sorted: 10,10,5,5 doubles to 20,20,10,10 and is
  // logged as 10,10,20,20.
  dc.Rectangle(Rect{10, 10, 5, 5});
  dc.RoundRect(Rect{0, 0, 4, 4}, 2, 3);
  dc.Polygon({{1, 1}, {2, 3}});
  dc.FillRect(Rect{1, 1, 2, 2}, Brush::Solid(0));
  dc.Arc(Rect{0, 0, 2, 2}, Point{2, 1}, Point{1, 0});
  dc.Pie(Rect{0, 0, 2, 2}, Point{1, 0}, Point{2, 1});
  dc.TextOut(Point{4, 5}, "A");
  dc.DrawText("B", Rect{1, 2, 3, 4}, TextAlign::kCenter);
  dc.DrawBitmap(Bitmap{1, 1, {0}}, Rect{1, 1, 2, 2}, BlitOp::kSourceCopy);
  dc.SetPixel(Point{-1, 7}, 0x123456);
  dc.SetClipRect(Rect{0, 0, 10, 10});
  EXPECT_THAT(device.Calls(),
              ElementsAre("MoveTo(2,4)", "LineTo(6,8)", "Rectangle(10,10,20,20)", "RoundRect(0,0,8,8,4,6)",
                          "Polygon(2,2 4,6)", "FillRect(2,2,4,4,Brush(solid,0x000000))", "Arc(0,0,4,4,4,2,2,0)",
                          "Pie(0,0,4,4,2,0,4,2)", "TextOut(8,10,\"A\")", "DrawText(2,4,6,8,center,\"B\")",
                          "Bitmap(1,1,2,2,4,4,copy)", "SetPixel(-2,14,0x123456)", "Clip(0,0,20,20)"));
  // The returned previous position is logical, (3,4) and not the device's (6,8), and the shapes
  // and texts drawn since LineTo have not moved it.
  EXPECT_EQ(dc.MoveTo(Point{0, 0}), (Point{3, 4}));
}

TEST(MappedDeviceContext, PensAndFontsScaleAndMeasuresComeBackLogical) {
  struct Case {
    const char* what;
    Mapping mapping;
    int32_t penWidth;
    int32_t fontHeight;
    std::string pen;
    std::string font;
  };
  // At zoom 0.05 a height of -14 gives -0.7, which rounds to -1 and not to 0, a height RecordingDC
  // measures as 16.
  const Case cases[] = {
      {"zoom 2", Mapping{{0, 0}, {1, 1}, {0, 0}, {2, 2}}, 3, 14, "Pen(solid,6,0x000000)", "Font(Arial,28,400)"},
      {"zoom 0.05: width 0 and a tiny font", Mapping{{0, 0}, {20, 20}, {0, 0}, {1, 1}}, 0, -14, "Pen(solid,0,0x000000)",
       "Font(Arial,-1,400)"},
      {"mirrored: lengths keep their sign", Mapping{{0, 0}, {1, 1}, {0, 0}, {-3, -3}}, 1, 10, "Pen(solid,3,0x000000)",
       "Font(Arial,30,400)"},
  };
  for (const Case& c : cases) {
    RecordingDC device;
    MappedDeviceContext dc(device);
    dc.SetMapping(c.mapping);
    dc.SelectPen(Pen{PenStyle::kSolid, c.penWidth, 0});
    dc.SelectFont(Font{"Arial", c.fontHeight});
    EXPECT_EQ(DescribePen(device.State().pen), c.pen) << c.what;
    EXPECT_EQ(DescribeFont(device.State().font), c.font) << c.what;
  }
  RecordingDC device;
  MappedDeviceContext dc(device);
  dc.SelectFont(Font{"Arial", 10});
  dc.SetMapping(Mapping{{0, 0}, {1, 1}, {0, 0}, {2, 2}});
  EXPECT_EQ(device.State().font.height, 20);  // a new mapping rescales what is selected
  // The device measures three characters of width 10 and height 20, so 30 by 20, and the zoom of 2
  // is divided out.
  EXPECT_EQ(dc.MeasureString("ABC"), (Size{15, 10}));
  EXPECT_EQ(dc.GetTextMetrics().height, 10);
}

TEST(MappedDeviceContext, SaveAndRestoreKeepTheMappingWithTheState) {
  RecordingDC device;
  MappedDeviceContext dc(device);
  const Mapping zoom2{{5, 5}, {1, 1}, {0, 0}, {2, 2}};
  dc.SetMapping(zoom2);
  dc.SelectPen(Pen{PenStyle::kDot, 1, 0x0000FF});
  EXPECT_EQ(dc.SaveState(), 1);
  dc.ResetMapping();
  dc.SetRasterOp(RasterOp::kXorPen);
  EXPECT_EQ(dc.SaveState(), 2);
  dc.SelectPen(Pen{});
  EXPECT_TRUE(dc.RestoreState(1));  // forgets the second one too
  EXPECT_EQ(dc.GetMapping(), zoom2);
  EXPECT_EQ(dc.State().rasterOp, RasterOp::kCopyPen);
  EXPECT_EQ(device.State().rasterOp, RasterOp::kCopyPen);
  EXPECT_EQ(device.State().pen, (Pen{PenStyle::kDot, 2, 0x0000FF}));
  EXPECT_FALSE(dc.RestoreState());
  EXPECT_FALSE(dc.RestoreState(3));
  dc.SaveState();
  dc.SetMapping(Mapping{});
  // A negative number counts back from the latest save, a positive one names the level SaveState
  // returned.
  EXPECT_TRUE(dc.RestoreState(-1));
  EXPECT_EQ(dc.GetMapping(), zoom2);
}

}  // namespace
}  // namespace platform
