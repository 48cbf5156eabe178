/*
 * Checks the drawing context that draws nothing and writes each call as a line of text, which
 * other tests compare. Selections and drawing go into one log in call order, while measuring
 * computes sizes from the font height and leaves the log alone. The Describe functions give the
 * text form of pens, brushes and fonts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/RecordingDC.h"

namespace platform {
namespace {

using Calls = std::vector<std::string>;

TEST(RecordingDC, LogsEveryDrawingCallWithItsCoordinates) {
  RecordingDC dc;
  dc.SelectPen(Pen{PenStyle::kDot, 0, 0x008080});
  dc.SelectBrush(Brush::Solid(0xE0F0F0));
  dc.SetRasterOp(RasterOp::kNotXorPen);
  dc.MoveTo(Point{100, 116});
  dc.LineTo(Point{108, -116});
  dc.Polyline({{1, 2}, {3, 4}});
  dc.Rectangle(Rect{1, 2, 3, 4});
  dc.RoundRect(Rect{102, 102, 142, 134}, 2, 2);
  dc.Ellipse(Rect{0, 0, 10, 20});
  dc.Polygon({{102, 118}, {106, 116}, {102, 114}});
  // The brush passed here is written inside the FillRect entry; no separate Brush entry appears
  // for it.
  dc.FillRect(Rect{0, 0, 2, 2}, Brush::Hollow());
  dc.Arc(Rect{-5, -5, 5, 5}, Point{5, 0}, Point{0, -5});
  dc.Pie(Rect{-5, -5, 5, 5}, Point{0, -5}, Point{5, 0});
  dc.SetClipRect(Rect{0, 0, 50, 50});
  dc.ClearClip();
  dc.DrawBitmap(Bitmap{1, 1, {0}}, Rect{0, 0, 4, 4}, BlitOp::kSourceXor);
  const Calls expected = {
      "Pen(dot,0,0x008080)",
      "Brush(solid,0xE0F0F0)",
      "Rop(notxorpen)",
      "MoveTo(100,116)",
      "LineTo(108,-116)",
      "Polyline(1,2 3,4)",
      "Rectangle(1,2,3,4)",
      "RoundRect(102,102,142,134,2,2)",
      "Ellipse(0,0,10,20)",
      "Polygon(102,118 106,116 102,114)",
      "FillRect(0,0,2,2,Brush(hollow))",
      "Arc(-5,-5,5,5,5,0,0,-5)",
      "Pie(-5,-5,5,5,0,-5,5,0)",
      "Clip(0,0,50,50)",
      "NoClip",
      "Bitmap(1,1,0,0,4,4,xor)",
  };
  EXPECT_EQ(dc.Calls(), expected);
  // LineTo set this position; the Polyline and the shapes after it left it alone.
  EXPECT_EQ(dc.CurrentPosition(), (Point{108, -116}));
}

TEST(RecordingDC, LogsTextAndItsState) {
  RecordingDC dc;
  dc.SelectFont(Font{"Verdana", 8, Font::kBold, true, true, true});
  dc.SetTextColor(0x0000FF);
  dc.SetBackgroundColor(0xFFFFFF);
  dc.SetBackgroundMode(BackgroundMode::kTransparent);
  dc.TextOut(Point{3, 4}, "IN1");
  dc.DrawText("Q", Rect{80, 100, 120, 110}, TextAlign::kRight);
  dc.DrawText("Q", Rect{80, 100, 120, 110}, TextAlign::kCenter);
  const Calls expected = {
      "Font(Verdana,8,700,italic,underline,strikeout)",
      "TextColor(0x0000FF)",
      "BkColor(0xFFFFFF)",
      "BkMode(transparent)",
      "TextOut(3,4,\"IN1\")",
      "DrawText(80,100,120,110,right,\"Q\")",
      "DrawText(80,100,120,110,center,\"Q\")",
  };
  EXPECT_EQ(dc.Calls(), expected);
  EXPECT_EQ(dc.CallsStartingWith("DrawText").size(), 2u);
  // Texts from TextOut and DrawText come back together in drawing order, without coordinates or
  // quotes.
  EXPECT_EQ(dc.DrawnTexts(), (Calls{"IN1", "Q", "Q"}));
  dc.Clear();
  EXPECT_TRUE(dc.Calls().empty());
  EXPECT_TRUE(dc.DrawnTexts().empty());
}

TEST(RecordingDC, MeasuringIsDeterministicAndNotLogged) {
  RecordingDC dc;
  struct Case {
    Font font;
    const char* text;
    Size size;
  };
  // A character is half the height wide, at least 1, and one wider in bold: six characters at
  // height 8 give 6 * 4 = 24, or 6 * 5 = 30 in bold. The sign of the height is dropped, 0 counts
  // as 16, and the height is held at 4096, which also covers INT32_MIN, whose positive value does
  // not fit in 32 bits.
  const Case cases[] = {
      {Font{"Verdana", 8}, "Tarvex", {24, 8}},
      {Font{"Verdana", -8}, "Tarvex", {24, 8}},
      {Font{"Verdana", 8, Font::kBold}, "Tarvex", {30, 8}},
      {Font{"Arial", 1}, "ab", {2, 1}},
      {Font{"Arial", 0}, "ab", {16, 16}},
      {Font{"Arial", 12}, "", {0, 12}},
      {Font{"Arial", INT32_MIN}, "a", {2048, 4096}},  // damaged heights are held
      {Font{"Arial", INT32_MAX}, "a", {2048, 4096}},
  };
  for (const Case& c : cases) {
    dc.SelectFont(c.font);
    EXPECT_EQ(dc.MeasureString(c.text), c.size) << DescribeFont(c.font) << c.text;
  }
  dc.SelectFont(Font{"Arial", 12});
  // Drops the Font entry just logged, so that the empty log at the end shows that measuring adds
  // nothing.
  dc.Clear();
  const TextMetrics metrics = dc.GetTextMetrics();
  EXPECT_EQ(metrics.height, 12);
  EXPECT_EQ(metrics.ascent, 9);
  // Ascent and descent add up to the height: 9 + 3 = 12.
  EXPECT_EQ(metrics.descent, 3);
  EXPECT_EQ(metrics.averageCharWidth, 6);
  EXPECT_TRUE(dc.Calls().empty());
}

TEST(RecordingDC, DescribesPatternAndNullObjects) {
  EXPECT_EQ(DescribePen(Pen{PenStyle::kNull, 3, 0}), "Pen(null,3,0x000000)");
  // The text form of a pattern brush gives its colour but not its rows, so two patterns of one
  // colour look the same in a log.
  EXPECT_EQ(DescribeBrush(Brush::Pattern(0x5C5C5C, {0xCCCC, 0xCCCC, 0x3333, 0x3333})), "Brush(pattern,0x5C5C5C)");
}

}  // namespace
}  // namespace platform
