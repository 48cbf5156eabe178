// Paints the editable grid through a device context: the background, the fixed
// cells (raised headings, sunken and semibold for the focus cell's row and column),
// the normal cells (focused, selected, drop-highlighted), the grid lines, and single
// cells again after a change. For a printer it draws no backgrounds of fixed cells
// and no focus, selection or drop frames.
#pragma once

#include "platform/DeviceContext.h"
#include "qzstudio/controls/grid/GridGeometry.h"

class GridPainter {
 public:
  explicit GridPainter(const GridGeometry& grid, bool printing = false) : grid_(grid), printing_(printing) {}

  // The part of the client area inside `clip`: background, fixed corner, fixed
  // columns and rows of the visible cells, the visible cells, grid lines.
  void Draw(platform::DeviceContext& dc, const platform::Rect& clip) const;
  // The background inside `clip`: the fixed colour beside and above the cells, the
  // text background under them, the grid's background outside them.
  void EraseBackground(platform::DeviceContext& dc, const platform::Rect& clip) const;
  // One cell in its (inclusive) rectangle; false with drawing off or without a cell.
  bool DrawFixedCell(platform::DeviceContext& dc, int32_t row, int32_t col, platform::Rect rect) const;
  bool DrawCell(platform::DeviceContext& dc, int32_t row, int32_t col, platform::Rect rect) const;
  // One visible cell where it stands, a normal cell with its own grid lines.
  bool RedrawCell(platform::DeviceContext& dc, int32_t row, int32_t col) const;

  // The grid-line pen.
  platform::Pen GridPen() const { return platform::Pen{platform::PenStyle::kSolid, 0, grid_.GetGridColor()}; }

 private:
  // The cell's text (and image) in the rectangle, less the margins.
  void DrawContent(platform::DeviceContext& dc, int32_t row, int32_t col, platform::Rect rect) const;

  const GridGeometry& grid_;
  bool printing_;
};
