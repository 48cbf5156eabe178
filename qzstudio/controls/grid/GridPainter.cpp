/*
 * Draws a grid into a device context from back to front: EraseBackground fills the areas, the
 * fixed cells and the normal cells go over them, and the grid lines come last. ForEachCell finds
 * positions by adding up row heights and column widths and hands inclusive pixel rectangles to
 * DrawFixedCell or DrawCell. Both choose font and colours, then leave image and text to
 * DrawContent. RedrawCell uses the same two routines for a single cell. The cell routines change
 * pen, brush, font and colours freely because a SavedState puts them back on return.
 */
#include "qzstudio/controls/grid/GridPainter.h"

#include <algorithm>

#include "platform/DrawEdge.h"
#include "platform/DrawTextFormat.h"

namespace {

using platform::Rect;

// Puts the context's objects, text colour and background mode back when it goes.
class SavedState {
 public:
  // The state is read here, so the object must exist before the first Select or Set call it is to
  // undo.
  explicit SavedState(platform::DeviceContext& dc) : dc_(dc), state_(dc.State()) {}
  ~SavedState() {
    dc_.SelectPen(state_.pen);
    dc_.SelectBrush(state_.brush);
    dc_.SelectFont(state_.font);
    dc_.SetTextColor(state_.textColor);
    dc_.SetBackgroundMode(state_.backgroundMode);
  }
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

 private:
  platform::DeviceContext& dc_;
  platform::DeviceState state_;
};

// Rectangles that do not meet come out inverted: columns 0 to 10 and 20 to 30 give left 20 and
// right 10. FillIfAny drops such results.
Rect Intersection(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

void FillIfAny(platform::DeviceContext& dc, const Rect& rect, platform::Color color) {
  if (rect.left < rect.right && rect.top < rect.bottom) dc.FillRect(rect, platform::Brush::Solid(color));
}

// Grown one pixel to the right and bottom: an inclusive rectangle as a filled area.
Rect Filled(const Rect& r) { return Rect{r.left, r.top, r.right + 1, r.bottom + 1}; }

Rect Shrunk(const Rect& r) { return Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}; }

// Calls draw(row, col, rect) over rows first..last from y = top and columns
// first..last from x = left, rectangles inclusive and each next to the one before;
// with a clip rectangle, rows and columns outside it are passed over.
template <class Draw>
void ForEachCell(const GridGeometry& grid, CCellRect cells, platform::Point origin, const Rect* clip,
                 const Draw& draw) {
  Rect rect;
  // One pixel above the start, so the first row's top becomes origin.y by the same step as the
  // later rows.
  rect.bottom = origin.y - 1;
  for (int32_t row = cells.minRow; row <= cells.maxRow; ++row) {
    rect.top = rect.bottom + 1;
    // Inclusive, hence the minus one: a 20 pixel row starting at 0 covers 0 to 19, and the next
    // starts at 20.
    rect.bottom = rect.top + grid.GetRowHeight(row) - 1;
    // Rows run downwards, so the first one below the clip ends the walk. A row above it is skipped
    // after rect has moved on, which keeps the positions of later rows right.
    if (clip != nullptr && rect.top > clip->bottom) break;
    if (clip != nullptr && rect.bottom < clip->top) continue;
    rect.right = origin.x - 1;
    for (int32_t col = cells.minCol; col <= cells.maxCol; ++col) {
      rect.left = rect.right + 1;
      rect.right = rect.left + grid.GetColumnWidth(col) - 1;
      if (clip != nullptr && rect.left > clip->right) break;
      if (clip != nullptr && rect.right < clip->left) continue;
      draw(row, col, rect);
    }
  }
}

}  // namespace

// Splits the clip into five areas, cuts each to the clip and skips the empty ones. `cells`
// receives the pixels the visible cells cover, so its right and bottom edges mark where the grid's
// own background begins.
void GridPainter::EraseBackground(platform::DeviceContext& dc, const Rect& clip) const {
  Rect cells;
  grid_.GetVisibleCellRect(&cells);
  const int32_t fixedWidth = grid_.GetFixedColumnWidth();
  const int32_t fixedHeight = grid_.GetFixedRowHeight();
  FillIfAny(dc, Intersection(clip, Rect{clip.left, clip.top, fixedWidth, cells.bottom}), grid_.GetFixedBkColor());
  // Starts one pixel inside the fixed columns; the overlap has the same colour as the fill before
  // it.
  FillIfAny(dc, Intersection(clip, Rect{fixedWidth - 1, clip.top, cells.right, fixedHeight}), grid_.GetFixedBkColor());
  FillIfAny(dc, Intersection(clip, Rect{fixedWidth, fixedHeight, cells.right, cells.bottom}), grid_.GetTextBkColor());
  FillIfAny(dc, Intersection(clip, Rect{cells.right, clip.top, clip.right, clip.bottom}), grid_.GetBkColor());
  // Stops at cells.right because the fill before it already took the full clip height to the right
  // of the cells.
  FillIfAny(dc, Intersection(clip, Rect{clip.left, cells.bottom, cells.right, clip.bottom}), grid_.GetBkColor());
}

void GridPainter::Draw(platform::DeviceContext& dc, const Rect& clip) const {
  if (!grid_.IsRedrawAllowed() || clip.left >= clip.right || clip.top >= clip.bottom) return;
  EraseBackground(dc, clip);
  const int32_t fixedRows = grid_.GetFixedRowCount();
  const int32_t fixedCols = grid_.GetFixedColumnCount();
  const int32_t fixedWidth = grid_.GetFixedColumnWidth();
  const int32_t fixedHeight = grid_.GetFixedRowHeight();
  // `covered` is in pixels and bounds the grid lines; `visible` is in rows and columns and drives
  // the cell loops.
  Rect covered;
  const CCellRect visible = grid_.GetVisibleCellRect(&covered);
  const auto fixedCell = [&](int32_t row, int32_t col, const Rect& rect) { DrawFixedCell(dc, row, col, rect); };
  const auto normalCell = [&](int32_t row, int32_t col, const Rect& rect) { DrawCell(dc, row, col, rect); };
  // The corner has no clip test, so its cells are drawn on each call. With no fixed rows the range
  // is 0 to -1 and the loop does not run.
  ForEachCell(grid_, CCellRect(0, 0, fixedRows - 1, fixedCols - 1), {0, 0}, nullptr, fixedCell);
  // The first visible row is placed directly under the fixed rows, however far the grid is
  // scrolled.
  ForEachCell(grid_, CCellRect(visible.minRow, 0, visible.maxRow, fixedCols - 1), {0, fixedHeight}, &clip, fixedCell);
  ForEachCell(grid_, CCellRect(0, visible.minCol, fixedRows - 1, visible.maxCol), {fixedWidth, 0}, &clip, fixedCell);
  ForEachCell(grid_, visible, {fixedWidth, fixedHeight}, &clip, normalCell);

  // The lines must follow the cells, since DrawCell fills its whole rectangle, including the last
  // pixel column and row where the lines run.
  const int32_t lines = grid_.GetGridLines();
  platform::ScopedPen pen(dc, GridPen());
  if (lines == GRIDLINES_BOTH || lines == GRIDLINES_VERT) {
    // With a fixed width of 40 and a first column of 60, x goes from 39 to 99, the last pixel of
    // the cell covering 40 to 99.
    int32_t x = fixedWidth - 1;
    for (int32_t col = visible.minCol; col <= visible.maxCol; ++col) {
      x += grid_.GetColumnWidth(col);
      dc.MoveTo({x, fixedHeight});
      dc.LineTo({x, covered.bottom});
    }
  }
  if (lines == GRIDLINES_BOTH || lines == GRIDLINES_HORZ) {
    int32_t y = fixedHeight - 1;
    for (int32_t row = visible.minRow; row <= visible.maxRow; ++row) {
      y += grid_.GetRowHeight(row);
      dc.MoveTo({fixedWidth, y});
      dc.LineTo({covered.right, y});
    }
  }
}

// Uses the font, text colour and background mode the caller has selected. The image keeps its own
// size at the top left and pushes the text right: with margin 3, a cell starting at 0 and an image
// 16 wide, the text starts at 22.
void GridPainter::DrawContent(platform::DeviceContext& dc, int32_t row, int32_t col, Rect rect) const {
  const int32_t margin = grid_.GetMargin();
  rect.left += margin;
  rect.right -= margin;
  if (const platform::Bitmap* image = grid_.GetCellImage(row, col)) {
    dc.DrawBitmap(*image, Rect{rect.left, rect.top, rect.left + image->width, rect.top + image->height},
                  platform::BlitOp::kSourceCopy);
    rect.left += image->width + margin;
  }
  platform::DrawFormattedText(dc, grid_.GetItemText(row, col), rect, grid_.GetItemFormat(row, col));
}

bool GridPainter::DrawFixedCell(platform::DeviceContext& dc, int32_t row, int32_t col, Rect rect) const {
  const CGridCell* cell = grid_.GetCell(row, col);
  if (!grid_.IsRedrawAllowed() || cell == nullptr) return false;
  if (!printing_) {
    // The fill takes the inclusive rectangle as it is and so leaves out the last pixel column and
    // row, which the edges drawn below cover.
    dc.FillRect(rect, platform::Brush::Solid(cell->bkColor == CLR_DEFAULT ? grid_.GetFixedBkColor() : cell->bkColor));
  }
  SavedState saved(dc);
  const CCellID focus = grid_.GetFocusCell();
  // True for headings that share the focus cell's row or column: with the focus at row 3, column
  // 2, both (0, 2) and (3, 0) qualify. The IsValid test keeps a grid without a focus cell from
  // marking any.
  const bool headsFocus = grid_.IsValid(focus) && (focus.row == row || focus.col == col);
  dc.SelectFont(grid_.MakeFont(cell->font, headsFocus));
  if (headsFocus) {
    const Rect edge = Filled(rect);
    platform::DrawEdgeRing(dc, edge, grid_.GetSysColor(platform::kColorDarkShadow),
                           grid_.GetSysColor(platform::kColorLight));
    // The ring was drawn on the grown rectangle, so shrinking that one leaves the content clear of
    // it: 0 to 9 becomes 1 to 9 here, against 1 to 8 for a raised heading.
    rect = Shrunk(edge);
  } else {
    dc.SelectPen(platform::Pen{platform::PenStyle::kSolid, 1, grid_.GetSysColor(platform::kColorButtonHighlight)});
    dc.MoveTo({rect.right, rect.top});
    dc.LineTo({rect.left, rect.top});
    dc.LineTo({rect.left, rect.bottom});
    // The dark pen comes second, so the top right corner shared by both strokes ends up dark.
    dc.SelectPen(platform::Pen{platform::PenStyle::kSolid, 1, grid_.GetSysColor(platform::kColorDarkShadow)});
    dc.MoveTo({rect.right, rect.top});
    dc.LineTo({rect.right, rect.bottom});
    dc.LineTo({rect.left, rect.bottom});
    rect = Shrunk(rect);
  }
  dc.SetBackgroundMode(platform::BackgroundMode::kTransparent);
  dc.SetTextColor(cell->fgColor == CLR_DEFAULT ? grid_.GetFixedTextColor() : cell->fgColor);
  DrawContent(dc, row, col, rect);
  return true;
}

bool GridPainter::DrawCell(platform::DeviceContext& dc, int32_t row, int32_t col, Rect rect) const {
  const CGridCell* cell = grid_.GetCell(row, col);
  if (!grid_.IsRedrawAllowed() || cell == nullptr) return false;
  const platform::Color background = cell->bkColor == CLR_DEFAULT ? grid_.GetTextBkColor() : cell->bkColor;
  const platform::Color text = cell->fgColor == CLR_DEFAULT ? grid_.GetTextColor() : cell->fgColor;
  SavedState saved(dc);
  dc.SetBackgroundMode(platform::BackgroundMode::kTransparent);
  // Captures rect by reference and so frames whatever it holds at the time of the call. In a cell
  // both focused and drop-highlighted, the second frame lies one pixel inside the first.
  const auto outline = [&] {
    dc.SelectPen(platform::Pen{platform::PenStyle::kSolid, 0, 0x000000});
    dc.SelectBrush(platform::Brush::Hollow());
    dc.Rectangle(rect);
  };
  // Focus is tested before selection, so a cell with both states keeps its own background and gets
  // the frame, not the highlight colours. While printing, neither state shows.
  if ((cell->state & CELLSTATE_FOCUSED) && !printing_) {
    dc.FillRect(Filled(rect), platform::Brush::Solid(background));
    outline();
    dc.SetTextColor(text);
    rect = Shrunk(rect);
  } else if ((cell->state & CELLSTATE_SELECTED) && !printing_) {
    dc.FillRect(Filled(rect), platform::Brush::Solid(grid_.GetSysColor(platform::kColorHighlight)));
    dc.SetTextColor(grid_.GetSysColor(platform::kColorHighlightText));
  } else {
    dc.FillRect(Filled(rect), platform::Brush::Solid(background));
    dc.SetTextColor(text);
  }
  if ((cell->state & CELLSTATE_DROPHILITED) && !printing_) outline();
  dc.SelectFont(cell->font);
  DrawContent(dc, row, col, rect);
  return true;
}

// Tests run from left to right, so rect is asked for once the cell is known to be visible. A fixed
// cell returns early because its edges stand in for grid lines.
bool GridPainter::RedrawCell(platform::DeviceContext& dc, int32_t row, int32_t col) const {
  Rect rect;
  if (!grid_.IsRedrawAllowed() || !grid_.IsCellVisible(row, col) || !grid_.GetCellRect(row, col, &rect)) return false;
  if (grid_.IsCellFixed(row, col)) return DrawFixedCell(dc, row, col, rect);
  // DrawCell paints over the cell's bottom and right grid lines, so they are drawn again
  // afterwards.
  const bool drawn = DrawCell(dc, row, col, rect);
  const int32_t lines = grid_.GetGridLines();
  platform::ScopedPen pen(dc, GridPen());
  if (lines == GRIDLINES_BOTH || lines == GRIDLINES_HORZ) {
    dc.MoveTo({rect.left, rect.bottom});
    // Ends one past the last pixel, so the line still reaches rect.right if LineTo leaves out its
    // end point.
    dc.LineTo({rect.right + 1, rect.bottom});
  }
  if (lines == GRIDLINES_BOTH || lines == GRIDLINES_VERT) {
    dc.MoveTo({rect.right, rect.top});
    dc.LineTo({rect.right, rect.bottom + 1});
  }
  return drawn;
}
