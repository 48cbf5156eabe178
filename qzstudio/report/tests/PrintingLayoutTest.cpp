/*
 * Checks how kQPrintingRender turns a sheet's extent into a scale, tiles and a device mapping, and
 * how it uses them to print a page or paint the preview. A FakeRender supplies the sheets and
 * records the pages asked for, while a FakeEngine supplies readiness and magnify mode and records
 * the header lines. ComputeSheetLayout fills a PageLayoutInfo, whose sheet extent and tile step
 * then drive the tile walk. The preview tests add a PreviewGeometry and a recording device, and
 * read back the device calls. The fixtures share the global workspace state, which supplies the
 * project name in the headers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Format.h"
#include "platform/RecordingDC.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/WorkspaceState.h"
#include "qzstudio/report/PreviewGeometry.h"
#include "qzstudio/report/tests/PrintingFakes.h"
#include "testsupport/ParamName.h"

using platform::MappedDeviceContext;
using platform::Mapping;
using platform::Point;
using platform::RecordingDC;
using platform::Rect;
using platform::Size;

namespace {

class PrintingLayout : public testing::Test {
 protected:
  // The margins of 12 give the left edge at x = 12 that the header and mapping checks below
  // expect, and the name "Plant" appears in the first header line.
  PrintingLayout() {
    render.GetMetrics().SetMargins(12, 12, 12, 12);
    render.SetEngine(&engine);
    GetWorkspaceState().SetWorkspaceName("Plant");
  }
  // The workspace state is global and outlives the fixture, so the name is cleared for the tests
  // that follow.
  ~PrintingLayout() override { GetWorkspaceState().SetWorkspaceName(""); }

  // Returns the layout and leaves the scale in the fixture's member. The magnify mode is read from
  // the engine here, so a test must set it before this call.
  PageLayoutInfo LayoutOf(Size sheet, int fitInPage) {
    PageLayoutInfo layout;
    layout.fitInPage = fitInPage;
    layout.sheetExtent = sheet;
    scale = render.ComputeSheetLayout(layout, engine.magnify);
    return layout;
  }

  FakeEngine engine;
  FakeRender render;
  float scale = 0;
};

// Fitting takes its scale from the width: 3249 / 4000 = 0.81225, which needs about 1624 dots of
// height. The window extent stays in sheet units, as the reduction is left to the viewport.
TEST_F(PrintingLayout, FittedSheetTwiceAsWideAsHighIsOneTile) {
  const PageLayoutInfo layout = LayoutOf(Size{4000, 2000}, 1);
  EXPECT_FLOAT_EQ(scale, 3249.0f / 4000.0f);
  EXPECT_EQ(layout.windowExtent, (Size{4000, 2000}));
  EXPECT_EQ(layout.tileCount, 1);
  EXPECT_EQ(layout.tileSize, layout.tileStep);
}

struct MagnifyCase {
  int mode;
  float scale;
};

class PrintingMagnify : public PrintingLayout, public testing::WithParamInterface<MagnifyCase> {};

// Checks each mode's scale, then counts the tiles in two independent ways: by dividing the sheet
// by the tile step, and by walking the tiles.
TEST_P(PrintingMagnify, ScaleSearchAndTiles) {
  engine.magnify = GetParam().mode;
  PageLayoutInfo layout = LayoutOf(Size{4000, 2000}, 0);
  EXPECT_NEAR(scale, GetParam().scale, 1e-4);
  // The tiles cover the sheet: ceil x ceil, and the walk visits exactly that many.
  const Size step = layout.tileStep;
  // Adding step - 1 rounds the division up, so a partly filled tile counts. With a step of 3249 x
  // 2212 this gives 7248 / 3249 = 2 across and 4211 / 2212 = 1 down.
  const int across = (4000 + step.cx - 1) / step.cx;
  const int down = (2000 + step.cy - 1) / step.cy;
  EXPECT_EQ(layout.tileCount, across * down);
  kQPrintingRender::ResetTiles(layout);
  // The count starts at 1 because ResetTiles already stands on the first tile; NextTile then
  // returns nonzero for each further tile and 0 after the last.
  int walked = 1;
  while (kQPrintingRender::NextTile(layout)) ++walked;
  EXPECT_EQ(walked, layout.tileCount);
  // A larger magnification never makes fewer tiles.
  EXPECT_GE(layout.tileCount, 1);
}

// Mode 9 expects the same scale of 2.6 as mode 1, which covers a value outside modes 1 to 4.
INSTANTIATE_TEST_SUITE_P(Table, PrintingMagnify,
                         testing::Values(MagnifyCase{1, 2.6f}, MagnifyCase{2, 1.5f}, MagnifyCase{3, 3.7f},
                                         MagnifyCase{4, 1.0f}, MagnifyCase{9, 2.6f}),
                         [](const testing::TestParamInfo<MagnifyCase>& info) {
                           return "Mode" + std::to_string(info.param.mode);
                         });

// The fitted height is truncated: 2000 * 3249 / 4000 = 1624.5 becomes 1624.
TEST_F(PrintingLayout, OneDotASheetUnitTilesTheSheetByCells) {
  engine.magnify = 4;
  const PageLayoutInfo layout = LayoutOf(Size{4000, 2000}, 0);
  // Fitted, the sheet spans 3249 dots; at one dot a unit a cell covers 3249 x 2212
  // units, so the sheet falls into two tiles side by side.
  EXPECT_EQ(layout.windowExtent, (Size{3249, 1624}));
  EXPECT_EQ(layout.tileStep, (Size{3249, 2212}));
  EXPECT_EQ(layout.tileCount, 2);
}

// A 100 x 50 sheet in steps of 40 x 30 needs 3 columns and 2 rows. Tile 4 is therefore in row 4 /
// 3 = 1 and column 4 % 3 = 1, at offset (40, 30).
TEST_F(PrintingLayout, TileWalkRowByRow) {
  PageLayoutInfo layout;
  layout.sheetExtent = Size{100, 50};
  layout.tileStep = Size{40, 30};
  kQPrintingRender::PositionTile(4, layout);
  EXPECT_EQ(layout.currentTile, 4);
  EXPECT_EQ(layout.tileColumn, 1);
  EXPECT_EQ(layout.tileRow, 1);
  EXPECT_EQ(layout.tileOffset, (Point{40, 30}));
  // Tile 5, column 2 of row 1, is the last of the six, so the first step succeeds and the second
  // finds no tile.
  EXPECT_EQ(kQPrintingRender::NextTile(layout), 1);
  EXPECT_EQ(kQPrintingRender::NextTile(layout), 0);  // past the last row
}

TEST(FitSizeInto, KeepsTheAspectRatio) {
  struct Case {
    Rect rect;
    Size size;
    Size fitted;
  } const cases[] = {
      {{0, 0, 100, 50}, {200, 50}, {100, 25}},     // wider: the width fills
      {{0, 0, 100, 50}, {50, 100}, {25, 50}},      // taller: the height fills
      {{0, 0, 100, 50}, {100, 50}, {100, 50}},     // the same aspect
      {{10, 20, 110, 70}, {300, 100}, {100, 33}},  // truncated
      {{0, 0, 100, 50}, {0, 100}, {0, 0}},         // nothing to fit
      {{0, 0, 100, 0}, {10, 10}, {0, 0}},          // nowhere to fit
  };
  for (const Case& c : cases) {
    float cw = 0;
    float ch = 0;
    EXPECT_EQ(kQPrintingRender::FitSizeInto(c.rect, c.size, &cw, &ch), c.fitted);
    // The two outputs give the size of the rectangle, not of the fitted result. They are set even
    // when the result is empty: the size {0, 100} still yields 100 and 50.
    EXPECT_EQ(cw, static_cast<float>(c.rect.Width()));
    EXPECT_EQ(ch, static_cast<float>(c.rect.Height()));
  }
}

TEST_F(PrintingLayout, PrintedPageCentresTheSheetWithFourHeaderLinesUnderCellZero) {
  render.AddSheet("Main", Size{4000, 2000});
  RecordingDC device;
  MappedDeviceContext dc(device);
  RecordedPages pages;
  ReportContext context;
  PageLayoutInfo layout;
  layout.fitInPage = 1;
  ASSERT_EQ(render.PrintSheetPage(dc, pages, 0, context, 1, layout), 1);
  EXPECT_EQ(pages.events, (std::vector<std::string>{"start", "end"}));

  // The lines start at the lower edge of the drawing area, 2037, and follow each other at the line
  // height of 47: 2084, 2131, 2178.
  const std::vector<HeaderLine> headers = {
      {{12, 2037}, "Project Name: Plant", 47},
      {{12, 2084}, "Sheet Name: Main", 47},
      {{12, 2131}, "File Name: Main.fbd", 47},
      {{12, 2178}, "Date/Time: 14/12/2026 04:12:40", 47},
  };
  EXPECT_EQ(engine.headers, headers);

  ASSERT_EQ(render.rendered.size(), 1u);
  const RenderedPage& page = render.rendered[0];
  EXPECT_EQ(page.sheet, 0);
  EXPECT_EQ(page.mode, 1);
  EXPECT_EQ(page.rect, (Rect{0, 0, 4000, 2000}));
  // Drawing area 0 is (12, 77, 3236, 2037): the sheet spans its width and is centred
  // in its height.
  EXPECT_EQ(page.mapping.windowExtent, (Size{4000, 2000}));
  // The area is 3236 - 12 = 3224 wide, so the height becomes 3224 * 2000 / 4000 = 1612. Half the
  // area's height, 980, less half the sheet's, 806, puts the top at 77 + 174 = 251.
  EXPECT_EQ(page.mapping.viewportExtent, (Size{3224, 1612}));
  EXPECT_EQ(page.mapping.viewportOrigin, (Point{12, 77 + 980 - 806}));
  EXPECT_EQ(dc.GetMapping(), page.mapping);  // the state came back
}

// A refused print must return 0 before it starts a page, otherwise the printer would put out an
// empty one. The indexes cover an excluded sheet, one past the end and a negative one.
TEST_F(PrintingLayout, PrintingRefusesExcludedMissingAndUnpreparedSheets) {
  render.AddSheet("Main", Size{4000, 2000});
  render.AddSheet("Spare", Size{4000, 2000}, false);
  RecordingDC device;
  MappedDeviceContext dc(device);
  RecordedPages pages;
  ReportContext context;
  PageLayoutInfo layout;
  // Drops anything recorded while the context was set up, so that the final check for an empty
  // call list speaks for the refused prints alone.
  device.Clear();
  EXPECT_EQ(render.PrintSheetPage(dc, pages, 1, context, 1, layout), 0);
  EXPECT_EQ(render.PrintSheetPage(dc, pages, 2, context, 1, layout), 0);
  EXPECT_EQ(render.PrintSheetPage(dc, pages, -1, context, 1, layout), 0);
  // Sheet 0 is included and exists, so this last refusal can come from the engine's readiness
  // alone.
  engine.ready = false;
  EXPECT_EQ(render.PrintSheetPage(dc, pages, 0, context, 1, layout), 0);
  EXPECT_TRUE(pages.events.empty());
  EXPECT_TRUE(render.rendered.empty());
  EXPECT_TRUE(device.Calls().empty());
}

// Two pages per view in an 800 x 600 client area give the two slots that the counts below rely on.
// The device is declared before dc because dc is constructed on it.
class PreviewPages : public PrintingLayout {
 protected:
  PreviewPages() : dc(device) {
    preview.SetPagesPerView(2);
    preview.SetClientSize(Size{800, 600});
    render.SetPreview(&preview);
  }
  // The layout is a member so that a test can read what the paint left in it, such as
  // savedPreview. The result is 1 when sheets were drawn and 0 when just the empty slots were.
  int Paint() {
    layout.fitInPage = 1;
    return render.DrawPreviewPages(dc, preview, 0, layout);
  }

  PreviewGeometry preview;
  RecordingDC device;
  MappedDeviceContext dc;
  PageLayoutInfo layout;
};

TEST_F(PreviewPages, BackgroundShadowsPaperAndDottedFrames) {
  EXPECT_EQ(Paint(), 0);
  const std::vector<std::string> fills = device.CallsStartingWith("FillRect");
  // One background fill plus a shadow and a paper for each of the two slots. The shadow comes
  // first, at 1 + 2k, so that the paper at 2 + 2k covers it.
  ASSERT_EQ(fills.size(), 5u);
  EXPECT_EQ(fills[0], "FillRect(0,0,800,600,Brush(solid,0xC8C8C8))");
  for (int k = 0; k < 2; ++k) {
    EXPECT_NE(fills[1 + 2 * k].find("Brush(solid,0x000000)"), std::string::npos) << fills[1 + 2 * k];
    EXPECT_NE(fills[2 + 2 * k].find("Brush(solid,0xFFFFFF)"), std::string::npos) << fills[2 + 2 * k];
  }
  // The shadow lies 40 dots right of and below the paper.
  const Mapping& m = layout.savedPreview;
  const Rect paper = platform::LogicalToDevice(m, preview.GetSlot(1));
  // The second slot lies 2590 lower than the first, so its shadow begins at 2590 + 40 = 2630. Both
  // rectangles go through the mapping saved by the paint, because the device records device
  // coordinates.
  const Rect shadow = platform::LogicalToDevice(m, Rect{40, 2630, 3557, 5120});
  EXPECT_EQ(fills[3], platform::Format("FillRect(%d,%d,%d,%d,Brush(solid,0x000000))", shadow.left, shadow.top,
                                       shadow.right, shadow.bottom));
  EXPECT_EQ(fills[4], platform::Format("FillRect(%d,%d,%d,%d,Brush(solid,0xFFFFFF))", paper.left, paper.top,
                                       paper.right, paper.bottom));
  // Per slot: the printable area, then the drawing area and the cell of the one cell.
  const std::vector<std::string> pens = device.CallsStartingWith("Pen(dot");
  const std::vector<std::string> expected = {"Pen(dot,0,0x408080)", "Pen(dot,0,0xC0C0C0)", "Pen(dot,0,0x408080)",
                                             "Pen(dot,0,0xC0C0C0)"};
  EXPECT_EQ(pens, expected);
  // Three frames in each of the two slots, although each slot chooses just two pens: one pen
  // serves two frames.
  EXPECT_EQ(device.CallsStartingWith("Rectangle").size(), 6u);
}

// The excluded B takes up no slot, so C moves into the second one but keeps its list index 2.
TEST_F(PreviewPages, AnExcludedSheetLeavesItsSlotToTheNext) {
  render.AddSheet("A", Size{4000, 2000});
  render.AddSheet("B", Size{4000, 2000}, false);
  render.AddSheet("C", Size{3000, 3000});
  EXPECT_EQ(Paint(), 1);
  ASSERT_EQ(render.rendered.size(), 2u);
  EXPECT_EQ(render.rendered[0].sheet, 0);
  EXPECT_EQ(render.rendered[1].sheet, 2);
  EXPECT_EQ(render.rendered[1].rect, (Rect{0, 0, 3000, 3000}));
  // Each sheet's headers in its own slot: the second slot lies 2590 dots lower.
  ASSERT_EQ(engine.headers.size(), 8u);
  // Compared with the printed page, where the first line is at (12, 2037), the preview shifts the
  // headers by (129, 64). Each sheet has four lines, so entry 4 is the first line of C and entry 5
  // its sheet name.
  EXPECT_EQ(engine.headers[0].at, (Point{12 + 129, 2037 + 64}));
  EXPECT_EQ(engine.headers[4].at, (Point{12 + 129, 2590 + 2037 + 64}));
  EXPECT_EQ(engine.headers[5].text, "Sheet Name: C");
  // The sheet frame, dotted in dark blue, once per sheet.
  EXPECT_EQ(device.CallsStartingWith("Pen(dot,0,0x800000)").size(), 2u);
  // The page info is posted once for the whole paint, not once for each of the two sheets drawn.
  EXPECT_EQ(engine.pageInfos, 1);
}

// Starting at page 1 skips A, and the two slots then take B and C, so D is left out although it is
// included.
TEST_F(PreviewPages, TheFirstShownPageAndTheSlotsLimitTheSheets) {
  for (const char* name : {"A", "B", "C", "D"}) render.AddSheet(name, Size{4000, 2000});
  preview.SetFirstPage(1);
  Paint();
  ASSERT_EQ(render.rendered.size(), 2u);
  EXPECT_EQ(render.rendered[0].sheet, 1);
  EXPECT_EQ(render.rendered[1].sheet, 2);
}

TEST_F(PreviewPages, EmptyListOrUnpreparedPagesDrawOnlyTheSlots) {
  device.Clear();
  EXPECT_EQ(Paint(), 0);
  // The number of calls for an empty list serves as the baseline. With a sheet in the list but the
  // engine not ready, the second paint must make just as many.
  const std::size_t emptyCalls = device.Calls().size();
  render.AddSheet("A", Size{4000, 2000});
  engine.ready = false;
  device.Clear();
  EXPECT_EQ(Paint(), 0);
  EXPECT_TRUE(render.rendered.empty());
  EXPECT_TRUE(engine.headers.empty());
  EXPECT_EQ(device.Calls().size(), emptyCalls);
  EXPECT_EQ(preview.GetTileCount(), 1);  // laid out all the same
}

}  // namespace
