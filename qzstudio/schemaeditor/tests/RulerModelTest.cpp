/*
 * Draws RulerModel on a RecordingDC and compares ticks, zone labels, fills and the marker with
 * positions worked out by hand. Zones are 100 units long, and a position on the ruler is the start
 * plus the units times the scale; scrolling shifts the start. The marker carries state from one
 * call to the next, since each SetMarker must first erase the triangle drawn before it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Format.h"
#include "platform/RecordingDC.h"
#include "qzstudio/schemaeditor/RulerModel.h"
#include "qzstudio/schemaeditor/ViewGeometry.h"

using platform::RecordingDC;
using platform::Rect;
using ::testing::ElementsAre;

namespace {

// A top ruler of a 4000-unit sheet.
struct TopRuler : RulerModel {
  explicit TopRuler(float scale) {
    SetKind(kTop);
    SetLength(4000);
    SetScale(scale);
  }
};

// Zone ticks start at 4 and lie 100 apart, and the closing tick is at 4 + 4000 - 8 = 3996. The 40
// zones run from A to Z and on from AA, which makes the fortieth AN.
TEST(RulerModel, TopRulerTicksAndLabelsAtScaleOne) {
  TopRuler ruler(1.0f);
  RecordingDC dc;
  ruler.Draw(dc, Rect{0, 0, 4100, 16});
  EXPECT_FALSE(ruler.IsDirty());
  std::vector<std::string> ticks;
  for (int32_t u = 0; u < 4000; u += 100) ticks.push_back(platform::Format("MoveTo(%ld,2)", 4 + u));
  ticks.push_back("MoveTo(3996,2)");  // the end of the drawing, 8 units before its length
  EXPECT_EQ(dc.CallsStartingWith("MoveTo"), ticks);
  std::vector<std::string> labels;
  for (int i = 0; i < 40; ++i) labels.push_back(ViewGeometry::GetZoneColumnLabel(i));
  EXPECT_EQ(dc.DrawnTexts(), labels);
  EXPECT_EQ(labels.back(), "AN");
  // Border, then the part after the drawing in the outside colour.
  EXPECT_THAT(dc.CallsStartingWith("Rectangle"), ElementsAre("Rectangle(1,1,4099,15)"));
  EXPECT_THAT(dc.CallsStartingWith("FillRect"), ElementsAre("FillRect(0,0,4100,16,Brush(solid,0xE0E0E0))",
                                                            "FillRect(3998,3,4097,13,Brush(solid,0xC0C0C0))"));
}

// At scale 0.1 a zone is exactly 100 * 0.1 = 10 pixels and still gets its label; at 0.09 it is 9
// pixels and gets none.
TEST(RulerModel, LabelsNeedTenPixelZones) {
  struct Case {
    float scale;
    std::size_t labels;
  };
  const Case cases[] = {{0.1f, 40}, {0.09f, 0}};
  for (const Case& c : cases) {
    TopRuler ruler(c.scale);
    RecordingDC dc;
    ruler.Draw(dc, Rect{0, 0, 400, 16});
    EXPECT_EQ(dc.DrawnTexts().size(), c.labels) << c.scale;
    EXPECT_FALSE(dc.CallsStartingWith("MoveTo").empty()) << c.scale;  // ticks all the same
  }
}

// At scale 0.5 a zone takes 50 pixels. The tenth starts at -498 + 9 * 50 = -48 and ends at 2, so
// it is the first one visible and is labelled 10.
TEST(RulerModel, ScrolledLeftRulerNumbersItsZones) {
  RulerModel ruler;
  ruler.SetKind(RulerModel::kLeft);
  ruler.SetLength(20000);
  ruler.SetScale(0.5f);
  ruler.SetScrollOffset(1000);  // start 2 - 500
  RecordingDC dc;
  ruler.Draw(dc, Rect{0, 0, 16, 300});
  EXPECT_EQ(ruler.Start(), -498);
  const std::vector<std::string>& labels = dc.DrawnTexts();
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front(), "10");  // the cell from -48 to 2 reaches into the ruler
  EXPECT_THAT(dc.CallsStartingWith("MoveTo(2,"), ::testing::Contains("MoveTo(2,2)"));
  EXPECT_EQ(dc.CallsStartingWith("FillRect").size(), 1u);  // the drawing fills the ruler
  // Scrolled before the drawing, the ruler shows the outside colour there.
  ruler.SetScrollOffset(-100);  // start 2 + 50
  dc.Clear();
  ruler.Draw(dc, Rect{0, 0, 16, 300});
  EXPECT_THAT(dc.CallsStartingWith("FillRect"),
              ElementsAre("FillRect(0,0,16,300,Brush(solid,0xE0E0E0))", "FillRect(3,3,13,51,Brush(solid,0xC0C0C0))"));
  EXPECT_EQ(dc.DrawnTexts().front(), "1");
}

// The top ruler has no scale and the corner has one, which shows that either condition alone
// leaves just the background fill.
TEST(RulerModel, BlankUntilItHasAScaleAndTheCornerIsBlank) {
  for (uint8_t kind : {RulerModel::kTop, RulerModel::kCorner}) {
    RulerModel ruler;
    ruler.SetKind(kind);
    if (kind == RulerModel::kCorner) ruler.SetScale(1.0f);
    RecordingDC dc;
    ruler.Draw(dc, Rect{0, 0, 16, 16});
    EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"FillRect(0,0,16,16,Brush(solid,0xE0E0E0))"}));
  }
}

// The not-xor raster operation restores the pixels when the same triangle is drawn twice, so a
// move first repeats the old polygon. Position 100 lies at 4 + 100 = 104, the tip of the triangle.
TEST(RulerModel, MarkerInvertsTheOldTriangleBackAndTheNewOne) {
  TopRuler ruler(1.0f);
  RecordingDC dc;
  ruler.SetMarker(dc, 100);
  EXPECT_THAT(dc.CallsStartingWith("Polygon"), ElementsAre("Polygon(101,8 107,8 104,14)"));
  EXPECT_THAT(dc.CallsStartingWith("Rop"), ElementsAre("Rop(notxorpen)"));
  dc.Clear();
  ruler.SetMarker(dc, 110);
  EXPECT_THAT(dc.CallsStartingWith("Polygon"),
              ElementsAre("Polygon(101,8 107,8 104,14)", "Polygon(111,8 117,8 114,14)"));
  // A scroll forgets the marker: the next one erases nothing.
  ruler.SetScrollOffset(50);
  dc.Clear();
  ruler.SetMarker(dc, 110);
  EXPECT_THAT(dc.CallsStartingWith("Polygon"), ElementsAre("Polygon(61,8 67,8 64,14)"));
  // Disabled, or -1: nothing drawn.
  ruler.EnableMarker(false);
  dc.Clear();
  ruler.SetMarker(dc, 120);
  EXPECT_TRUE(dc.Calls().empty());
  RulerModel left;
  left.SetKind(RulerModel::kLeft);
  left.SetScale(1.0f);
  // On the left ruler the triangle points right: its tip is at 4 + 10 = 14 down the ruler, with
  // the base 3 to either side.
  EXPECT_EQ(left.MarkerTriangle(10), (std::vector<platform::Point>{{8, 17}, {8, 11}, {14, 14}}));
}

}  // namespace
