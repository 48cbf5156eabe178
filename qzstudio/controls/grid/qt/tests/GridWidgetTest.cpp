/*
 * Runs the Qt grid widget end to end and checks what comes out: rendered pixels, scroll bar
 * values, colours, a saved text file and a printed PDF. Most tests build a grid, fill it, give it
 * one kind of input and run the event loop where the effect arrives through queued events. The
 * application palette and the PDF print file belong to the whole process, so the tests that change
 * them set them back before they end. Printed output is read back as text through command line
 * tools.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/DrawTextFormat.h"
#include "platform/Format.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/tests/ImageCompare.h"
#include "qzstudio/controls/grid/qt/CGridCtrl.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// Needs QZ_TEST_DATA in the environment, because a std::string cannot be built from the null that
// getenv returns for an unset variable.
std::string Golden(const char* name) { return std::string(std::getenv("QZ_TEST_DATA")) + "/" + name; }

// A grid of variables as the configuration page shows one: a heading row and a
// numbering column, texts "Rr Cc".
void Fill(CGridCtrl& grid, int32_t rows, int32_t columns) {
  grid.SetRowCount(rows);
  grid.SetColumnCount(columns);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t col = 0; col < columns; ++col) {
      // The indexes count the fixed cells too, so a grid of 160 rows and 5 columns ends with "R159
      // C4".
      grid.SetItemText(row, col, platform::Format("R%d C%d", row, col));
      grid.SetItemFormat(row, col,
                         platform::DT_SINGLELINE | platform::DT_VCENTER | (col == 0 ? platform::DT_CENTER : 0));
    }
  }
}

TEST(GridWidget, FocusCellHeadingsAreSunkenAndSemibold) {
  CGridCtrl grid;
  grid.resize(420, 220);
  Fill(grid, 8, 6);
  // Selected but without the focus, so the image holds both looks.
  grid.SetItemState(5, 4, CELLSTATE_SELECTED);
  grid.SetItemState(3, 2, CELLSTATE_SELECTED);
  grid.SetFocusCell(3, 2);  // selected and focused: drawn as focused
  grid.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(platform::testing::MatchesGolden(grid.grab().toImage(), Golden("grid_focus.png"), {24, 40}));
}

TEST(GridWidget, ScrollBarsShowTheGridsScrollSettings) {
  CGridCtrl grid;
  grid.resize(600, 200);
  Fill(grid, 100, 4);
  grid.show();
  QCoreApplication::processEvents();
  const ScrollBarRange range = grid.GetScrollBarRange(GridScrollBar::kVertical);
  ASSERT_TRUE(range.enabled);
  QScrollBar* bar = grid.verticalScrollBar();
  EXPECT_TRUE(bar->isVisible());
  // range.max is the last pixel and not the last position, while Qt's maximum is the highest value
  // the bar can take. With max 179 and page 80 the bar must stop at 100.
  EXPECT_EQ(bar->maximum(), range.max - range.page + 1);
  EXPECT_EQ(bar->pageStep(), range.page);

  // A page request from the bar scrolls the grid by a page.
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(grid.GetScrollPos32(GridScrollBar::kVertical), range.page);
  EXPECT_EQ(bar->value(), range.page);
  // The other direction: a scroll made by the grid itself must move the bar.
  grid.OnVScroll(SB_BOTTOM);
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
}

TEST(GridWidget, WheelNotchesScrollLinesLater) {
  CGridCtrl grid;
  grid.resize(300, 200);
  Fill(grid, 100, 4);
  grid.show();
  const int32_t line = grid.GetRowHeight(1);
  // Leaves the top first, since an upward scroll from position 0 would have nowhere to go.
  grid.OnVScroll(SB_PAGEDOWN);
  const int32_t before = grid.GetScrollPos32(GridScrollBar::kVertical);
  // An angle delta of 120 is one notch away from the user, which scrolls up.
  QWheelEvent wheel(QPointF(50, 50), grid.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(grid.viewport(), &wheel);
  EXPECT_EQ(grid.GetScrollPos32(GridScrollBar::kVertical), before);  // posted, not yet handled
  QCoreApplication::processEvents();
  // One notch is worth wheelScrollLines() line requests of one row height each: 3 lines of 20
  // pixels would lower the position by 60.
  EXPECT_EQ(grid.GetScrollPos32(GridScrollBar::kVertical), before - QApplication::wheelScrollLines() * line);
}

TEST(GridWidget, ColoursFollowThePaletteUnlessSet) {
  const QPalette original = QApplication::palette();
  CGridCtrl grid;
  // Set before the palette changes, so the check below shows that an explicit colour survives the
  // change.
  grid.SetFixedTextColor(platform::MakeColor(10, 20, 30));
  QPalette changed = original;
  changed.setColor(QPalette::Base, QColor(1, 2, 3));
  changed.setColor(QPalette::Text, QColor(4, 5, 6));
  QApplication::setPalette(changed);
  QCoreApplication::processEvents();
  EXPECT_EQ(grid.GetTextBkColor(), platform::MakeColor(1, 2, 3));
  EXPECT_EQ(grid.GetTextColor(), platform::MakeColor(4, 5, 6));
  EXPECT_EQ(grid.GetFixedTextColor(), platform::MakeColor(10, 20, 30));
  // Later tests in this process would otherwise draw with the changed colours.
  QApplication::setPalette(original);
}

TEST(GridWidget, TextFilesSizeTheColumnsToTheirTexts) {
  qztest::TempFile file("grid.csv");
  qztest::WriteWholeFile(file.path(), "Name,Address\nStart,%IX0.0\nAVeryLongVariableName,%QX0.1\n");
  // Starts with three columns, so loading the two-column file has to shrink the grid as well as
  // fill it.
  CGridCtrl grid(nullptr, 3, 3, 1, 1);
  ASSERT_TRUE(grid.Load(file.path()));
  EXPECT_EQ(grid.GetColumnCount(), 2);
  EXPECT_EQ(grid.GetItemText(2, 0), "AVeryLongVariableName");
  // The longest text has 21 characters in column 0 and 7 in column 1.
  EXPECT_GT(grid.GetColumnWidth(0), grid.GetColumnWidth(1));
  qztest::TempFile copy("copy.csv");
  ASSERT_TRUE(grid.Save(copy.path()));
  // The round trip must give the same bytes, the final line feed included.
  EXPECT_EQ(qztest::ReadWholeFile(copy.path()), qztest::ReadWholeFile(file.path()));
}

// The text of a PDF's pages and its page count, by the poppler tools.
std::string PdfText(const std::string& pdf) {
  // The "-" sends the text to standard output, and -layout keeps the cells of a printed row
  // together on one line, which the search for "R1 C1 " relies on.
  int exitCode = 0;
  return qztest::RunTool({"pdftotext", "-layout", pdf, "-"}, exitCode);
}

int PdfPages(const std::string& pdf) {
  int exitCode = 0;
  const std::string info = qztest::RunTool({"pdfinfo", pdf}, exitCode);
  const std::size_t at = info.find("Pages:");
  // Skips the 6 characters of "Pages:"; atoi passes over the blanks before the number. The -1 for
  // a missing entry fails the caller's check for more than one page.
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

TEST(GridWidget, PrintsPagesToAPdfFile) {
  qztest::TempFile pdf("grid.pdf");
  platform::SetPdfPrintFile(pdf.path());
  EXPECT_EQ(platform::DefaultPrinterName(), "PDF file");
  QWidget page;
  page.setWindowTitle("Variables");
  // Declared after its parent so that it is destroyed first. In the other order the parent's
  // destructor would delete a child that lives on the stack.
  CGridCtrl grid(&page);
  Fill(grid, 160, 5);
  grid.Print();
  platform::SetPdfPrintFile("");
  const int pages = PdfPages(pdf.path());
  ASSERT_GT(pages, 1);
  const std::string text = PdfText(pdf.path());
  EXPECT_NE(text.find(platform::Format("Page 1 of %d", pages)), std::string::npos);
  EXPECT_NE(text.find(platform::Format("Page %d of %d", pages, pages)), std::string::npos);
  EXPECT_NE(text.find("Variables"), std::string::npos);
  EXPECT_NE(text.find("R159 C4"), std::string::npos);
  // Each page starts where the one before stopped: every row is printed once.
  for (int32_t row = 1; row < 160; row += 13) {
    // The leading R keeps row 14 from matching inside "R114 C1 ", so a second hit means a row
    // printed twice.
    const std::string cell = platform::Format("R%d C1 ", row);
    const std::size_t first = text.find(cell);
    EXPECT_NE(first, std::string::npos) << cell;
    EXPECT_EQ(text.find(cell, first + 1), std::string::npos) << cell;
  }
}

TEST(GridWidget, NothingIsPrintedWithoutRows) {
  qztest::TempFile pdf("empty.pdf");
  platform::SetPdfPrintFile(pdf.path());
  // The single row is the fixed heading, which leaves no rows of data to print.
  CGridCtrl grid(nullptr, 1, 3, 1, 1);
  grid.Print();
  platform::SetPdfPrintFile("");
  EXPECT_TRUE(qztest::ReadWholeFile(pdf.path()).empty());
}

}  // namespace
