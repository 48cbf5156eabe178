#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Format.h"
#include "platform/RecordingDC.h"
#include "qzstudio/controls/grid/GridPrintout.h"
#include "qzstudio/controls/grid/tests/TestGrid.h"

namespace {

// 45 rows of 20 (one fixed) by 3 columns of 100, texts "row:col", on a page of
// 1000 x 1414 pixels. The recording context measures the printer font (height 9) at
// 4 units a character: the logical page is 300 + 8 * 4 = 332 wide and 469 high, and
// 469 - 20 - 6 * 9 = 395 are left for the rows of a page.
class GridPrintoutTest : public ::testing::Test {
 protected:
  GridPrintoutTest() : grid(45, 3, 1, 1), printout(grid) {
    grid.Layout(20, 100, 400, 300);
    for (int32_t row = 0; row < 45; ++row) {
      for (int32_t col = 0; col < 3; ++col) grid.SetItemText(row, col, platform::Format("%d:%d", row, col));
    }
    info.paper = platform::Size{1000, 1414};
    info.appTitle = "qzstudio";
    info.caption = "Variables";
    info.printTime = 1700000000;
  }
  TestGrid grid;
  GridPrintout printout;
  GridPrintInfo info;
  platform::RecordingDC dc;
};

TEST_F(GridPrintoutTest, RowsPastThePageHeightStartTheNextPage) {
  ASSERT_TRUE(printout.BeginPrinting(dc, info));
  EXPECT_EQ(printout.CharacterSize(), (platform::Size{4, 9}));
  EXPECT_EQ(printout.LogicalPageSize(), (platform::Size{332, 469}));
  EXPECT_EQ(printout.PageHeight(), 395);
  EXPECT_EQ(info.lastPage, 3);
  EXPECT_EQ(info.currentPage, 1);
  // Rows 1 to 19 fill 380; row 20 would cross 395 and starts page 2, row 39 page 3.
  EXPECT_EQ(printout.FirstRowOfPage(1), 1);
  EXPECT_EQ(printout.FirstRowOfPage(2), 20);
  EXPECT_EQ(printout.FirstRowOfPage(3), 39);
  EXPECT_EQ(printout.FirstRowOfPage(4), 45);

  const struct {
    int32_t page;
    const char* first;
    const char* last;
    const char* absent;
  } pages[] = {{1, "1:1", "19:2", "20:0"}, {2, "20:0", "38:2", "39:0"}, {3, "39:0", "44:2", "19:2"}};
  for (const auto& p : pages) {
    info.currentPage = p.page;
    dc.Clear();
    printout.PrintPage(dc, info);
    const std::vector<std::string> texts = DrawnTexts(dc);
    EXPECT_TRUE(Has(texts, p.first)) << p.page;
    EXPECT_TRUE(Has(texts, p.last)) << p.page;
    EXPECT_FALSE(Has(texts, p.absent)) << p.page;
    EXPECT_TRUE(Has(texts, "0:1")) << p.page;  // the column headings on every page
    EXPECT_TRUE(Has(texts, platform::Format("Page %d of 3", p.page)));
  }
}

TEST_F(GridPrintoutTest, HeaderAndFooter) {
  ASSERT_TRUE(printout.BeginPrinting(dc, info));
  dc.Clear();
  printout.PrintPage(dc, info);
  const std::vector<std::string> texts = DrawnTexts(dc);
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 2),
            (std::vector<std::string>{"qzstudio", "Variables"}));
  EXPECT_EQ(std::vector<std::string>(texts.end() - 2, texts.end()),
            (std::vector<std::string>{"Page 1 of 3", GridPrintout::DateTimeText(info.printTime)}));
  // The header's text in the bold printer font, right-aligned and centred on its height,
  // four character widths in from the page's edge.
  const std::vector<std::string> calls = dc.Calls();
  EXPECT_TRUE(std::find(calls.begin(), calls.end(), "Font(Times New Roman,-9,700)") != calls.end());
  const std::vector<std::string> drawn = dc.CallsStartingWith("DrawText(");
  EXPECT_EQ(drawn.front().substr(0, drawn.front().find(",\"")), "DrawText(16,4,316,18,right");
}

TEST_F(GridPrintoutTest, NothingToPrintWithoutNonFixedRows) {
  TestGrid headings(1, 3, 1, 1);
  GridPrintout empty(headings);
  EXPECT_FALSE(empty.BeginPrinting(dc, info));
  EXPECT_EQ(info.lastPage, 0);
  GridPrintInfo noPaper;
  EXPECT_FALSE(printout.BeginPrinting(dc, noPaper));
}

TEST(GridPrintoutText, DateAndTimeInTheCLocaleForm) {
  const std::string text = GridPrintout::DateTimeText(0);
  // "Thu Jan  1 00:00:00 1970" where the local time zone is UTC.
  ASSERT_EQ(text.size(), 24u);
  EXPECT_EQ(text[3], ' ');
  EXPECT_EQ(text[7], ' ');
  EXPECT_EQ(text.substr(13, 1), ":");
  EXPECT_TRUE(text.ends_with("1970") || text.ends_with("1969"));
}

}  // namespace
