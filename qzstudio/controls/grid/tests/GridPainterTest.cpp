/*
 * Checks what the grid painter draws by comparing the calls a recording device context keeps as
 * text. The fixture lays out one grid with round sizes, so the expected coordinates can be worked
 * out by hand. A test sets states on the grid, lets a painter draw into the context and picks
 * calls out by their prefix. The recording grows with each draw, so the tests clear it before a
 * drawing they look at separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Format.h"
#include "platform/RecordingDC.h"
#include "qzstudio/controls/grid/GridPainter.h"
#include "qzstudio/controls/grid/tests/TestGrid.h"

namespace {

using platform::Format;

// Writes a colour the way the recorded pens and brushes spell it, so that expected calls can be
// put together from strings.
std::string ColorText(platform::Color c) { return Format("0x%06lX", static_cast<uint32_t>(c)); }

// 6 x 5 cells of 50 x 20 with one fixed row and column, texts "row,col".
class GridPainterTest : public ::testing::Test {
 protected:
  GridPainterTest() : grid(6, 5, 1, 1) {
    // Column c starts at x 50 * c and row r at y 20 * r. All cells together take 250 by 120 and
    // fit into the 300 by 200 client area, so nothing is scrolled or cut off.
    grid.Layout(20, 50, 300, 200);
    for (int32_t row = 0; row < 6; ++row) {
      for (int32_t col = 0; col < 5; ++col) grid.SetItemText(row, col, Format("%d,%d", row, col));
    }
  }
  TestGrid grid;
  platform::RecordingDC dc;
};

TEST_F(GridPainterTest, FocusHeadingsAreSunkenAndSemibold) {
  // A focus at (3, 2) marks two headings, (0, 2) above and (3, 0) to the left. The corner and the
  // other headings must stay raised.
  grid.SetFocusCell(3, 2);
  const GridPainter painter(grid);
  const std::string dark = ColorText(platform::DefaultSysColor(platform::kColorDarkShadow));
  const std::string light = ColorText(platform::DefaultSysColor(platform::kColorLight));
  const std::string highlight = ColorText(platform::DefaultSysColor(platform::kColorButtonHighlight));
  const struct {
    int32_t row, col;
    bool sunken;
  } cases[] = {{0, 2, true}, {3, 0, true}, {0, 0, false}, {0, 1, false}, {2, 0, false}, {0, 4, false}};
  for (const auto& c : cases) {
    platform::Rect rect;
    ASSERT_TRUE(grid.GetCellRect(c.row, c.col, &rect));
    dc.Clear();
    EXPECT_TRUE(painter.DrawFixedCell(dc, c.row, c.col, rect));
    const std::vector<std::string>& calls = dc.Calls();
    EXPECT_EQ(Has(calls, Format("Font(MS Sans Serif,-11,%d)", c.sunken ? 600 : 400)), true) << c.row << "," << c.col;
    if (c.sunken) {
      // The edge round the whole cell: dark above and left, light below and right.
      EXPECT_EQ(dc.CallsStartingWith("Polyline("),
                (std::vector<std::string>{Format("Polyline(%d,%d %d,%d %d,%d)", rect.left, rect.bottom, rect.left,
                                                 rect.top, rect.right, rect.top),
                                          Format("Polyline(%d,%d %d,%d %d,%d)", rect.right, rect.top, rect.right,
                                                 rect.bottom, rect.left - 1, rect.bottom)}));
      EXPECT_TRUE(Has(calls, "Pen(solid,1," + dark + ")"));
      EXPECT_TRUE(Has(calls, "Pen(solid,1," + light + ")"));
    } else {
      EXPECT_TRUE(dc.CallsStartingWith("Polyline(").empty());
      EXPECT_TRUE(Has(calls, "Pen(solid,1," + highlight + ")"));
      // These are the end points of the four lines; where each line starts is not compared here.
      EXPECT_EQ(
          dc.CallsStartingWith("LineTo("),
          (std::vector<std::string>{
              Format("LineTo(%d,%d)", rect.left, rect.top), Format("LineTo(%d,%d)", rect.left, rect.bottom),
              Format("LineTo(%d,%d)", rect.right, rect.bottom), Format("LineTo(%d,%d)", rect.left, rect.bottom)}));
    }
  }
}

TEST_F(GridPainterTest, CellStatesChooseColoursAndFrames) {
  const std::string highlight = ColorText(platform::DefaultSysColor(platform::kColorHighlight));
  const std::string window = ColorText(platform::DefaultSysColor(platform::kColorWindow));
  const struct {
    uint32_t state;
    bool printing;
    std::string fill;
    int outlines;
  } cases[] = {
      {0, false, window, 0},
      {CELLSTATE_SELECTED, false, highlight, 0},
      {CELLSTATE_FOCUSED | CELLSTATE_SELECTED, false, window, 1},  // drawn as focused
      {CELLSTATE_DROPHILITED, false, window, 1},
      {CELLSTATE_FOCUSED | CELLSTATE_DROPHILITED, false, window, 2},
      {CELLSTATE_FOCUSED | CELLSTATE_SELECTED | CELLSTATE_DROPHILITED, true, window, 0},
  };
  for (const auto& c : cases) {
    // This replaces the whole state, so nothing is left over from the case before.
    grid.SetItemState(2, 2, c.state);
    dc.Clear();
    // The cell is painted where the rectangle says, not where the layout has it: cell (2, 2) would
    // start at x 100, yet the fill starts at 50.
    EXPECT_TRUE(GridPainter(grid, c.printing).DrawCell(dc, 2, 2, platform::Rect{50, 40, 99, 59}));
    // A cell rectangle names its last pixel, whereas FillRect stops before its right and bottom
    // edge. The painter adds one to each: 99, 59 becomes 100, 60.
    EXPECT_EQ(dc.CallsStartingWith("FillRect(").at(0), "FillRect(50,40,100,60,Brush(solid," + c.fill + "))") << c.state;
    // The focus and the drop highlight add one frame each, so both together give 2. Printing
    // leaves out the frames and the selection colour.
    EXPECT_EQ(dc.CallsStartingWith("Rectangle(").size(), static_cast<std::size_t>(c.outlines)) << c.state;
    EXPECT_EQ(DrawnTexts(dc), (std::vector<std::string>{"2,2"}));
  }
  // A printed heading gets no background.
  dc.Clear();
  EXPECT_TRUE(GridPainter(grid, true).DrawFixedCell(dc, 0, 1, platform::Rect{50, 0, 99, 19}));
  EXPECT_TRUE(dc.CallsStartingWith("FillRect(").empty());
}

TEST_F(GridPainterTest, DrawsOnlyTheCellsInTheClipRectangle) {
  // x 110 to 160 touches columns 2 (from 100) and 3 (from 150), and y 50 to 70 touches rows 2
  // (from 40) and 3 (from 60). The corner "0,0" is drawn although it lies outside, but the other
  // headings are not.
  GridPainter(grid).Draw(dc, platform::Rect{110, 50, 160, 70});
  EXPECT_EQ(DrawnTexts(dc), (std::vector<std::string>{"0,0", "2,2", "2,3", "3,2", "3,3"}));
  dc.Clear();
  GridPainter(grid).Draw(dc, grid.GetClientRect());
  EXPECT_EQ(DrawnTexts(dc).size(), 6u * 5u);
  // Four lines of each raised heading, then one after every visible column and row.
  EXPECT_EQ(dc.CallsStartingWith("LineTo(").size(), 10u * 4u + 4u + 5u);
}

TEST_F(GridPainterTest, BackgroundAroundTheCells) {
  // Three columns and rows take 150 by 60, which leaves space on the right and below that the
  // fixture's grid would not show in this form.
  TestGrid small(3, 3, 1, 1);
  small.Layout(20, 50, 300, 200);
  GridPainter(small).EraseBackground(dc, small.GetClientRect());
  const std::string fixed = ColorText(small.GetFixedBkColor());
  const std::string cells = ColorText(small.GetTextBkColor());
  const std::string outside = ColorText(small.GetBkColor());
  // The order is the fixed column, the fixed row, the normal cells, then the space to the right
  // and below. The fixed row starts at x 49 and so overlaps the column's fill by one pixel, and
  // the space on the right runs the full height.
  EXPECT_EQ(dc.CallsStartingWith("FillRect("), (std::vector<std::string>{
                                                   "FillRect(0,0,50,60,Brush(solid," + fixed + "))",
                                                   "FillRect(49,0,150,20,Brush(solid," + fixed + "))",
                                                   "FillRect(50,20,150,60,Brush(solid," + cells + "))",
                                                   "FillRect(150,0,300,200,Brush(solid," + outside + "))",
                                                   "FillRect(0,60,150,200,Brush(solid," + outside + "))",
                                               }));
}

TEST_F(GridPainterTest, NothingIsPaintedWithDrawingOff) {
  // With redraw off each call has to return without a single recorded drawing step. The false
  // results tell the caller that nothing was painted.
  grid.SetRedraw(false);
  const GridPainter painter(grid);
  painter.Draw(dc, grid.GetClientRect());
  EXPECT_FALSE(painter.DrawCell(dc, 2, 2, platform::Rect{50, 40, 99, 59}));
  EXPECT_FALSE(painter.DrawFixedCell(dc, 0, 2, platform::Rect{50, 0, 99, 19}));
  EXPECT_FALSE(painter.RedrawCell(dc, 2, 2));
  EXPECT_TRUE(dc.Calls().empty());
  grid.SetRedraw(true);
  // RedrawCell looks up the rectangle itself, from (100, 40) to (149, 59), so the lines end one
  // pixel outside it, at x 150 and y 60.
  EXPECT_TRUE(painter.RedrawCell(dc, 2, 2));
  // A redrawn normal cell brings its own grid lines.
  EXPECT_EQ(dc.CallsStartingWith("LineTo("), (std::vector<std::string>{"LineTo(150,59)", "LineTo(149,60)"}));
  // Row 5 is the last one, but columns end at 4, so there is no such cell.
  EXPECT_FALSE(painter.RedrawCell(dc, 5, 5));
}

}  // namespace
