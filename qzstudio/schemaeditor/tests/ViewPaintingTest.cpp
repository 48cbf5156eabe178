/*
 * Checks what a sheet view paints by recording the device calls and comparing them as text. A
 * ViewGeometry supplies the zoom and mapping, a MappedDeviceContext turns logical into device
 * coordinates, and a RecordingDC behind it keeps the calls. The recorder is cleared after setup,
 * so the lists hold just the painting. Since the comparisons are on exact strings, the order of
 * calls and the rounding of coordinates matter as much as the colours.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MappedDeviceContext.h"
#include "platform/RecordingDC.h"
#include "qzstudio/schemaeditor/ViewPainting.h"

using platform::Color;
using platform::MappedDeviceContext;
using platform::Point;
using platform::RecordingDC;
using platform::Rect;
using ::testing::ElementsAre;

namespace {

TEST(ViewPainting, ColourSchemes) {
  struct Case {
    int scheme;
    Color slots[8];  // 1 to 8
  };
  // Slots 8 and 7 carry over from the scheme before where a scheme leaves them.
  const Case cases[] = {
      {0, {0, 0x808080, 0x808080, 0xFFFFFF, 0, 0, 0xFFFFFF, 0}},
      {1, {0, 0, 0, 0, 0x00C0C0, 0xFF0000, 0, 0xFFFFFF}},
      {2, {0, 0, 0, 0, 0x00FFFF, 0x00FFFF, 0, 0xFFFFFF}},
      {3, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0, 0xFFFFFF}},
      {4, {0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0, 0, 0, 0xFFFFFF}},
      {5, {0xFFFFFF, 0x808080, 0x808080, 0xC0C0C0, 0, 0, 0, 0xFFFFFF}},
      {6, {0xFFFFFF, 0x808080, 0x808080, 0xC0C0C0, 0, 0, 0, 0xFFFFFF}},
      {0x101, {0, 0, 0, 0, 0x00C0C0, 0xFF0000, 0, 0xFFFFFF}},
  };
  // One painting goes through all rows, so their order matters: a slot that a scheme leaves alone
  // still shows the colour of the row before. The last row shows that 0x101 selects the same
  // colours as 1.
  ViewPainting painting;
  for (const Case& c : cases) {
    // Spoilt before each scheme, so the check below proves that ApplyColorScheme sets the border
    // colour again each time.
    painting.SetKeyedColor(ViewPainting::kBorderColorKey, 0x123456);
    painting.ApplyColorScheme(c.scheme);
    EXPECT_EQ(painting.GetKeyedColor(ViewPainting::kBorderColorKey), 0x20805Cu) << c.scheme;
    for (int slot = 1; slot <= 8; ++slot)
      EXPECT_EQ(painting.GetColor(slot), c.slots[slot - 1]) << c.scheme << "/" << slot;
  }
  EXPECT_EQ(painting.GetColor(0), 0u);
  EXPECT_EQ(painting.GetColor(9), 0u);
  painting.SetKeyedColor(3, 0x111111);
  // A key the painting doesn't know is ignored when set and reads as 0, just as slots outside 1 to
  // 8 do.
  EXPECT_EQ(painting.GetKeyedColor(3), 0u);
}

TEST(ViewPainting, BlackOnWhiteReadsPaperWhiteAndLinesBlack) {
  ViewPainting painting;
  painting.ApplyColorScheme(1);
  painting.SetBlackOnWhite(true);
  // Scheme 1 alone would give black in slots 1 to 4 and white in slot 8; the mode overrides both.
  const Color expected[] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0xFFFFFF, 0};
  for (int slot = 1; slot <= 8; ++slot) EXPECT_EQ(painting.GetColor(slot), expected[slot - 1]) << slot;
}

// The background of a 4000 x 20000 sheet in an 800 x 600 view at the zoom.
struct Background {
  // The context draws into the recorder, so device must be declared before dc. The zoom has to be
  // set before ScrollToOrigin, and both before PrepareMapping, which takes the mapping from them.
  explicit Background(float zoom, bool screen = true) : geometry(4000, 20000), dc(device) {
    geometry.SetClientSize(800, 600);
    painting.SetGridStep(8);
    geometry.SetZoom(zoom);
    geometry.ScrollToOrigin();
    dc.SetMapping(geometry.PrepareMapping(true));
    device.Clear();
    painting.DrawBackground(dc, geometry, screen);
  }
  ViewGeometry geometry;
  ViewPainting painting;
  RecordingDC device;
  MappedDeviceContext dc;
};

TEST(ViewPainting, FrameLinesPaperAndBorderAtZoomOne) {
  const Background b(1.0f);
  // Position -4: logical x is device x - 4.
  EXPECT_THAT(b.device.CallsStartingWith("FillRect"), ElementsAre("FillRect(4,4,4004,20004,Brush(solid,0xFFFFFF))"));
  // The outer and inner frames, then the border, which lies one pixel outside the paper: 3 to 4005
  // around 4 to 4004.
  EXPECT_THAT(b.device.CallsStartingWith("Rectangle"),
              ElementsAre("Rectangle(8,8,4000,20000)", "Rectangle(28,28,3980,19980)", "Rectangle(3,3,4005,20005)"));
  // Zone lines every 100 units from the outer frame; the first dot at the sheet origin.
  EXPECT_THAT(b.device.CallsStartingWith("MoveTo(108,"), ElementsAre("MoveTo(108,8)", "MoveTo(108,19980)"));
  const std::vector<std::string> dots = b.device.CallsStartingWith("SetPixel");
  ASSERT_FALSE(dots.empty());
  // The sheet origin is logical 56, so device 56 + 4 = 60. The next dot is one grid step of 8
  // further, at 68.
  EXPECT_EQ(dots.front(), "SetPixel(60,60,0x000000)");
  EXPECT_THAT(b.device.CallsStartingWith("SetPixel(68,60,"), ElementsAre("SetPixel(68,60,0x000000)"));
}

TEST(ViewPainting, GridDotsNeedFourPixels) {
  struct Case {
    float zoom;  // grid step 8
    bool dots;
  };
  // A step of 8 is 3 pixels at 0.375, too dense, and exactly 4 at 0.5, which is enough.
  const Case cases[] = {{0.375f, false}, {0.5f, true}, {1.0f, true}};
  for (const Case& c : cases) {
    const Background b(c.zoom);
    EXPECT_EQ(!b.device.CallsStartingWith("SetPixel").empty(), c.dots) << c.zoom;
  }
  // Not on paper, for example a print: no paper, dots or border.
  const Background print(1.0f, false);
  EXPECT_TRUE(print.device.CallsStartingWith("SetPixel").empty());
  EXPECT_TRUE(print.device.CallsStartingWith("FillRect").empty());
  // The two frames are part of the drawing itself and stay; the third rectangle, the border, is
  // gone.
  EXPECT_EQ(print.device.CallsStartingWith("Rectangle").size(), 2u);
}

TEST(ViewPainting, ZoneLabelsOfTheVisibleCells) {
  ViewGeometry geometry(4000, 20000);
  geometry.SetClientSize(800, 600);
  // Fitted, so that no cell is outside the view and none of the labels is left out.
  geometry.FitToWindow();
  ViewPainting painting;
  RecordingDC device;
  MappedDeviceContext dc(device);
  dc.SetMapping(geometry.PrepareMapping(true));
  device.Clear();
  painting.DrawFrameAndGrid(dc, geometry, true);
  std::vector<std::string> columns;
  for (int i = 0; i < 40; ++i) {
    // Each column label is drawn twice in a row, so 40 columns give 80 texts, and the row numbers
    // start at index 80. The last is 20000 / 100 = 200.
    columns.push_back(ViewGeometry::GetZoneColumnLabel(i));
    columns.push_back(ViewGeometry::GetZoneColumnLabel(i));
  }
  std::vector<std::string> texts = device.DrawnTexts();
  ASSERT_GE(texts.size(), columns.size());
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 80), columns);
  EXPECT_EQ(columns[78], "AN");
  EXPECT_EQ(texts[80], "1");
  EXPECT_EQ(texts.back(), "200");
  EXPECT_THAT(device.CallsStartingWith("Font("), ElementsAre("Font(Bookman Old Style,1,400)", "Font(,0,400)"));
}

TEST(ViewPainting, RubberBandFlags) {
  struct Case {
    uint16_t flags;
    bool visibleBefore;
    bool drawn;
    bool visibleAfter;
  };
  // An XOR band is removed by drawing it a second time, so erasing one that isn't visible must
  // draw nothing, or it would appear. Drawing once paints whatever the state was and leaves the
  // band marked as not visible.
  const Case cases[] = {
      {kBandDrawXor, false, true, true},  {kBandEraseXor, true, true, false},  {kBandEraseXor, false, false, false},
      {kBandDrawOnce, true, true, false}, {kBandDrawOnce, false, true, false},
  };
  for (const Case& c : cases) {
    RecordingDC dc;
    bool visible = c.visibleBefore;
    ViewPainting::DrawRubberBand(dc, c.flags, Rect{10, 20, 30, 40}, 56, visible);
    EXPECT_EQ(visible, c.visibleAfter) << c.flags;
    if (!c.drawn) {
      EXPECT_TRUE(dc.Calls().empty()) << c.flags;
      continue;
    }
    std::vector<std::string> expected = {"SaveState"};
    if (c.flags & kBandXor) expected.push_back("Rop(xorpen)");
    // The offset of 56 is added to each edge: 10, 20, 30, 40 become 66, 76, 86, 96. State is saved
    // first and restored last, so the caller's pen, brush and mode survive.
    expected.insert(expected.end(), {"BkMode(opaque)", "Pen(dot,0,0x000000)", "Brush(hollow)", "Rectangle(66,76,86,96)",
                                     "Brush(solid,0xFFFFFF)", "RestoreState"});
    EXPECT_EQ(dc.Calls(), expected) << c.flags;
  }
}

TEST(ViewPainting, MarkerSquareIsOneToSixPixels) {
  struct Case {
    float zoom;
    int32_t size;
    const char* drawn;
  };
  // Size times zoom, held to 6 pixels: 4 gives 98 to 102 around 100, and 10 is cut to 97 to 103.
  // At 0.1 a size of 4 is 0.4 pixels, less than one, and nothing at all is sent to the device.
  const Case cases[] = {
      {1.0f, 4, "Rectangle(98,98,102,102)"}, {1.0f, 10, "Rectangle(97,97,103,103)"}, {0.1f, 4, nullptr}};
  for (const Case& c : cases) {
    ViewGeometry geometry(4000, 20000);
    geometry.SetClientSize(800, 600);
    geometry.SetZoom(c.zoom);
    ViewPainting painting;
    RecordingDC device;
    MappedDeviceContext dc(device);
    device.Clear();
    painting.DrawMarkerSquare(dc, geometry, Point{100, 100}, c.size);
    if (c.drawn) {
      EXPECT_THAT(device.CallsStartingWith("Rectangle"), ElementsAre(c.drawn)) << c.zoom << " " << c.size;
      EXPECT_THAT(device.CallsStartingWith("Pen"), ElementsAre("Pen(solid,0,0xC00020)", "Pen(solid,0,0x000000)"));
    } else {
      EXPECT_TRUE(device.Calls().empty());
    }
  }
}

TEST(ViewPainting, CentreMarkerInDevicePixelsWithItsMappingRestored) {
  ViewGeometry geometry(4000, 20000);
  geometry.SetClientSize(800, 600);
  geometry.SetZoom(2.0f);
  ViewPainting painting;
  painting.SetCentreMarker(platform::Bitmap{11, 11, std::vector<Color>(121, 0xFF00FF)});
  RecordingDC device;
  MappedDeviceContext dc(device);
  const platform::Mapping mapping = geometry.PrepareMapping(true);
  dc.SetMapping(mapping);
  painting.DrawCentreMarker(dc, geometry);
  // The usable client area loses the bars' room in zoom mode (none here).
  EXPECT_THAT(device.CallsStartingWith("Bitmap"),
              ElementsAre("Bitmap(11,11,395,295,406,306,and)", "Bitmap(11,11,395,295,406,306,or)"));
  // The marker needs a mapping of its own, so the caller's must be back afterwards, or later
  // drawing would land in the wrong place.
  EXPECT_EQ(dc.GetMapping(), mapping);
  painting.SetCentreMarkerShown(false);
  device.Clear();
  painting.DrawCentreMarker(dc, geometry);
  EXPECT_TRUE(device.Calls().empty());
}

}  // namespace
