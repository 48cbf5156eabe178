/*
 * Checks the list of sheets to print, the drawing of a page and the text of its header without a
 * printer or sheet files. The fixture fills the list with three empty sheets, and the tests look
 * them up by id or by position. Drawing goes to a recording device context, whose list of calls
 * shows what was drawn or that nothing was. A page is drawn only after PrepareSheets, so one test
 * asks for the same page before and after it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/RecordingDC.h"
#include "qzstudio/report/FBD_Print.h"
#include "qzstudio/report/ReportContext.h"
#include "qzstudio/report/ReportDrawer.h"

using platform::RecordingDC;
using platform::Rect;

namespace {

class SheetItems : public testing::Test {
 protected:
  SheetItems() {
    // 0x10001 is 65537, and its low sixteen bits are 1: the first sheet therefore answers to id 1,
    // while 7 and 42 fit in sixteen bits and stay as they are.
    for (int id : {0x10001, 7, 42}) {
      render.GetSheetItems().push_back(
          std::make_unique<PrintSheetItem>(id, "Sheet", "sheet.fbd", "01/02/2026 03:04:05"));
    }
  }
  FBD_Print render;
};

TEST_F(SheetItems, FoundByTheLowSixteenBitsOfTheirId) {
  EXPECT_EQ(render.FindItemById(1), render.GetSheetItems()[0].get());
  EXPECT_EQ(render.FindItemById(42), render.GetSheetItems()[2].get());
  EXPECT_EQ(render.FindItemById(8), nullptr);
  EXPECT_EQ(render.GetSheetItems()[0]->GetDocumentId(), 1);
}

TEST_F(SheetItems, PageOfAnItem) {
  render.GetSheetItems()[1]->SetIncluded(false);
  render.GetSheetItems()[1]->GetSheetView().SetSheetSize(3000, 2000);
  SheetPageInfo page;
  // The argument is a position in the list, not an id: 1 is the sheet with id 7, and 3 is one past
  // the last and fails. An excluded sheet is still described, with its flag cleared.
  ASSERT_TRUE(render.GetSheetPage(1, &page));
  EXPECT_FALSE(page.included);
  EXPECT_EQ(page.extent, (platform::Size{3000, 2000}));
  EXPECT_EQ(page.fileName, "sheet.fbd");
  EXPECT_EQ(page.dateText, "01/02/2026 03:04:05");
  EXPECT_FALSE(render.GetSheetPage(3, &page));
}

TEST_F(SheetItems, PagesAreDrawnOnlyOncePreparedAndWithALayout) {
  RecordingDC dc;
  ReportContext context;
  PageLayoutInfo layout;
  layout.currentTile = 1;
  const Rect rect{0, 0, 1000, 1000};
  EXPECT_EQ(render.RenderPage(&layout, dc, &rect, nullptr, context, 1), 0);
  EXPECT_TRUE(dc.Calls().empty());
  render.PrepareSheets(nullptr);
  EXPECT_EQ(render.RenderPage(&layout, dc, &rect, nullptr, context, 1), 1);
  EXPECT_FALSE(dc.Calls().empty());  // the page frame of the empty sheet
  // Forgets the frame's calls, so that the empty list at the end covers the later requests: one
  // without a layout, then tile 3 and tile 0.
  dc.Clear();
  // The field of a report label: no layout, nothing answered.
  ReportElement label(ReportElement::kLabel);
  context.fieldValue = "kept";
  EXPECT_EQ(render.RenderPage(nullptr, dc, nullptr, &label, context, 1), 0);
  EXPECT_EQ(context.fieldValue, "kept");
  layout.currentTile = 3;
  EXPECT_EQ(render.RenderPage(&layout, dc, &rect, nullptr, context, 0), 0);
  layout.currentTile = 0;
  EXPECT_EQ(render.RenderPage(&layout, dc, &rect, nullptr, context, 2), 0);
  EXPECT_TRUE(dc.Calls().empty());
}

TEST(PrintSheetItem, DateTextOfAFileOrOfNow) {
  const std::string text = PrintSheetItem::FileDateText("/nonexistent/sheet.fbd");
  // Ten characters of date, a space and eight of time make 19. Only the shape can be checked, as
  // the value depends on the clock or the file system; the length is asserted first because the
  // indexing below relies on it.
  ASSERT_EQ(text.size(), 19u);
  EXPECT_EQ(text[2], '/');
  EXPECT_EQ(text[10], ' ');
  EXPECT_EQ(PrintSheetItem::FileDateText("/").size(), 19u);
}

TEST(ReportDrawer, HeaderLinesInVerdanaBlackOnWhiteOfAnyLength) {
  ReportDrawer drawer;
  RecordingDC dc;
  // 11 characters and 300 more: the 311 must reach the device in a single call, neither cut nor
  // split.
  const std::string longLine = "File Name: " + std::string(300, 'x');
  drawer.DrawHeaderText(dc, platform::Point{12, 2037}, longLine, 47);
  ASSERT_EQ(dc.DrawnTexts().size(), 1u);
  EXPECT_EQ(dc.DrawnTexts()[0], longLine);
  EXPECT_EQ(dc.CallsStartingWith("Font(Verdana,47,400)").size(), 1u);
  EXPECT_EQ(dc.CallsStartingWith("TextColor(0x000000)").size(), 1u);
  EXPECT_EQ(dc.CallsStartingWith("BkColor(0xFFFFFF)").size(), 1u);
  EXPECT_TRUE(dc.CallsStartingWith("Rectangle").empty());  // no frame
  // The text starts 4 dots right of and below the given point: 12 + 4 = 16 and 2037 + 4 = 2041.
  // Matching the prefix leaves the rest of the rectangle open.
  const std::vector<std::string> out = dc.CallsStartingWith("DrawText(16,2041,");
  EXPECT_EQ(out.size(), 1u) << testing::PrintToString(dc.Calls());
}

}  // namespace
