/*
 * Checks where TextBlockDrawer puts text, frames and the anchor marker by comparing the calls it
 * makes on a RecordingDC with literal strings. With the 16-high font "AB" is a 16 x 16 block, and
 * most tests anchor it at (100, 100), so the expected numbers can be worked out by hand. The last
 * test ties the drawer to SchemaText: the picks a label computes through its view must enclose the
 * same block that the drawer frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/RecordingDC.h"
#include "qzstudio/schemaeditor/SchemaText.h"
#include "qzstudio/schemaeditor/SchemaView.h"
#include "qzstudio/schemaeditor/renderer/TextBlockDrawer.h"

namespace {

using platform::Point;
using platform::RecordingDC;
using platform::Size;

// Characters 8 wide and lines 16 high in the recording context.
SchemaFontDescription Font16() {
  SchemaFontDescription font;
  font.height = 16;
  return font;
}

// Placement 7 puts the block's top-left corner on the anchor, so by default the text starts at the
// anchor itself. Frame and marker are off so that a test sees only the shapes it switches on.
SchemaTextBlockStyle Plain(int placement = 7) {
  SchemaTextBlockStyle style;
  style.placement = static_cast<uint8_t>(placement);
  style.frame = 0;
  style.anchorMarker = 0;
  style.horizontalAlign = 1;
  return style;
}

std::vector<std::string> Lines(const RecordingDC& dc, const char* prefix) { return dc.CallsStartingWith(prefix); }

// The codes run in rows of three: 1 to 3 put the block above the anchor, 4 to 6 centre it
// vertically, 7 to 9 put it below. Within a row it lies to the right, centred, then to the left.
// For code 5 the 16 x 16 block starts at 100 - 8 = 92 both ways. Codes outside 1 to 9, here 0 and
// 10, act like 7.
TEST(TextBlockDrawerTest, PlacementsPutTheAnchorOnTheBlock) {
  struct Case {
    int code;
    const char* drawn;
  };
  const Case cases[] = {{1, "DrawText(100,84,116,100,left,\"AB\")"},  {2, "DrawText(92,84,108,100,left,\"AB\")"},
                        {3, "DrawText(84,84,100,100,left,\"AB\")"},   {4, "DrawText(100,92,116,108,left,\"AB\")"},
                        {5, "DrawText(92,92,108,108,left,\"AB\")"},   {6, "DrawText(84,92,100,108,left,\"AB\")"},
                        {7, "DrawText(100,100,116,116,left,\"AB\")"}, {8, "DrawText(92,100,108,116,left,\"AB\")"},
                        {9, "DrawText(84,100,100,116,left,\"AB\")"},  {0, "DrawText(100,100,116,116,left,\"AB\")"},
                        {10, "DrawText(100,100,116,116,left,\"AB\")"}};
  for (const Case& c : cases) {
    RecordingDC dc;
    TextBlockDrawer drawer;
    drawer.DrawTextBlock(dc, 0, Point{100, 100}, "AB", TextBlockFont::Of(Font16()), Plain(c.code));
    EXPECT_EQ(Lines(dc, "DrawText"), std::vector<std::string>{c.drawn}) << c.code;
  }
}

// Only the line feed splits; carriage returns are dropped from the drawn text. The height is 16
// for each line counted, which for a line of nothing but carriage returns is more than the drawn
// lines take up.
TEST(TextBlockDrawerTest, LinesSplitAtLineFeeds) {
  struct Case {
    const char* text;
    int32_t height;
    std::vector<std::string> drawn;
  };
  const Case cases[] = {
      {"A\nB", 32, {"DrawText(100,100,108,116,left,\"A\")", "DrawText(100,116,108,132,left,\"B\")"}},
      {"A\r\nB", 32, {"DrawText(100,100,108,116,left,\"A\")", "DrawText(100,116,108,132,left,\"B\")"}},
      // A trailing line feed adds a blank line.
      {"A\n", 32, {"DrawText(100,100,108,116,left,\"A\")", "DrawText(100,116,108,132,left,\" \")"}},
      // An empty line is one blank and moves the next line down.
      {"A\n\nB",
       48,
       {"DrawText(100,100,108,116,left,\"A\")", "DrawText(100,116,108,132,left,\" \")",
        "DrawText(100,132,108,148,left,\"B\")"}},
      // A line of carriage returns counts but is neither drawn nor moves the next.
      {"A\n\r\r\nB", 48, {"DrawText(100,100,108,116,left,\"A\")", "DrawText(100,116,108,132,left,\"B\")"}},
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    RecordingDC dc;
    TextBlockDrawer drawer;
    // Starts at -1 so that the empty text's height of 0 proves the drawer wrote the size.
    Size size{-1, -1};
    drawer.DrawTextBlock(dc, 0, Point{100, 100}, c.text, TextBlockFont::Of(Font16()), Plain(), &size);
    EXPECT_EQ(size.cy, c.height) << c.text;
    EXPECT_EQ(Lines(dc, "DrawText"), c.drawn) << c.text;
  }
}

// Two lines of 600 characters: the width is that of the longest line, 600 * 8 = 4800, and the
// height 2 * 16 = 32. A line cut at some buffer length would fail both checks.
TEST(TextBlockDrawerTest, LongLinesAreMeasuredAndDrawnWhole) {
  const std::string line(600, 'x');
  RecordingDC dc;
  TextBlockDrawer drawer;
  Size size;
  drawer.DrawTextBlock(dc, 0, Point{0, 0}, (line + "\n" + line).c_str(), TextBlockFont::Of(Font16()), Plain(), &size);
  EXPECT_EQ(size, (Size{600 * 8, 32}));
  EXPECT_EQ(dc.DrawnTexts(), (std::vector<std::string>{line, line}));
}

// With the last argument true the size is read as a minimum as well as written back. The 100 x 50
// block at (100, 100) ends at (200, 150), and the frame lies 2 outside it on each side.
TEST(TextBlockDrawerTest, MinimumSizeFramesTheGivenSize) {
  RecordingDC dc;
  TextBlockDrawer drawer;
  SchemaTextBlockStyle style = Plain();
  style.frame = 1;
  style.fill = 0;
  Size size{100, 50};
  drawer.DrawTextBlock(dc, 0, Point{100, 100}, "AB", TextBlockFont::Of(Font16()), style, &size, true);
  EXPECT_EQ(Lines(dc, "Rectangle"), std::vector<std::string>{"Rectangle(98,98,202,152)"});
  EXPECT_EQ(size, (Size{100, 50}));
  // Smaller than the text in both directions, so the block grows to the text's own 16 x 16 and
  // that is what comes back.
  Size small{4, 4};
  drawer.DrawTextBlock(dc, 0, Point{100, 100}, "AB", TextBlockFont::Of(Font16()), style, &small, true);
  EXPECT_EQ(small, (Size{16, 16}));
}

// Either the style's frame or a flag is enough to draw one. The block ends at 116, so the plain
// frames, 2 outside, end at 118, while the round and selection frames, 4 outside, end at 120.
TEST(TextBlockDrawerTest, FramesFollowTheFlags) {
  struct Case {
    uint32_t flags;
    uint8_t frame;
    std::vector<std::string> shapes;
  };
  const Case cases[] = {
      {0, 0, {}},
      {0, 1, {"Rectangle(98,98,118,118)"}},
      {TextBlockDrawer::kDrawFrame, 0, {"Rectangle(98,98,118,118)"}},
      {TextBlockDrawer::kXorFrame, 0, {"Rectangle(98,98,118,118)"}},
      {TextBlockDrawer::kRoundFrame | TextBlockDrawer::kDrawFrame, 0, {"RoundRect(96,96,120,120,8,8)"}},
      {TextBlockDrawer::kSelectionFrame, 0, {"Rectangle(96,96,120,120)"}},
  };
  for (const Case& c : cases) {
    RecordingDC dc;
    TextBlockDrawer drawer;
    SchemaTextBlockStyle style = Plain();
    style.frame = c.frame;
    drawer.DrawTextBlock(dc, c.flags, Point{100, 100}, "AB", TextBlockFont::Of(Font16()), style);
    // The prefix "Rectangle" doesn't match "RoundRect" calls, so these are collected separately
    // and appended; a case that expected both would have to list the rectangles first.
    std::vector<std::string> shapes = Lines(dc, "Rectangle");
    for (const std::string& r : Lines(dc, "RoundRect")) shapes.push_back(r);
    EXPECT_EQ(shapes, c.shapes) << c.flags;
  }
  // A text without a line has no block to frame.
  RecordingDC dc;
  TextBlockDrawer drawer;
  drawer.DrawTextBlock(dc, TextBlockDrawer::kDrawFrame, Point{100, 100}, "\r", TextBlockFont::Of(Font16()), Plain());
  EXPECT_TRUE(Lines(dc, "Rectangle").empty());
}

// A frame-only call draws the frame but no text, and hands the pen, font, text colour and raster
// operation back as it found them. The pen and colour set first are unusual ones, so a drawer that
// reset to defaults instead of restoring would be noticed. The caller's size also stays at 7 x 7.
TEST(TextBlockDrawerTest, FrameOnlyLeavesTheContextAsItWas) {
  RecordingDC dc;
  dc.SelectPen(platform::Pen{platform::PenStyle::kSolid, 3, 0x123456});
  dc.SetTextColor(0x111111);
  const platform::DeviceState before = dc.State();
  TextBlockDrawer drawer;
  SchemaTextBlockStyle style = Plain();
  style.frame = 1;
  Size size{7, 7};
  drawer.DrawTextBlock(dc, TextBlockDrawer::kFrameOnly, Point{100, 100}, "AB", TextBlockFont::Of(Font16()), style,
                       &size);
  EXPECT_EQ(dc.State().pen, before.pen);
  EXPECT_EQ(dc.State().font, before.font);
  EXPECT_EQ(dc.State().textColor, before.textColor);
  EXPECT_EQ(dc.State().rasterOp, before.rasterOp);
  EXPECT_TRUE(dc.DrawnTexts().empty());
  EXPECT_EQ(Lines(dc, "Rectangle").size(), 1u);
  EXPECT_EQ(size, (Size{7, 7}));
}

// The marker is a square reaching 2 to each side of the anchor, from 98 to 102. Besides black and
// white, the no-fill flag suppresses it too.
TEST(TextBlockDrawerTest, TheAnchorMarkerNeverInBlackAndWhite) {
  for (const uint32_t flags : {0u, TextBlockDrawer::kBlackAndWhite, TextBlockDrawer::kNoFill}) {
    RecordingDC dc;
    TextBlockDrawer drawer;
    SchemaTextBlockStyle style = Plain();
    style.anchorMarker = 1;
    drawer.DrawTextBlock(dc, flags, Point{100, 100}, "AB", TextBlockFont::Of(Font16()), style);
    const std::vector<std::string> marker = Lines(dc, "Rectangle(98,98,102,102)");
    EXPECT_EQ(marker.size(), flags == 0 ? 1u : 0u) << flags;
  }
}

// A view that measures on a recording context, as the sheet view measures labels.
class MeasuringView : public SchemaView {
 public:
  void OnDocumentChanged() override {}
  void InvalidateDrawing() override {}
  void PrepareDC(platform::MappedDeviceContext&, bool) override {}
  // Gives each caller a new recording context, so labels are measured with the same character
  // sizes as the context they are later drawn on.
  std::unique_ptr<platform::MappedDeviceContext> CreateClientDC() override {
    return std::make_unique<platform::MappedDeviceContext>(std::make_unique<RecordingDC>());
  }
};

// Placing the picks needs the view for measuring and the final font and style, so those are set
// first. Pick 1 is then the block's top-left corner and pick 2 its bottom-right one.
TEST(TextBlockDrawerTest, ALabelIsDrawnWhereItsPicksAre) {
  MeasuringView view;
  for (int placement = 1; placement <= 9; ++placement) {
    SchemaText text;
    text.SetView(&view);
    text.SetText("Start\r\nmotor 12");
    text.SetPicksAt(Point{200, 120}, 3);
    text.style = Plain(placement);
    text.style.frame = 1;
    text.PlaceTextPicks(text.font, text.style);
    RecordingDC dc;
    TextBlockDrawer drawer;
    drawer.DrawTextBlock(dc, 0, Point{200, 120}, text.GetText(), TextBlockFont::Of(text.font), text.style);
    const SchemaPick& topLeft = *text.GetPick(1);
    const SchemaPick& bottomRight = *text.GetPick(2);
    // The frame lies 2 outside the block, so widening the picks by 2 must give exactly the
    // rectangle drawn. If measuring and drawing disagreed on line splitting or placement, this
    // would differ.
    const std::string frame = "Rectangle(" + std::to_string(topLeft.x - 2) + "," + std::to_string(topLeft.y - 2) + "," +
                              std::to_string(bottomRight.x + 2) + "," + std::to_string(bottomRight.y + 2) + ")";
    EXPECT_EQ(Lines(dc, "Rectangle"), std::vector<std::string>{frame}) << placement;
  }
}

}  // namespace
