/*
 * Lays the grid out on a logical page and draws it one page at a time. BeginPrinting must run
 * first: it measures the printer font and sets the character size, logical page size and row space
 * that the other methods read. PrintPage then places header, column headings, rows and footer by
 * moving an Origin down the page, and FirstRowOfPage tells it where the page's rows begin. The
 * parts compute in their own coordinates from 0 and go through Origin::Map when drawn. Cells are
 * painted by a GridPainter in printing mode, with their lines added by CellLines.
 */
#include "qzstudio/controls/grid/GridPrintout.h"

#include <cstdint>

#include "platform/DrawTextFormat.h"
#include "platform/Format.h"
#include "qzstudio/controls/grid/GridPainter.h"

namespace {

using platform::Rect;

// DT_NOPREFIX makes an ampersand in a title or caption print as itself instead of underlining the
// next letter.
constexpr uint32_t kLineFormat = platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_NOPREFIX;
const platform::Pen kBlackPen{platform::PenStyle::kSolid, 0, 0x000000};

// a * b / c rounded to the nearest whole number.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  // The product is taken in 64 bits so that it cannot overflow. Half the divisor is added away
  // from zero: 7 * 3 / 2 gives (21 + 1) / 2 = 11, and -7 * 3 / 2 gives -11. c must not be 0.
  const int64_t product = static_cast<int64_t>(a) * b;
  const int64_t half = (product < 0) != (c < 0) ? -(c / 2) : c / 2;
  return static_cast<int32_t>((product + half) / c);
}

}  // namespace

platform::Font GridPrintout::PrinterFont() { return platform::Font{"Times New Roman", -9, platform::Font::kNormal}; }

std::string GridPrintout::DateTimeText(std::time_t when) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  localtime_r(&when, &local);
  // The names come from the tables above, so the program's locale does not change them. tm_mon
  // counts from 0 and tm_year from 1900, so 70 prints as 1970; %2d pads a one-digit day with a
  // space.
  return platform::Format("%s %s %2d %02d:%02d:%02d %d", kDays[local.tm_wday % 7], kMonths[local.tm_mon % 12],
                          local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
}

bool GridPrintout::BeginPrinting(platform::DeviceContext& dc, GridPrintInfo& info) {
  // The paper test also protects the division by paper.cx further down. Nothing has been changed
  // yet when this returns false.
  if (grid_.GetFixedRowCount() >= grid_.GetRowCount() || info.paper.cx <= 0 || info.paper.cy <= 0) return false;
  {
    platform::ScopedFont font(dc, PrinterFont());
    const platform::Size extent = dc.MeasureString(std::string_view(kMeasureText, 52));
    // The average character width in whole units, with the fraction dropped: an extent of 270
    // gives 5.
    charSize_ = platform::Size{extent.cx / 52, extent.cy};
  }
  logicalPage_.cx = grid_.GetVirtualWidth() + 2 * kSideMargin * charSize_.cx;
  // Gives the logical page the paper's proportions, so that text and cells are scaled alike both
  // ways: 800 wide on paper of 2000 by 3000 becomes 1200 high.
  logicalPage_.cy = MulDiv(logicalPage_.cx, info.paper.cy, info.paper.cx);
  // Besides header and footer, two character heights stay free. With a page 1200 high, fixed rows
  // of 20 and characters 12 high, 1200 - 20 - 6 * 12 leaves 1108.
  pageHeight_ = logicalPage_.cy - grid_.GetFixedRowHeight() - (kHeaderHeight + kFooterHeight + 2) * charSize_.cy;
  int32_t pages = 1;
  int32_t running = 0;
  for (int32_t row = grid_.GetFixedRowCount(); row < grid_.GetRowCount(); ++row) {
    running += grid_.GetRowHeight(row);
    // The row that overflows opens the next page and counts there: with room for 100 and rows of
    // 40, the third row makes 120, so page 2 starts with 40.
    if (running > pageHeight_) {
      ++pages;
      running = grid_.GetRowHeight(row);
    }
  }
  info.lastPage = pages;
  info.currentPage = 1;
  return true;
}

// Repeats the summing of BeginPrinting from the first row on each call. The two loops must break
// pages by the same rule, or the starts found here would not fit the page count.
int32_t GridPrintout::FirstRowOfPage(int32_t page) const {
  const int32_t fixed = grid_.GetFixedRowCount();
  if (page <= 1) return fixed;
  int32_t pages = 1;
  int32_t running = 0;
  for (int32_t row = fixed; row < grid_.GetRowCount(); ++row) {
    running += grid_.GetRowHeight(row);
    if (running > pageHeight_) {
      running = grid_.GetRowHeight(row);
      if (++pages == page) return row;
    }
  }
  return grid_.GetRowCount();
}

void GridPrintout::PrintPage(platform::DeviceContext& dc, const GridPrintInfo& info) const {
  platform::ScopedFont font(dc, PrinterFont());
  // Map subtracts the origin, so negative values move things right and down: with characters 5
  // wide, x is -20 and column 0 lands at 20.
  Origin origin{-kSideMargin * charSize_.cx, 0};
  PrintHeader(dc, info, origin);
  // One character height more than the header, as a gap before the headings.
  origin.y -= (kHeaderHeight + 1) * charSize_.cy;
  PrintColumnHeadings(dc, origin);
  origin.y -= grid_.GetFixedRowHeight();
  PrintRows(dc, FirstRowOfPage(info.currentPage), origin);
  // Set from the page's bottom and not from where the rows ended: 24 - 1200 = -1176 puts the
  // footer's top at 1176, whatever the page holds.
  PrintFooter(dc, info, Origin{-kSideMargin * charSize_.cx, kFooterHeight * charSize_.cy - logicalPage_.cy});
}

void GridPrintout::Line(platform::DeviceContext& dc, const Origin& origin, platform::Point from,
                        platform::Point to) const {
  dc.MoveTo(origin.Map(from));
  dc.LineTo(origin.Map(to));
}

void GridPrintout::PrintHeader(platform::DeviceContext& dc, const GridPrintInfo& info, const Origin& origin) const {
  platform::Font bold = PrinterFont();
  bold.weight = platform::Font::kBold;
  platform::ScopedFont font(dc, bold);
  dc.SetBackgroundMode(platform::BackgroundMode::kTransparent);
  // Taking off both side margins leaves exactly the grid's width, so the rule and the
  // right-aligned title end with the last column.
  const Rect rect{0, 0, logicalPage_.cx - 2 * kSideMargin * charSize_.cx, kHeaderHeight * charSize_.cy};
  platform::DrawFormattedText(dc, info.appTitle, origin.Map(rect), kLineFormat | platform::DT_RIGHT);
  platform::DrawFormattedText(dc, info.caption, origin.Map(rect), kLineFormat | platform::DT_CENTER);
  platform::ScopedPen pen(dc, kBlackPen);
  Line(dc, origin, {rect.left, rect.bottom}, {rect.right, rect.bottom});
}

void GridPrintout::PrintFooter(platform::DeviceContext& dc, const GridPrintInfo& info, const Origin& origin) const {
  Rect rect{0, 0, logicalPage_.cx - 2 * kSideMargin * charSize_.cx, kFooterHeight * charSize_.cy};
  {
    platform::ScopedPen pen(dc, kBlackPen);
    Line(dc, origin, {rect.left, rect.top}, {rect.right, rect.top});
  }
  platform::Font bold = PrinterFont();
  bold.weight = platform::Font::kBold;
  platform::ScopedFont font(dc, bold);
  dc.SetBackgroundMode(platform::BackgroundMode::kTransparent);
  // Moves the text half a character away from the rule. The rectangle then reaches below the page,
  // but with characters 12 high the centred text takes 12 to 24 of the footer and ends at its
  // bottom.
  rect.top += charSize_.cy / 2;
  rect.bottom += charSize_.cy / 2;
  const uint32_t format = kLineFormat | platform::DT_NOCLIP;
  platform::DrawFormattedText(dc, platform::Format("Page %d of %d", info.currentPage, info.lastPage), origin.Map(rect),
                              format | platform::DT_LEFT);
  platform::DrawFormattedText(dc, DateTimeText(info.printTime), origin.Map(rect), format | platform::DT_RIGHT);
}

// Expects the rectangle before mapping, since Line applies the origin itself; the painter calls
// beside it need the mapped one.
void GridPrintout::CellLines(platform::DeviceContext& dc, int32_t row, int32_t col, const Rect& rect, bool fromTop,
                             const Origin& origin) const {
  const int32_t lines = grid_.GetGridLines();
  platform::ScopedPen pen(dc, GridPainter(grid_, true).GridPen());
  if (lines == GRIDLINES_BOTH || lines == GRIDLINES_HORZ) {
    // Starting one pixel to the left joins the line to the previous column's right line: a cell
    // starting at 40 begins its line at 39.
    const int32_t left = col > 0 ? rect.left - 1 : rect.left;
    Line(dc, origin, {left, rect.bottom}, {rect.right, rect.bottom});
    if (row == 0) Line(dc, origin, {left, rect.top}, {rect.right, rect.top});
  }
  if (lines == GRIDLINES_BOTH || lines == GRIDLINES_VERT) {
    // The same joining upwards; the first row of a block has no line above to meet and starts at
    // its own top.
    const int32_t top = fromTop ? rect.top : rect.top - 1;
    Line(dc, origin, {rect.right, top}, {rect.right, rect.bottom});
    if (col == 0) Line(dc, origin, {rect.left, top}, {rect.left, rect.bottom});
  }
}

void GridPrintout::PrintColumnHeadings(platform::DeviceContext& dc, const Origin& origin) const {
  const GridPainter painter(grid_, true);
  Rect rect;
  rect.bottom = -1;
  for (int32_t row = 0; row < grid_.GetFixedRowCount(); ++row) {
    rect.top = rect.bottom + 1;
    rect.bottom = rect.top + grid_.GetRowHeight(row) - 1;
    // Starting at -1 makes the first column begin at 0; the side margin comes in through the
    // origin.
    rect.right = -1;
    for (int32_t col = 0; col < grid_.GetColumnCount(); ++col) {
      rect.left = rect.right + 1;
      rect.right = rect.left + grid_.GetColumnWidth(col) - 1;
      painter.DrawFixedCell(dc, row, col, origin.Map(rect));
      CellLines(dc, row, col, rect, row == 0, origin);
    }
  }
}

// Draws the whole width, fixed columns included, with DrawCell, so these get the look of normal
// cells on paper. A firstRow equal to the row count draws nothing.
void GridPrintout::PrintRows(platform::DeviceContext& dc, int32_t firstRow, const Origin& origin) const {
  const GridPainter painter(grid_, true);
  Rect rect;
  rect.bottom = -1;
  for (int32_t row = firstRow; row < grid_.GetRowCount(); ++row) {
    rect.top = rect.bottom + 1;
    rect.bottom = rect.top + grid_.GetRowHeight(row) - 1;
    if (rect.bottom > pageHeight_) break;
    rect.right = -1;
    for (int32_t col = 0; col < grid_.GetColumnCount(); ++col) {
      rect.left = rect.right + 1;
      rect.right = rect.left + grid_.GetColumnWidth(col) - 1;
      painter.DrawCell(dc, row, col, origin.Map(rect));
      // Follows the cell, whose fill would otherwise cover the lines.
      CellLines(dc, row, col, rect, row == firstRow, origin);
    }
  }
}
