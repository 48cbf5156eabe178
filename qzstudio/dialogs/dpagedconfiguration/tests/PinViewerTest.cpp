// The board pin viewer without a window: pads found on synthetic pictures, the
// colour distance, scroll ranges and origins, and where markers, frames and labels
// of the pins go with their colours.
#include <gtest/gtest.h>

#include "commons/xml/pinproperties.h"
#include "qzstudio/dialogs/dpagedconfiguration/BoardPixelMap.h"
#include "qzstudio/dialogs/dpagedconfiguration/PinViewerLayout.h"

namespace {

// The low byte is red, so this is red 20, green 110 and blue 40, far enough from the pad colour
// for a scan to stop on it.
constexpr uint32_t kBoardGreen = 0x00286E14;

// A picture of the board colour with pads painted in the given colour.
BoardPixelMap Picture(int32_t width, int32_t height, const std::vector<platform::Rect>& pads,
                      uint32_t padColour = kPadColour) {
  // Pixels are stored row by row; the cast comes first so that the product is computed as size_t.
  std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height, kBoardGreen);
  for (const platform::Rect& pad : pads) {
    // The right and bottom edges are exclusive: a pad from 10 to 17 paints seven columns.
    for (int32_t y = pad.top; y < pad.bottom; ++y) {
      for (int32_t x = pad.left; x < pad.right; ++x) pixels[static_cast<std::size_t>(y) * width + x] = padColour;
    }
  }
  BoardPixelMap map;
  // An ASSERT macro returns without a value and so cannot be used in a function that returns the
  // map; a failed load is reported and the test goes on.
  EXPECT_TRUE(map.Load(width, height, std::move(pixels)));
  return map;
}

TEST(BoardPixelMap, PixelsInsideAndOutside) {
  const BoardPixelMap map = Picture(4, 3, {{1, 1, 2, 2}});
  // The start value is neither the pad colour nor 0, so the next check passes only if Pixel really
  // writes the colour.
  uint32_t colour = 7;
  EXPECT_TRUE(map.Pixel(1, 1, &colour));
  EXPECT_EQ(colour, kPadColour);
  for (const platform::Point& p : {platform::Point{-1, 0}, platform::Point{4, 0}, platform::Point{0, 3}}) {
    EXPECT_FALSE(map.Pixel(p.x, p.y, &colour)) << p.x << "," << p.y;
    EXPECT_EQ(colour, 0u) << "outside reads 0";
  }
  BoardPixelMap wrong;
  // A 4 by 3 picture needs 12 pixels. With 11 the load is refused and the map stays unloaded.
  EXPECT_FALSE(wrong.Load(4, 3, std::vector<uint32_t>(11)));
  EXPECT_FALSE(wrong.IsLoaded());
}

// The centre is the middle between the scan ends, which lie equally far outside the pad on both
// sides. With ends 8 and 18 in x and 3 and 13 in y this gives (13, 8), whichever pad pixel the
// scan starts from.
TEST(BoardPixelMap, ASevenPixelPadGivesItsCentreFromAnyOfItsPixels) {
  const BoardPixelMap map = Picture(40, 30, {{10, 5, 17, 12}});  // x 10..16, y 5..11
  for (int32_t y = 5; y < 12; ++y) {
    for (int32_t x = 10; x < 17; ++x) {
      platform::Point centre;
      ASSERT_TRUE(map.FindPadCentre({x, y}, &centre)) << x << "," << y;
      EXPECT_EQ(centre, (platform::Point{13, 8})) << x << "," << y;
    }
  }
  platform::Point centre;
  EXPECT_FALSE(map.FindPadCentre({9, 5}, &centre)) << "next to the pad";
  EXPECT_FALSE(map.FindPadCentre({-1, 5}, &centre)) << "off the picture";
}

TEST(BoardPixelMap, ScansStopAfterTwentyPixelsAndAtTheEdge) {
  // 60 pixels wide: from x 30 the pad goes on beyond 19 pixels both ways; 6 high from
  // the top edge.
  const BoardPixelMap map = Picture(80, 30, {{0, 0, 60, 6}});
  platform::Point centre;
  platform::Rect ends;
  // Both horizontal scans give up after 20 steps, at 30 - 20 = 10 and 30 + 20 = 50. On a pad this
  // wide the centre therefore moves with the starting point.
  ASSERT_TRUE(map.FindPadCentre({30, 2}, &centre, &ends));
  EXPECT_EQ(ends.left, 10);
  EXPECT_EQ(ends.right, 50);
  EXPECT_EQ(centre.x, 30) << "the starting point on that axis";
  EXPECT_EQ(ends.top, -2) << "a step past the first pixel off the picture";
  EXPECT_EQ(ends.bottom, 7) << "a step past the first board pixel";
  // The middle of -2 and 7 is 2.5 and is cut to 2.
  EXPECT_EQ(centre.y, 2);
}

TEST(BoardPixelMap, DistanceThreeIsNoPad) {
  // The distance is Euclidean over the three channels: 16 + 9 + 144 = 169, whose root is 13.
  EXPECT_DOUBLE_EQ(ColourDistance(0x000000, 0x0C0304), 13.0);  // 4, 3, 12
  const uint32_t three = kPadColour + 3;                       // red 224
  EXPECT_DOUBLE_EQ(ColourDistance(three, kPadColour), 3.0);
  const uint32_t near = kPadColour + 2;
  // The limit itself is excluded: a distance of 2 still counts as a pad, 3 no longer does.
  const struct {
    uint32_t colour;
    bool pad;
  } cases[] = {{kPadColour, true}, {near, true}, {three, false}};
  for (const auto& c : cases) {
    const BoardPixelMap map = Picture(20, 20, {{5, 5, 12, 12}}, c.colour);
    PadLearning learning;
    learning.MouseAt(map, {8, 8});
    EXPECT_EQ(learning.found, c.pad) << std::hex << c.colour;
  }
}

TEST(PadLearning, TheLastPadStaysUntilAnotherOrTheEdge) {
  const BoardPixelMap map = Picture(40, 20, {{2, 2, 9, 9}, {20, 2, 27, 9}});
  PadLearning learning;
  // The result tells whether there is something new to show: true for a pad, and below also for
  // leaving the picture, but false over the board colour.
  EXPECT_TRUE(learning.MouseAt(map, {3, 3}));
  EXPECT_TRUE(learning.found);
  EXPECT_EQ(learning.centre, (platform::Point{5, 5}));
  EXPECT_FALSE(learning.MouseAt(map, {15, 15})) << "board colour: nothing changes";
  EXPECT_EQ(learning.centre, (platform::Point{5, 5}));
  // The distance belongs to the pixel now under the mouse, while the centre still belongs to the
  // last pad.
  EXPECT_GT(learning.distance, kPadDistance);
  EXPECT_TRUE(learning.MouseAt(map, {26, 8}));
  EXPECT_EQ(learning.centre, (platform::Point{23, 5}));
  // The columns run from 0 to 39, so x 40 is the first one off the picture. Leaving it forgets the
  // pad and sets the centre back to (0, 0).
  EXPECT_TRUE(learning.MouseAt(map, {40, 3}));
  EXPECT_FALSE(learning.found);
  EXPECT_EQ(learning.centre, (platform::Point{0, 0}));
}

TEST(PinViewerLayout, ScrollRangesOriginsAndCentring) {
  // The minimum is minus half the width, the page three tenths of the width, and the maximum half
  // the width plus one page: 400 + 240 = 640. For 301 both fractions are cut: 150 and 90.
  const PictureScrollRange range = PictureScrollRangeOf(800);
  EXPECT_EQ(range.minimum, -400);
  EXPECT_EQ(range.page, 240);
  EXPECT_EQ(range.maximum, 640);
  const PictureScrollRange odd = PictureScrollRangeOf(301);
  EXPECT_EQ(odd.minimum, -150);
  EXPECT_EQ(odd.page, 90);
  EXPECT_EQ(odd.maximum, 240);

  // The origin is half the free space less the scroll offset: (508 - 300) / 2 = 104, then 104 - 10
  // = 94 and 104 + 20 = 124. For a picture larger than the window it goes negative, and -100.5
  // becomes -100, towards zero.
  const struct {
    platform::Size client, picture;
    platform::Point offset, origin;
  } cases[] = {
      {{508, 408}, {300, 200}, {0, 0}, {104, 104}},    // centred
      {{508, 408}, {300, 200}, {10, -20}, {94, 124}},  // scrolled
      {{100, 100}, {301, 201}, {0, 0}, {-100, -50}},   // larger than the window
      {{9, 9}, {2, 2}, {0, 0}, {3, 3}},                // (9 - 8) / 2 truncates
  };
  for (const auto& c : cases) EXPECT_EQ(PictureOrigin(c.client, c.picture, c.offset), c.origin) << c.client.cx;
  // The offset is the point less half the picture, 150 - 250 = -100 and 100 - 150 = -50.
  // Subtracted by PictureOrigin, it brings that point to the middle of the window.
  EXPECT_EQ(CentredOffset({150, 100}, {500, 301}), (platform::Point{-100, -50}));
  EXPECT_EQ(CentreMarkerPlace({0, 0, 500, 400}), (platform::Point{245, 195}));
}

TEST(PinViewerLayout, MarkersFramesAndLabels) {
  const platform::Point origin{100, 50};
  // The pin's centre is (130, 90) in the window. The marker starts 5 before it on both axes, and
  // the frame below reaches 8 to each tested side: 130 - 8 = 122 and 90 + 8 = 98.
  EXPECT_EQ(PinMarkerPlace(origin, 30, 40), (platform::Point{125, 85}));
  const platform::Rect frame = PinFrame(origin, 30, 40);
  EXPECT_EQ(frame.left, 122);
  EXPECT_EQ(frame.bottom, 98);

  // For an I/O pin the direction picks the image, 0 for input and 1 for output. A result of -1
  // means there is no image to draw, so a caller must check it before using it as an index.
  const struct {
    uint8_t kind, direction;
    int marker;
  } markers[] = {
      {PINKIND_RESERVED, 1, 4},    {PINKIND_JTAG, 1, 4}, {PINKIND_IO, PINDIR_INPUT, 0}, {PINKIND_IO, PINDIR_OUTPUT, 1},
      {PINKIND_AD, 1, 2},          {PINKIND_DA, 1, 6},   {PINKIND_PWM, 1, 5},           {PINKIND_ETHERNETMAC, 1, 9},
      {PINKIND_NOTASSIGNED, 1, -1}};
  for (const auto& m : markers) EXPECT_EQ(PinMarkerImage(m.kind, m.direction), m.marker) << int(m.kind);

  const struct {
    uint8_t kind, direction;
    bool found;
    PinLabelColours colours;
  } labels[] = {{PINKIND_IO, PINDIR_INPUT, true, {0x808000, 0}},
                {PINKIND_IO, PINDIR_OUTPUT, true, {0xFFFF00, 0}},
                {PINKIND_IO, PINDIR_NONE, false, {}},
                {PINKIND_GND, 7, true, {0x000000, 0xFFFFFF}},
                {PINKIND_VCC, 0, true, {0x0000FF, 0}},
                {PINKIND_PWM, 0, false, {}}};
  for (const auto& l : labels) {
    // Both colours start at 1, which no row expects, so a function that left them alone would fail
    // the comparison.
    PinLabelColours colours{1, 1};
    EXPECT_EQ(PinLabelColoursOf(l.kind, l.direction, &colours), l.found) << int(l.kind) << "/" << int(l.direction);
    if (l.found) {
      EXPECT_EQ(colours.back, l.colours.back);
      EXPECT_EQ(colours.text, l.colours.text);
    }
  }

  PinLabelAnchor anchor;
  // The anchor lies 10 from the pin's centre on the label's side: 100 + 0 - 10 = 90 for 'L', and
  // 100 + 30 + 10 = 140 for 'R' below.
  ASSERT_TRUE(PinLabelAnchorOf('L', origin, 0, 0, &anchor));
  EXPECT_EQ(anchor.anchor, (platform::Point{90, 50})) << "a pin at (0, 0) still has its label";
  EXPECT_EQ(anchor.placement, 6);
  ASSERT_TRUE(PinLabelAnchorOf('R', origin, 30, 40, &anchor));
  EXPECT_EQ(anchor.anchor, (platform::Point{140, 90}));
  EXPECT_EQ(anchor.placement, 4);
  EXPECT_FALSE(PinLabelAnchorOf('X', origin, 30, 40, &anchor));
}

}  // namespace
