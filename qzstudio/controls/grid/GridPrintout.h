// The editable grid on paper: the page layout (a logical page as wide as the grid
// plus margins, scaled onto the paper) and each page through a device context: a
// header with the program's title and the window's caption, the column headings,
// the rows that fit, and a footer with "Page %d of %d" and the date and time.
//
// Everything is drawn in logical page units; the caller maps the logical page
// (LogicalPageSize) onto the paper before PrintPage.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/DeviceContext.h"
#include "qzstudio/controls/grid/GridGeometry.h"

// What a print job tells the grid and the grid tells the job.
struct GridPrintInfo {
  platform::Size paper;       // the printable page in device pixels
  int32_t currentPage = 1;    // the page PrintPage draws
  int32_t lastPage = 0;       // set by BeginPrinting
  std::string appTitle;       // right-aligned in the header
  std::string caption;        // centred in the header
  std::time_t printTime = 0;  // shown in the footer
};

class GridPrintout {
 public:
  // The printer font's measure text, of which the first 52 characters count.
  static constexpr const char* kMeasureText = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";
  static constexpr int32_t kSideMargin = 4;    // character widths, left and right
  static constexpr int32_t kHeaderHeight = 2;  // character heights
  static constexpr int32_t kFooterHeight = 2;

  explicit GridPrintout(const GridGeometry& grid) : grid_(grid) {}

  // Measures the printer font on the printer's context (in its own units) and counts
  // the pages: info.lastPage, and info.currentPage 1. False, and nothing to print,
  // when the grid has no non-fixed rows.
  bool BeginPrinting(platform::DeviceContext& dc, GridPrintInfo& info);
  // One page (info.currentPage) in logical page units.
  void PrintPage(platform::DeviceContext& dc, const GridPrintInfo& info) const;

  platform::Size LogicalPageSize() const { return logicalPage_; }
  platform::Size CharacterSize() const { return charSize_; }
  // The height the rows of one page may take.
  int32_t PageHeight() const { return pageHeight_; }
  // The first row of a page (1 first); the row count when the page has none.
  int32_t FirstRowOfPage(int32_t page) const;
  // "Times New Roman", height -9, normal weight.
  static platform::Font PrinterFont();
  // The C locale's date-and-time form: "Thu Jan  1 00:00:00 1970".
  static std::string DateTimeText(std::time_t when);

 private:
  // A point of the logical page shifted by the current window origin.
  struct Origin {
    int32_t x = 0;
    int32_t y = 0;
    platform::Rect Map(const platform::Rect& r) const { return {r.left - x, r.top - y, r.right - x, r.bottom - y}; }
    platform::Point Map(platform::Point p) const { return {p.x - x, p.y - y}; }
  };
  void PrintHeader(platform::DeviceContext& dc, const GridPrintInfo& info, const Origin& origin) const;
  void PrintColumnHeadings(platform::DeviceContext& dc, const Origin& origin) const;
  void PrintRows(platform::DeviceContext& dc, int32_t firstRow, const Origin& origin) const;
  void PrintFooter(platform::DeviceContext& dc, const GridPrintInfo& info, const Origin& origin) const;
  // The lines of one printed cell: under it (and over it in row 0), on its right
  // (and left in column 0), vertical ones from one pixel above unless `fromTop`.
  void CellLines(platform::DeviceContext& dc, int32_t row, int32_t col, const platform::Rect& rect, bool fromTop,
                 const Origin& origin) const;
  void Line(platform::DeviceContext& dc, const Origin& origin, platform::Point from, platform::Point to) const;

  const GridGeometry& grid_;
  platform::Size charSize_;
  platform::Size logicalPage_;
  int32_t pageHeight_ = 0;
};
