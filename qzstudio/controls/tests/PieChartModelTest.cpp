/*
 * Checks PieChartModel by the drawing calls it makes on a RecordingDC, compared as text. Pieces
 * are added with a size in degrees, Layout works out the title height and the pie's rectangle, and
 * Paint then draws sectors, percentages and legend from them. Angles run clockwise from twelve
 * o'clock, and each slice starts where the one before it ended. Layout has to run before points
 * are asked for or the chart is painted, which the Paint helpers here take care of.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RecordingDC.h"
#include "qzstudio/controls/PieChartModel.h"

namespace {

using platform::Point;
using platform::RecordingDC;
using platform::Rect;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr Rect kClient{0, 0, 200, 200};

// The size is an angle in degrees, so 90 is a quarter and not 90 percent. An empty legend leaves
// the piece out of the legend.
struct Piece {
  platform::Color color;
  int32_t size;
  const char* legend;
};

// A chart on a 200 x 200 client area (the pie fills it: centre 100, 100, radius 100),
// painted on a recording context (Arial 13 labels: characters 6 wide, 13 high).
RecordingDC Paint(const std::vector<Piece>& pieces, PieChartModel& model) {
  // The pieces are added to whatever the model already holds, so a title or start angle set by the
  // test before this call takes part in the picture.
  for (const Piece& p : pieces) EXPECT_EQ(model.AddPiece(p.color, 0xFFFFFF, p.size, p.legend), 1);
  RecordingDC dc;
  model.Layout(dc, kClient);
  // Drops what Layout recorded, so that the tests compare the calls of Paint alone.
  dc.Clear();
  model.Paint(dc, kClient, platform::DefaultSysColor);
  return dc;
}

RecordingDC Paint(const std::vector<Piece>& pieces) {
  PieChartModel model;
  return Paint(pieces, model);
}

// Coordinates are cut and not rounded: 45 degrees gives (170.7, 29.3) and so (170, 29). The 99 at
// 90 degrees fits the same cut, as the cosine of a right angle in doubles is a hair above zero.
// Angles outside 0 to 360 wrap around, so 450 equals 90.
TEST(PieChartModel, PointsGoClockwiseFromTwelveOClock) {
  PieChartModel model;
  RecordingDC dc;
  model.Layout(dc, kClient);
  const struct {
    int32_t angle;
    double ratio;
    Point point;
  } kCases[] = {
      {0, 1.0, {100, 0}},   {90, 1.0, {200, 99}},  {180, 1.0, {100, 200}}, {270, 1.0, {0, 100}}, {360, 1.0, {100, 0}},
      {-90, 1.0, {0, 100}}, {450, 1.0, {200, 99}}, {45, 1.0, {170, 29}},   {45, 0.6, {142, 57}}, {180, 0.6, {100, 160}},
  };
  for (const auto& c : kCases) EXPECT_EQ(model.PointFor(c.angle, c.ratio), c.point) << c.angle;
}

TEST(PieChartModel, QuarterQuarterHalfFromTwelve) {
  const RecordingDC dc = Paint({{0x0000FF, 90, ""}, {0x00FF00, 90, ""}, {0xFF0000, 180, ""}});
  // Each sector from its end counter-clockwise back to its start.
  EXPECT_THAT(dc.CallsStartingWith("Pie"),
              ElementsAre("Pie(0,0,200,200,200,99,100,0)", "Pie(0,0,200,200,100,200,200,99)",
                          "Pie(0,0,200,200,100,0,100,200)"));
  // A label is centred on the slice's middle angle at 0.6 of the radius. For the first slice that
  // is 45 degrees, point (142, 57). "25%" is 18 by 13, so the text starts at 142 - 9 = 133 and 57
  // - 6 = 51.
  EXPECT_THAT(dc.CallsStartingWith("TextOut"),
              ElementsAre("TextOut(133,51,\"25%\")", "TextOut(133,136,\"25%\")", "TextOut(31,94,\"50%\")"));
  EXPECT_THAT(dc.CallsStartingWith("Ellipse"), ElementsAre("Ellipse(0,0,200,200)", "Ellipse(0,0,200,200)"));
  // For each slice a line runs to the centre and on to the slice's end point, so neighbours draw
  // their shared radius twice.
  EXPECT_THAT(dc.CallsStartingWith("LineTo"), ElementsAre("LineTo(100,100)", "LineTo(200,99)", "LineTo(100,100)",
                                                          "LineTo(100,200)", "LineTo(100,100)", "LineTo(100,0)"));
}

// The limit is strict: 25 degrees shows nothing, while 26 shows 26 * 100 / 360 = 7.2, cut to 7%.
TEST(PieChartModel, OnlySlicesOfMoreThan25DegreesShowTheirPercentage) {
  const struct {
    int32_t size;
    std::vector<std::string> labels;
  } kCases[] = {{20, {}}, {25, {}}, {26, {"7%"}}, {180, {"50%"}}};
  for (const auto& c : kCases) {
    std::vector<std::string> labels;
    for (const std::string& call : Paint({{0x0000FF, c.size, ""}}).CallsStartingWith("TextOut")) {
      // Keeps what stands between the first and the last quote of the recorded call, which is the
      // label itself.
      labels.push_back(call.substr(call.find('"') + 1, call.rfind('"') - call.find('"') - 1));
    }
    EXPECT_EQ(labels, c.labels) << c.size;
  }
}

// Start and end of a full turn are the same point, (100, 0), so there is no sector to describe and
// no Pie call is made. The label sits at the middle angle, 180 degrees: (100, 160) less half of 24
// by 13 gives (88, 154).
TEST(PieChartModel, AWholeCircleLeavesTheDiscAndDrawsOneRadius) {
  const RecordingDC dc = Paint({{0x0000FF, 360, ""}});
  EXPECT_THAT(dc.CallsStartingWith("Pie"), IsEmpty());
  EXPECT_THAT(dc.CallsStartingWith("MoveTo"), ElementsAre("MoveTo(100,0)"));
  EXPECT_THAT(dc.CallsStartingWith("LineTo"), ElementsAre("LineTo(100,100)", "LineTo(100,0)"));
  EXPECT_THAT(dc.CallsStartingWith("TextOut"), ElementsAre("TextOut(88,154,\"100%\")"));  // below the centre
  EXPECT_THAT(dc.Calls(), Not(Contains("Brush(solid,0x0000FF)")));
}

// Sizes are neither scaled nor cut to fit 360. The second slice runs from 270 to 450 degrees,
// which is 90 again, and covers the first quarter of the earlier one.
TEST(PieChartModel, SlicesBeyondAFullTurnOverlap) {
  const RecordingDC dc = Paint({{0x0000FF, 270, ""}, {0x00FF00, 180, ""}});
  EXPECT_THAT(dc.CallsStartingWith("Pie"),
              ElementsAre("Pie(0,0,200,200,0,100,100,0)", "Pie(0,0,200,200,200,99,0,100)"));
}

TEST(PieChartModel, LegendLinesStackAtTheTopRight) {
  // The piece without a legend takes no row, so "Data" follows directly at 13. The colour square
  // is 13 wide at the right edge, and the text ends 3 pixels before it, at 184.
  const RecordingDC dc = Paint({{0x0000FF, 10, "Code"}, {0x00FF00, 10, ""}, {0xFF0000, 10, "Data"}});
  EXPECT_THAT(dc.CallsStartingWith("DrawText"),
              ElementsAre("DrawText(0,0,184,13,right,\"Code\")", "DrawText(0,13,184,26,right,\"Data\")"));
  // Squares of the text's height in the slice's colour, with a sunken edge.
  EXPECT_THAT(dc.Calls(), Contains("FillRect(187,0,200,13,Brush(solid,0x0000FF))"));
  EXPECT_THAT(dc.Calls(), Contains("Polyline(187,12 187,0 199,0)"));
  EXPECT_THAT(dc.Calls(), Contains("FillRect(187,13,200,26,Brush(solid,0xFF0000))"));
  EXPECT_THAT(dc.Calls(), Not(Contains("FillRect(187,26,200,39,Brush(solid,0x00FF00))")));
}

TEST(PieChartModel, TitleMovesThePieDown) {
  PieChartModel model;
  model.SetTitle("Memory");
  const RecordingDC dc = Paint({}, model);
  EXPECT_EQ(model.TitleHeight(), 15);
  // The pie starts at twice the title height, 30, and is the largest square that fits below,
  // centred across: 200 - 30 = 170 wide, from (200 - 170) / 2 = 15. At 300 x 100 the side is 70
  // and the left edge 115.
  EXPECT_EQ(model.PieRect(), (Rect{15, 30, 185, 200}));
  EXPECT_THAT(dc.CallsStartingWith("TextOut"), ElementsAre("TextOut(1,1,\"Memory\")"));

  RecordingDC wide;
  model.Layout(wide, Rect{0, 0, 300, 100});
  EXPECT_EQ(model.PieRect(), (Rect{115, 30, 185, 100}));
  // A failed layout also discards the earlier one, so HasLayout turns false.
  model.Layout(wide, Rect{0, 0, 300, 20});  // no room left under the title
  EXPECT_FALSE(model.HasLayout());
}

// Just the horizontal distance from the start of the drag counts: 40 - 10 = 30, whatever y does on
// the way. DragTo has no effect before BeginDrag or after EndDrag, and EndDrag reports whether a
// drag was running.
TEST(PieChartModel, DraggingTurnsThePie) {
  PieChartModel model;
  EXPECT_FALSE(model.DragTo(Point{50, 0}));
  model.BeginDrag(Point{10, 10});
  EXPECT_TRUE(model.DragTo(Point{25, 90}));
  EXPECT_TRUE(model.DragTo(Point{40, 0}));
  EXPECT_EQ(model.StartAngle(), 30);  // 30 pixels to the right: 30 degrees clockwise
  EXPECT_TRUE(model.EndDrag());
  EXPECT_FALSE(model.EndDrag());
  EXPECT_FALSE(model.DragTo(Point{80, 0}));
  const RecordingDC dc = Paint({{0x0000FF, 90, ""}}, model);
  // The start angle shifts the slice to 30 to 120 degrees, so the call names the point at 120,
  // (186, 149), and then the one at 30, (149, 13).
  EXPECT_THAT(dc.CallsStartingWith("Pie"), ElementsAre("Pie(0,0,200,200,186,149,149,13)"));
}

TEST(PieChartModel, RemovingAllPiecesEmptiesTheChart) {
  PieChartModel model;
  Paint({{0x0000FF, 90, "a"}, {0x00FF00, 90, "b"}}, model);
  model.RemoveAllPieces();
  EXPECT_THAT(model.Slices(), IsEmpty());
  RecordingDC dc;
  // No new Layout is needed after the removal: the one made by the Paint helper above is still in
  // place.
  model.Paint(dc, kClient, platform::DefaultSysColor);
  EXPECT_THAT(dc.CallsStartingWith("Pie"), IsEmpty());
  EXPECT_THAT(dc.CallsStartingWith("DrawText"), IsEmpty());
}

}  // namespace
