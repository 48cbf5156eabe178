/*
 * Checks the font face substitution, line splitting, text measuring, state handling, masked bitmap
 * drawing and colour packing of the device context. The drawing tests run on a RecordingDC, which
 * keeps the selected objects in State() and writes drawing calls down as strings, so a test can
 * compare either the state or the exact sequence of calls. Clear() drops the calls recorded so
 * far, which lets a test look at what the next step alone records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/RecordingDC.h"

namespace platform {
namespace {

// The match ignores case, as "times new roman" and "FIXEDSYS" show. A face that is not known, the
// empty one included, falls back to DejaVu Sans.
TEST(SubstituteFontFace, StoredFacesDrawInDejaVu) {
  EXPECT_STREQ(SubstituteFontFace("Verdana"), "DejaVu Sans");
  EXPECT_STREQ(SubstituteFontFace("Arial"), "DejaVu Sans");
  EXPECT_STREQ(SubstituteFontFace("MS Sans Serif"), "DejaVu Sans");
  EXPECT_STREQ(SubstituteFontFace("Times New Roman"), "DejaVu Serif");
  EXPECT_STREQ(SubstituteFontFace("times new roman"), "DejaVu Serif");
  EXPECT_STREQ(SubstituteFontFace("Courier New"), "DejaVu Sans Mono");
  EXPECT_STREQ(SubstituteFontFace("Courier"), "DejaVu Sans Mono");
  EXPECT_STREQ(SubstituteFontFace("Terminal"), "DejaVu Sans Mono");
  EXPECT_STREQ(SubstituteFontFace("FIXEDSYS"), "DejaVu Sans Mono");
  EXPECT_STREQ(SubstituteFontFace("Unknown Face"), "DejaVu Sans");
  EXPECT_STREQ(SubstituteFontFace(""), "DejaVu Sans");
}

TEST(SplitTextLines, SeparatorsAndTrailingSeparator) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // A "\r\n" pair is one separator, and so is a lone '\r' or '\n'. A separator ends a line instead
  // of starting one, so "A\n" is one line and "\n" is one empty line. "\n\r" is not a pair: it
  // holds two separators and gives two empty lines.
  const Case cases[] = {
      {"", {}},
      {"A", {"A"}},
      {"A\r\nBC", {"A", "BC"}},
      {"A\r\n\r\nBC", {"A", "", "BC"}},
      {"A\rB\nC", {"A", "B", "C"}},
      {"A\n", {"A"}},
      {"A\r\n", {"A"}},
      {"\n", {""}},
      {"\n\r", {"", ""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    for (std::string_view line : SplitTextLines(c.text)) lines.emplace_back(line);
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}

TEST(DeviceContext, MeasureTextBlockTakesTheWidestLine) {
  RecordingDC dc;
  dc.SelectFont(Font{"Arial", 10});
  EXPECT_EQ(dc.MeasureTextBlock(""), (Size{0, 0}));
  EXPECT_EQ(dc.MeasureTextBlock("AB"), (Size{10, 10}));
  EXPECT_EQ(dc.MeasureTextBlock("A\r\nABC\nAB\n"), (Size{15, 30}));
}

// Each setter returns the value it replaces, which is what lets a caller put it back later. The
// first answers also pin the defaults: Brush{}, text colour 0, an opaque background and kCopyPen.
TEST(DeviceContext, SelectionsAnswerThePreviousObject) {
  RecordingDC dc;
  const Pen red{PenStyle::kSolid, 0, 0x0000FF};
  const Pen dotted{PenStyle::kDot, 0, 0xFF0000};
  dc.SelectPen(red);
  EXPECT_EQ(dc.SelectPen(dotted), red);
  EXPECT_EQ(dc.State().pen, dotted);
  EXPECT_EQ(dc.SelectBrush(Brush::Hollow()), Brush{});
  EXPECT_EQ(dc.SetTextColor(0x123456), 0u);
  EXPECT_EQ(dc.SetTextColor(0), 0x123456u);
  EXPECT_EQ(dc.SetBackgroundMode(BackgroundMode::kTransparent), BackgroundMode::kOpaque);
  EXPECT_EQ(dc.SetRasterOp(RasterOp::kNotXorPen), RasterOp::kCopyPen);
}

TEST(DeviceContext, ScopedObjectsPutThePreviousOnesBack) {
  RecordingDC dc;
  const Pen before{PenStyle::kSolid, 0, 0x000001};
  const Font font{"Verdana", 8};
  dc.SelectPen(before);
  {
    ScopedPen pen(dc, Pen{PenStyle::kDot, 0, 0x0000FF});
    ScopedBrush brush(dc, Brush::Solid(0x00FF00));
    ScopedFont scopedFont(dc, font);
    EXPECT_EQ(dc.State().font, font);
  }
  // The inner block has ended, so the destructors have run. The pen must be the one chosen before
  // the block.
  EXPECT_EQ(dc.State().pen, before);
  EXPECT_EQ(dc.State().brush, Brush{});
  EXPECT_EQ(dc.State().font, Font{});
}

TEST(DeviceContext, RestoreStatePutsBackEverySettingAndTheClip) {
  RecordingDC dc;
  // Set before SaveState, so the clip belongs to the saved state. The other settings are still at
  // their defaults then, which is why the expected state below is a default DeviceState with just
  // the clip filled in.
  dc.SetClipRect(Rect{0, 0, 8, 8});
  EXPECT_EQ(dc.SaveState(), 1);
  dc.SelectPen(Pen{PenStyle::kDot, 2, 0x0000FF});
  dc.SelectBrush(Brush::Hollow());
  dc.SelectFont(Font{"Arial", 12});
  dc.SetTextColor(0x010203);
  dc.SetBackgroundColor(0);
  dc.SetBackgroundMode(BackgroundMode::kTransparent);
  dc.SetRasterOp(RasterOp::kNot);
  dc.ClearClip();
  dc.Clear();
  EXPECT_TRUE(dc.RestoreState());
  DeviceState expected;
  expected.clip = Rect{0, 0, 8, 8};
  EXPECT_EQ(dc.State().pen, expected.pen);
  EXPECT_EQ(dc.State().brush, expected.brush);
  EXPECT_EQ(dc.State().font, expected.font);
  EXPECT_EQ(dc.State().textColor, expected.textColor);
  EXPECT_EQ(dc.State().backgroundColor, expected.backgroundColor);
  EXPECT_EQ(dc.State().backgroundMode, expected.backgroundMode);
  EXPECT_EQ(dc.State().rasterOp, expected.rasterOp);
  EXPECT_EQ(dc.State().clip, expected.clip);
  // Restoring is recorded as one call, not as one selection per setting.
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"RestoreState"}));
  // The single saved state has been used up, so a second restore reports failure.
  EXPECT_FALSE(dc.RestoreState());
}

// The bitmap is drawn twice over the same place, first with "and", then with "or". The order
// matters: an "and" pass coming last would cut into the pixels the "or" pass had put down. The 2
// by 1 bitmap at (3, 4) ends at (5, 5), and the empty bitmap records nothing.
TEST(DrawTransparentBitmap, MasksTheKeyColourOutAndCopiesTheRest) {
  RecordingDC dc;
  constexpr Color kKey = 0xFF00FF;
  DrawTransparentBitmap(dc, Bitmap{2, 1, {kKey, 0x123456}}, 3, 4, kKey);
  DrawTransparentBitmap(dc, Bitmap{}, 0, 0, kKey);
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"Bitmap(2,1,3,4,5,5,and)", "Bitmap(2,1,3,4,5,5,or)"}));
}

TEST(Color, ChannelsOfTheStoredWord) {
  constexpr Color c = MakeColor(0x12, 0x34, 0x56);
  // Red sits in the lowest byte and blue in the third: 0x12 + (0x34 << 8) + (0x56 << 16) =
  // 0x563412. The static_assert also needs MakeColor to work at compile time.
  static_assert(c == 0x563412);
  EXPECT_EQ(RedOf(c), 0x12);
  EXPECT_EQ(GreenOf(c), 0x34);
  EXPECT_EQ(BlueOf(c), 0x56);
}

}  // namespace
}  // namespace platform
