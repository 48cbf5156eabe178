/*
 * Pins the renderer's colours, pens, coordinates and page frame without a window. Each test builds
 * its own SchemaEditorBackView, and most let it draw into a RecordingDC, which keeps the calls as
 * strings; the expectations compare those strings by prefix and in order. A change in the order of
 * drawing, in a pen's width or in how often a pen is selected therefore fails here even when the
 * picture looks the same.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RecordingDC.h"
#include "qzstudio/schemaeditor/renderer/SchemaEditorBackView.h"
#include "qzstudio/schemaeditor/renderer/tests/SheetFixture.h"

namespace {

using platform::Point;
using platform::RecordingDC;

// A new renderer must be usable before any setter is called, so its colours, mode, sheet size and
// editor limits are fixed here.
TEST(SchemaEditorBackViewTest, ColoursAfterConstruction) {
  SchemaEditorBackView renderer;
  const std::vector<std::pair<int, platform::Color>> expected = {
      {6, 0},         {9, 0xFFFF00},  {10, 0x0000FF}, {11, 0},        {12, 0x40FFFF},
      {13, 0},        {14, 0},        {15, 0xFFFFFF}, {16, 0},        {17, 0x00FF00},
      {18, 0x00FF00}, {19, 0x00FF00}, {20, 0},        {26, 0x800000}, {27, 0xFF205C}};
  for (const auto& [index, color] : expected) EXPECT_EQ(renderer.GetColor(index), color) << index;
  EXPECT_EQ(renderer.GetMode(), 'N');
  EXPECT_EQ(renderer.GetSheetSize(), (platform::Size{1000, 1000}));
  EXPECT_EQ(renderer.GetSchemaEditor().GetCapacity(), 20000);
  EXPECT_EQ(renderer.GetSchemaEditor().GetPickRadius(), 4);
}

// Black and white changes what GetColor answers, not what is stored: the colour set before the
// switch is back once it is turned off.
TEST(SchemaEditorBackViewTest, BlackAndWhiteReadsWhiteOrBlack) {
  SchemaEditorBackView renderer;
  renderer.SetColor(13, 0x123456);
  renderer.SetBlackAndWhite(true);
  for (int index = 0; index < 32; ++index) {
    const bool white = index == 13 || index == 14 || index == 15 || index == 26 || index == 27;
    EXPECT_EQ(renderer.GetColor(index), white ? 0xFFFFFFu : 0u) << index;
  }
  renderer.SetBlackAndWhite(false);
  EXPECT_EQ(renderer.GetColor(13), 0x123456u);
  // Indexes count by their low eight bits.
  renderer.SetColor(0x100 + 12, 0x010203);
  // 0x100 + 12 is 268, and its low eight bits are 12.
  EXPECT_EQ(renderer.GetColor(12), 0x010203u);
}

TEST(SchemaEditorBackViewTest, WithoutDrawingObjectsTheCurrentPenDraws) {
  SchemaEditorBackView renderer;
  renderer.FreeResources();
  RecordingDC dc;
  dc.SelectPen(platform::Pen{platform::PenStyle::kSolid, 3, 0x123456});
  // Forgets the pen selection just made, so that only the renderer's own calls are counted; the
  // pen itself stays selected.
  dc.Clear();
  renderer.DrawWire(SchemaEditorBackView::kComponentNormal, Point{0, 0}, Point{10, 10}, 1, 0, dc, 0);
  renderer.DrawPowerRails(dc);
  // No selection at all means that wire and rails were drawn with the caller's pen.
  EXPECT_TRUE(dc.CallsStartingWith("Pen(").empty());
  // Any SetColor makes the pens again, an index outside the table too.
  renderer.SetColor(20, 0x777777);
  EXPECT_TRUE(renderer.HasDrawingObjects());
  renderer.DrawWire(SchemaEditorBackView::kComponentNormal, Point{0, 0}, Point{10, 10}, 1, 0, dc, 0);
  renderer.DrawPowerRails(dc);
  // The calls come in pairs: the wire's pen and the caller's back, then the rails' pen, 4 wide,
  // and the caller's back.
  EXPECT_EQ(dc.CallsStartingWith("Pen("), (std::vector<std::string>{"Pen(solid,0,0xFFFF00)", "Pen(solid,3,0x123456)",
                                                                    "Pen(solid,4,0x000000)", "Pen(solid,3,0x123456)"}));
}

// Pens keep the colour they were made with, so switching to black and white takes effect on wires
// only after CreateDrawingObjects.
TEST(SchemaEditorBackViewTest, PensFollowBlackAndWhiteWhenMade) {
  SchemaEditorBackView renderer;
  renderer.SetBlackAndWhite(true);
  RecordingDC dc;
  renderer.DrawWire(SchemaEditorBackView::kComponentNormal, Point{0, 0}, Point{10, 10}, 1, 0, dc, 0);
  renderer.CreateDrawingObjects(true, false);
  renderer.DrawWire(SchemaEditorBackView::kComponentNormal, Point{0, 0}, Point{10, 10}, 1, 0, dc, 0);
  // The first and third entries are the wire's pen before and after the remake; the second and
  // fourth put the context's initial pen back.
  EXPECT_EQ(dc.CallsStartingWith("Pen(solid,0"),
            (std::vector<std::string>{"Pen(solid,0,0xFFFF00)", "Pen(solid,0,0x000000)", "Pen(solid,0,0x000000)",
                                      "Pen(solid,0,0x000000)"}));
}

TEST(SchemaEditorBackViewTest, DetachedCoordinatesAndRails) {
  SchemaEditorBackView renderer;
  renderer.GetRenderingView().SetDetached(1);
  Point p;
  const Point source{10, 20};
  const ShortPoint offset{1, 2};
  renderer.SheetToDrawing(p, &source, &offset);
  // Detached, the origin lies at 56: 10 + 1 + 56 = 67 and 20 + 2 + 56 = 78.
  EXPECT_EQ(p, (Point{67, 78}));
  EXPECT_EQ(renderer.SheetRectToDrawing(platform::Rect{0, 0, 10, 10}), (platform::Rect{56, 56, 66, 66}));
  renderer.SetSheetSize(800, 600);
  RecordingDC dc;
  renderer.DrawPowerRails(dc);
  // The rails on the usable sheet's edges: sheet x 0 and the width less twice the offset.
  EXPECT_EQ(dc.CallsStartingWith("MoveTo"), (std::vector<std::string>{"MoveTo(56,56)", "MoveTo(744,56)"}));
  // The right rail is at 800 - 56 = 744, and both end at 600 - 56 = 544.
  EXPECT_EQ(dc.CallsStartingWith("LineTo"), (std::vector<std::string>{"LineTo(56,544)", "LineTo(744,544)"}));
}

// Detaching overrides a view that is still set: the origin goes back to 56, the scale from 2 to 1,
// and every point counts as visible, even against an empty rectangle.
TEST(SchemaEditorBackViewTest, AttachedTheViewDecides) {
  rendertest::WindowlessView view(2.0f);
  view.Geometry().SetFrameGeometry(20, 100, 100);
  SchemaEditorBackView renderer;
  renderer.SetView(&view);
  const int32_t origin = view.Geometry().GetOriginOffset();
  EXPECT_EQ(renderer.ToDrawing(Point{0, 0}), (Point{origin, origin}));
  EXPECT_EQ(renderer.GetRenderingView().LogicalToDeviceSize(platform::Size{10, 10}), (platform::Size{20, 20}));
  renderer.GetRenderingView().SetDetached(1);
  EXPECT_EQ(renderer.ToDrawing(Point{0, 0}), (Point{56, 56}));
  EXPECT_EQ(renderer.GetRenderingView().LogicalToDeviceSize(platform::Size{10, 10}), (platform::Size{10, 10}));
  EXPECT_TRUE(renderer.GetRenderingView().IsPointVisible(platform::Rect{}, Point{5000, 5000}));
}

TEST(SchemaEditorBackViewTest, ZoneLettersAndInvertedFrame) {
  EXPECT_EQ(SchemaEditorBackView::GetZoneLetter(-1), "?");
  EXPECT_EQ(SchemaEditorBackView::GetZoneLetter(0), "A");
  EXPECT_EQ(SchemaEditorBackView::GetZoneLetter(25), "Z");
  EXPECT_EQ(SchemaEditorBackView::GetZoneLetter(26), "AA");
  // Letters repeat: 26 and 52 both give "AA", so a label does not identify a zone on a very wide
  // range.
  EXPECT_EQ(SchemaEditorBackView::GetZoneLetter(52), "AA");
  SchemaEditorBackView renderer;
  RecordingDC dc;
  renderer.InvertFrame(dc, platform::Rect{0, 0, 40, 20});
  // The side bands run from 4 to 16, between the top and bottom ones. An overlap at the corners
  // would be inverted twice and so vanish.
  EXPECT_EQ(dc.CallsStartingWith("Rectangle"),
            (std::vector<std::string>{"Rectangle(0,0,40,4)", "Rectangle(0,16,40,20)", "Rectangle(0,4,4,16)",
                                      "Rectangle(36,4,40,16)"}));
  EXPECT_EQ(dc.CallsStartingWith("Rop"), std::vector<std::string>{"Rop(xorpen)"});
  // The XOR operation must not stay in force for the caller's next drawing.
  EXPECT_EQ(dc.Calls().back(), "RestoreState");
}

TEST(SchemaEditorBackViewTest, PageFrameWhenPrinting) {
  SchemaEditorBackView renderer;
  renderer.SetSheetSize(300, 200);
  renderer.SetPrinting(true);
  renderer.SetMode('L');
  RecordingDC dc;
  renderer.DrawSheet(dc);
  // The frames lie 4 and 24 units inside the sheet: 300 - 4 = 296 and 200 - 4 = 196, then 276 and
  // 176.
  EXPECT_EQ(dc.CallsStartingWith("Rectangle"),
            (std::vector<std::string>{"Rectangle(4,4,296,196)", "Rectangle(24,24,276,176)"}));
  // Each zone label is drawn twice, the letters before the numbers.
  EXPECT_EQ(dc.DrawnTexts(), (std::vector<std::string>{"A", "A", "B", "B", "C", "C", "1", "1", "2", "2"}));
  EXPECT_TRUE(dc.CallsStartingWith("MoveTo").empty());  // no rails in a component edit sheet
}

}  // namespace
