/*
 * Checks how formatted text is placed, clipped and broken into lines, how '&' prefixes are shown,
 * and how edges are built from rings of lines. The functions draw on a RecordingDC and the tests
 * compare its call strings, so the order of the calls is checked along with their coordinates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DrawEdge.h"
#include "platform/DrawTextFormat.h"
#include "platform/RecordingDC.h"

namespace platform {
namespace {

// The recording context's default font is 16 high with characters 8 wide.
TEST(DrawFormattedText, FormatFlagsPlaceTheText) {
  // In a height of 40 a 16 high line is centred at (40 - 16) / 2 = 12 and bottom-aligned at 40 -
  // 16 = 24. DT_VCENTER without DT_SINGLELINE has no effect, so that text stays at 0.
  // DT_SINGLELINE drops the line breaks. With DT_WORDBREAK, "aaa bb cc" takes 9 * 8 = 72 of the
  // 100, and the long word no longer fits behind it.
  const Rect rect{0, 0, 100, 40};
  const struct {
    const char* text;
    uint32_t format;
    std::vector<std::string> calls;
  } cases[] = {
      {"abc",
       DT_SINGLELINE | DT_VCENTER | DT_CENTER,
       {"Clip(0,0,100,40)", "DrawText(0,12,100,40,center,\"abc\")", "NoClip"}},
      {"abc", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT | DT_NOCLIP, {"DrawText(0,24,100,40,right,\"abc\")"}},
      {"abc", DT_VCENTER, {"Clip(0,0,100,40)", "DrawText(0,0,100,40,left,\"abc\")", "NoClip"}},
      {"a\nbc", DT_NOCLIP, {"DrawText(0,0,100,40,left,\"a\")", "DrawText(0,16,100,40,left,\"bc\")"}},
      {"a\r\nb", DT_SINGLELINE | DT_NOCLIP, {"DrawText(0,0,100,40,left,\"ab\")"}},
      {"aa bb cc", DT_WORDBREAK | DT_NOCLIP | DT_CENTER, {"DrawText(0,0,100,40,center,\"aa bb cc\")"}},
      {"aaa bb cc dddddddddddd e",
       DT_WORDBREAK | DT_NOCLIP,
       {"DrawText(0,0,100,40,left,\"aaa bb cc\")", "DrawText(0,16,100,40,left,\"dddddddddddd\")",
        "DrawText(0,32,100,40,left,\"e\")"}},
      {"", DT_NOCLIP, {}},
  };
  for (const auto& c : cases) {
    RecordingDC dc;
    DrawFormattedText(dc, c.text, rect, c.format);
    EXPECT_EQ(dc.Calls(), c.calls) << c.text << " " << c.format;
  }
}

// One '&' is dropped, even at the end of the text, and "&&" shows a single '&'. DT_NOPREFIX leaves
// the text untouched.
TEST(DrawFormattedText, PrefixCharacters) {
  EXPECT_EQ(DisplayedText("&File", 0), "File");
  EXPECT_EQ(DisplayedText("a&&b", 0), "a&b");
  EXPECT_EQ(DisplayedText("end&", 0), "end");
  EXPECT_EQ(DisplayedText("a&&b&", DT_NOPREFIX), "a&&b&");
}

// The right and bottom of the rectangle are exclusive, so the sides run at 30 - 1 = 29 and 25 - 1
// = 24. The second line starts where the first one ends and finishes at x = 9, one left of the
// rectangle.
TEST(DrawEdgeRing, TopLeftAndBottomRightSides) {
  RecordingDC dc;
  DrawEdgeRing(dc, Rect{10, 20, 30, 25}, 0x111111, 0x222222);
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"Pen(solid,1,0x111111)", "Polyline(10,24 10,20 29,20)",
                                                  "Pen(solid,1,0x222222)", "Polyline(29,20 29,24 9,24)"}));
}

TEST(DrawEdge, RaisedAndSunkenRingsInTheSystemColoursAndThePenPutBack) {
  // The pens come in drawing order: outer top left, outer bottom right, inner top left, inner
  // bottom right, then the caller's own pen put back. Sunken uses the same four colours as raised
  // in another order.
  const struct {
    EdgeStyle style;
    std::vector<std::string> pens;
  } kCases[] = {
      {EdgeStyle::kRaised,
       {"Pen(solid,1,0xE3E3E3)", "Pen(solid,1,0x696969)", "Pen(solid,1,0xFFFFFF)", "Pen(solid,1,0xA0A0A0)",
        "Pen(dot,0,0x123456)"}},
      {EdgeStyle::kSunken,
       {"Pen(solid,1,0xA0A0A0)", "Pen(solid,1,0xFFFFFF)", "Pen(solid,1,0x696969)", "Pen(solid,1,0xE3E3E3)",
        "Pen(dot,0,0x123456)"}},
  };
  for (const auto& c : kCases) {
    RecordingDC dc;
    dc.SelectPen(Pen{PenStyle::kDot, 0, 0x123456});
    // Forgets the selection just made, so the dotted pen in the expected list can come from
    // DrawEdge alone.
    dc.Clear();
    DrawEdge(dc, Rect{0, 0, 10, 6}, c.style, DefaultSysColor);
    EXPECT_EQ(dc.CallsStartingWith("Pen("), c.pens);
    // The outer ring on the rectangle, the inner one a pixel inside.
    EXPECT_EQ(dc.CallsStartingWith("Polyline")[0], "Polyline(0,5 0,0 9,0)");
    // Each ring draws two polylines, so index 2 is the top left line of the inner ring.
    EXPECT_EQ(dc.CallsStartingWith("Polyline")[2], "Polyline(1,4 1,1 8,1)");
  }
}

}  // namespace
}  // namespace platform
