#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qzstudio/controls/grid/GridGeometry.h"
#include "qzstudio/controls/grid/tests/TestGrid.h"

namespace {

// 10 x 10 cells of 50 x 20 pixels after a fixed column 40 wide and a fixed row.
class GridGeometryTest : public ::testing::Test {
 protected:
  GridGeometryTest() : grid(10, 10, 1, 1) {
    grid.Layout(20, 50, 215, 100);
    grid.SetColumnWidth(0, 40);
    grid.RecalcScrollBars();
    grid.ClearLog();
  }
  TestGrid grid;
};

TEST_F(GridGeometryTest, HitTestsColumnsAndRows) {
  const struct {
    platform::Point point;
    bool allowFixed;
    CCellID cell;
  } cases[] = {
      {{45, 25}, false, {1, 1}},   // the first non-fixed column
      {{30, 25}, false, {1, -1}},  // inside the fixed column
      {{30, 25}, true, {1, 0}},
      {{30, 5}, true, {0, 0}},
      {{40 + 9 * 50, 25}, false, {1, -1}},  // past the last column
      {{40 + 9 * 50 - 1, 25}, false, {1, 9}},
      {{-1, -1}, true, {-1, -1}},
      {{45, 20 + 9 * 20}, false, {-1, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(grid.HitTestCell(c.point, c.allowFixed), c.cell) << c.point.x << "," << c.point.y;
  }
}

TEST_F(GridGeometryTest, CellRectanglesAreInclusiveAndFollowTheScrolling) {
  platform::Rect rect;
  ASSERT_TRUE(grid.GetCellRect(1, 1, &rect));
  EXPECT_EQ(rect, (platform::Rect{40, 20, 89, 39}));
  grid.OnVScroll(SB_LINEDOWN);
  EXPECT_EQ(grid.GetTopLeftScrollCell(), CCellID(2, 1));
  EXPECT_FALSE(grid.GetCellRect(1, 1, &rect));  // scrolled out
  ASSERT_TRUE(grid.GetCellRect(2, 1, &rect));
  EXPECT_EQ(rect, (platform::Rect{40, 20, 89, 39}));
  ASSERT_TRUE(grid.GetCellRect(0, 1, &rect));  // the heading scrolls with its column only
  EXPECT_EQ(rect, (platform::Rect{40, 0, 89, 19}));
  ASSERT_TRUE(grid.GetCellRectRect(CCellRect(2, 1, 3, 2), &rect));
  EXPECT_EQ(rect, (platform::Rect{40, 20, 139, 59}));
  EXPECT_EQ(grid.HitTestCell({45, 25}), CCellID(2, 1));
  EXPECT_EQ(grid.GetVirtualWidth(), 40 + 9 * 50);
  EXPECT_EQ(grid.GetFixedRowHeight(), 20);
}

TEST_F(GridGeometryTest, PartlyClippedCellsAreVisible) {
  // Columns 1 to 3 end at 190; column 4 starts inside the client area (215) and is cut.
  EXPECT_TRUE(grid.IsCellVisible(1, 4));
  EXPECT_FALSE(grid.IsCellVisible(1, 5));
  EXPECT_TRUE(grid.IsCellVisible(0, 0));
  EXPECT_EQ(grid.GetVisibleCellRect(), CCellRect(1, 1, 4, 4));
  EXPECT_EQ(grid.GetWhollyVisibleCellRect(), CCellRect(1, 1, 4, 3));  // row 4 ends at the client's bottom
  platform::Rect covered;
  grid.GetVisibleCellRect(&covered);
  EXPECT_EQ(covered, (platform::Rect{0, 0, 215, 100}));

  grid.EnsureVisible(1, 4);  // one more line to the right for the cut cell
  EXPECT_EQ(grid.GetScrollPos32(GridScrollBar::kHorizontal), 50);
  EXPECT_EQ(grid.scrolls, (std::vector<std::string>{"-50,0"}));
  EXPECT_EQ(grid.GetTopLeftScrollCell(), CCellID(1, 2));

  grid.EnsureVisible(7, 2);  // three rows below the visible ones
  EXPECT_EQ(grid.GetTopLeftScrollCell(), CCellID(4, 2));
  EXPECT_TRUE(grid.IsCellVisible(7, 2));
  grid.EnsureVisible(2, 1);
  EXPECT_EQ(grid.GetTopLeftScrollCell(), CCellID(2, 1));

  grid.window = false;
  EXPECT_FALSE(grid.IsCellVisible(2, 1));
  EXPECT_FALSE(grid.InvalidateCellRect(CCellID(2, 1)));
}

TEST_F(GridGeometryTest, DividersLieWithinThreePixelsInsideTheHeadings) {
  const struct {
    platform::Point point;
    bool row, column;
  } cases[] = {
      {{10, 2}, false, false},   // just below the top of row 0
      {{10, 22}, true, false},   // 2 below the top of row 1
      {{10, 18}, true, false},   // 2 above the bottom of row 0
      {{10, 30}, false, false},  // the middle of row 1
      {{45, 22}, false, false},  // outside the fixed column
      {{42, 5}, false, true},    // 2 right of column 1's left edge
      {{2, 5}, false, false},    // column 0 has no divider at its left
      {{38, 5}, false, true},    // 2 left of column 0's right edge
      {{42, 25}, false, false},  // outside the fixed row
  };
  for (const auto& c : cases) {
    EXPECT_EQ(grid.IsOverRowDivider(c.point), c.row) << c.point.x << "," << c.point.y;
    EXPECT_EQ(grid.IsOverColumnDivider(c.point), c.column) << c.point.x << "," << c.point.y;
  }
}

TEST_F(GridGeometryTest, ScrollBarsGetTheirRealRangeAtOnce) {
  EXPECT_EQ(grid.GetScrollBarRange(GridScrollBar::kVertical), (ScrollBarRange{true, 0, 9 * 20 - 1, 80}));
  EXPECT_EQ(grid.GetScrollBarRange(GridScrollBar::kHorizontal), (ScrollBarRange{true, 0, 9 * 50 - 1, 175}));
  TestGrid small(3, 3, 1, 1);
  small.Layout(20, 50, 400, 400);
  EXPECT_EQ(small.GetScrollBarRange(GridScrollBar::kVertical), (ScrollBarRange{false, 0, 0, 0}));
  small.SetRowCount(40);  // outgrows the window: the bar gets its real range in this recalculation
  const int32_t scrolled = 2 * 20 + 37 * small.GetDefaultCellHeight();
  EXPECT_EQ(small.GetScrollBarRange(GridScrollBar::kVertical), (ScrollBarRange{true, 0, scrolled - 1, 380}));
  // The bar's room is taken from the client area once the bar is there.
  small.SetScrollBarSizes(16, 16);
  small.RecalcScrollBars();
  EXPECT_EQ(small.GetUsableClientRect(), (platform::Rect{0, 0, 384, 400}));
  small.SetRowCount(3);
  EXPECT_EQ(small.GetScrollBarRange(GridScrollBar::kVertical).enabled, false);
  EXPECT_EQ(small.GetScrollPos32(GridScrollBar::kVertical), 0);
  // Nothing is recalculated while drawing is off.
  small.SetRedraw(false);
  small.SetRowCount(40);
  EXPECT_EQ(small.GetScrollBarRange(GridScrollBar::kVertical).enabled, false);
}

TEST_F(GridGeometryTest, ScrollRequests) {
  grid.OnVScroll(SB_LINEDOWN);
  EXPECT_EQ(grid.GetScrollPos32(GridScrollBar::kVertical), 20);
  EXPECT_EQ(grid.scrolls, (std::vector<std::string>{"0,-20"}));
  EXPECT_EQ(grid.invalidated, (std::vector<platform::Rect>{{0, 80, 215, 100}}));
  grid.ClearLog();
  grid.OnVScroll(SB_LINEUP);
  EXPECT_EQ(grid.GetScrollPos32(GridScrollBar::kVertical), 0);
  EXPECT_EQ(grid.scrolls, (std::vector<std::string>{"0,20"}));
  EXPECT_EQ(grid.invalidated, (std::vector<platform::Rect>{{0, 20, 215, 40}}));
  grid.ClearLog();
  grid.OnVScroll(SB_LINEUP);  // at the top already
  EXPECT_TRUE(grid.scrolls.empty());
  EXPECT_TRUE(grid.invalidated.empty());

  grid.OnVScroll(SB_PAGEDOWN);  // one page is the area below the headings
  EXPECT_EQ(grid.GetScrollPos32(GridScrollBar::kVertical), 80);
  EXPECT_EQ(grid.GetTopLeftScrollCell(), CCellID(5, 1));
  grid.OnVScroll(SB_THUMBTRACK, 45);
  EXPECT_EQ(grid.GetTopLeftScrollCell(), CCellID(4, 1));

  // At the bottom a page down moves nothing; at the right end neither does a line right.
  grid.OnVScroll(SB_BOTTOM);
  const int32_t bottom = grid.GetScrollPos32(GridScrollBar::kVertical);
  EXPECT_EQ(bottom, 9 * 20 - 80);
  const CCellID lastTopLeft = grid.GetTopLeftScrollCell();
  grid.ClearLog();
  grid.OnVScroll(SB_PAGEDOWN);
  EXPECT_EQ(grid.GetScrollPos32(GridScrollBar::kVertical), bottom);
  EXPECT_EQ(grid.GetTopLeftScrollCell(), lastTopLeft);
  EXPECT_TRUE(grid.scrolls.empty());
  grid.OnHScroll(SB_RIGHT);
  EXPECT_EQ(grid.gridInvalidations, 1);
  const int32_t right = grid.GetScrollPos32(GridScrollBar::kHorizontal);
  EXPECT_EQ(right, 9 * 50 - 175);
  grid.ClearLog();
  grid.OnHScroll(SB_LINERIGHT);
  EXPECT_EQ(grid.GetScrollPos32(GridScrollBar::kHorizontal), right);
  EXPECT_TRUE(grid.scrolls.empty());
  EXPECT_TRUE(grid.invalidated.empty());
  grid.OnHScroll(SB_LEFT);
  grid.OnVScroll(SB_TOP);
  EXPECT_EQ(grid.GetTopLeftScrollCell(), CCellID(1, 1));
  EXPECT_EQ(grid.gridInvalidations, 2);
}

TEST(GridGeometry, WheelNotchesBecomeScrollRequests) {
  const struct {
    int32_t lines;
    int16_t distance;
    std::vector<int> codes;
  } cases[] = {
      {3, 120, {SB_LINEUP, SB_LINEUP, SB_LINEUP}},
      {3, -120, {SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN}},
      {3, 60, {SB_LINEUP}},
      {3, 0, {}},
      {-1, 120, {SB_PAGEUP}},
      {-1, -240, {SB_PAGEDOWN, SB_PAGEDOWN}},
      {-1, 60, {}},
  };
  for (const auto& c : cases) {
    TestGrid grid;
    grid.SetMouseScrollLines(c.lines);
    EXPECT_EQ(grid.GetWheelScrollCodes(c.distance), c.codes) << c.lines << " " << c.distance;
  }
}

TEST(GridGeometry, ExpandToFitSharesTheDifference) {
  const struct {
    int32_t client;
    std::vector<int32_t> widths;
  } cases[] = {
      {310, {104, 103, 103}},
      {290, {96, 97, 97}},
      {300, {100, 100, 100}},
      {301, {101, 100, 100}},
  };
  for (const auto& c : cases) {
    TestGrid grid(2, 3);
    grid.Layout(20, 100, c.client, 45);
    grid.ExpandColumnsToFit();
    std::vector<int32_t> widths;
    for (int32_t col = 0; col < 3; ++col) widths.push_back(grid.GetColumnWidth(col));
    EXPECT_EQ(widths, c.widths) << c.client;
    grid.ExpandRowsToFit();
    EXPECT_EQ(grid.GetRowHeight(0), 23);
    EXPECT_EQ(grid.GetRowHeight(1), 22);
  }
}

TEST(GridGeometry, AutoSizeMeasuresTheCells) {
  TestGrid grid(3, 2, 1, 0);
  grid.SetGridFont(platform::Font{"Verdana", 10});  // 5 units a character, margin 5
  grid.SetItemText(0, 1, "head");
  grid.SetItemText(1, 1, "ab");
  grid.SetItemText(2, 1, "abcdef");
  EXPECT_TRUE(grid.AutoSizeColumn(1));
  EXPECT_EQ(grid.GetColumnWidth(1), 6 * 5 + 4 * 5);
  EXPECT_TRUE(grid.AutoSizeRow(2));
  EXPECT_EQ(grid.GetRowHeight(2), 10 + 2 * 5);
  EXPECT_FALSE(grid.AutoSizeColumn(2));
  grid.AutoSize();
  EXPECT_EQ(grid.GetColumnWidth(0), 4 * 5);  // empty texts: the margins only
  grid.measuring = false;
  EXPECT_FALSE(grid.AutoSizeColumn(1));
}

}  // namespace
