// The editable grid's geometry: where cells lie in the client area, which cell lies
// under a point, which cells are visible, how far the grid scrolls and how rows and
// columns are sized to their contents or to the window. Everything is computed from
// the model's sizes, the client size and the two scroll positions; the window (when
// there is one) applies the scroll bars and repaints through the protected hooks.
//
// The fixed rows and columns never scroll: the top-left of the scrolled area is the
// first non-fixed cell shown. The scroll positions are pixel offsets into the
// non-fixed part. Cell rectangles are inclusive: right = left + width - 1 and
// bottom = top + height - 1 (rectangles given to the hooks follow the usual rule,
// right and bottom outside).
#pragma once

#include <cstdint>
#include <vector>

#include "qzstudio/controls/ScrollBarRange.h"
#include "qzstudio/controls/grid/GridModel.h"

// Scroll requests, with the system's numbers.
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINELEFT = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_LINERIGHT = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGELEFT = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_PAGERIGHT = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_LEFT = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_RIGHT = 7;

enum class GridScrollBar { kHorizontal, kVertical };

class GridGeometry : public GridModel {
 public:
  static constexpr int32_t kResizeCaptureRange = 3;
  static constexpr int32_t kWheelDelta = 120;

  using GridModel::GridModel;

  // The client area, from (0, 0); a change recalculates the scroll bars (the grid
  // takes the keyboard focus first).
  void SetClientSize(int32_t width, int32_t height);
  platform::Rect GetClientRect() const { return platform::Rect{0, 0, clientWidth_, clientHeight_}; }
  // The widths of the system's vertical scroll bar and the height of its horizontal one.
  void SetScrollBarSizes(int32_t verticalWidth, int32_t horizontalHeight);
  platform::Size GetScrollBarSizes() const { return scrollBarSizes_; }
  // The client area less the scroll bars the grid shows.
  platform::Rect GetUsableClientRect() const;

  int32_t GetVirtualWidth() const;
  int32_t GetVirtualHeight() const;
  int32_t GetFixedColumnWidth() const;
  int32_t GetFixedRowHeight() const;

  // The first non-fixed row and column shown at the scroll positions.
  CCellID GetTopLeftScrollCell() const;
  // Client position of a cell; false for an invalid cell or one scrolled out above or
  // left of the top-left cell.
  bool GetCellOrigin(int32_t row, int32_t col, platform::Point* origin) const;
  bool GetCellOrigin(CCellID cell, platform::Point* origin) const { return GetCellOrigin(cell.row, cell.col, origin); }
  bool GetCellRect(int32_t row, int32_t col, platform::Rect* rect) const;
  bool GetCellRect(CCellID cell, platform::Rect* rect) const { return GetCellRect(cell.row, cell.col, rect); }
  // The cell rectangle less the image at its left.
  bool GetTextRect(int32_t row, int32_t col, platform::Rect* rect) const;
  bool GetCellRectRect(const CCellRect& range, platform::Rect* rect) const;

  // The cell under a client point; either part -1 outside the cells, and inside the
  // fixed cells unless they are allowed.
  CCellID HitTestCell(platform::Point point, bool allowFixed = false) const;
  // From the top-left cell to the last row and column that reach into the client
  // area; `cells` gets (0, 0, right, bottom) of what they cover.
  CCellRect GetVisibleCellRect(platform::Rect* cells = nullptr) const;
  // The same without the last row and column when they are cut off.
  CCellRect GetWhollyVisibleCellRect() const;
  // The cell's top-left corner lies in the client area (false without a window).
  bool IsCellVisible(int32_t row, int32_t col) const;
  bool IsCellVisible(CCellID cell) const { return IsCellVisible(cell.row, cell.col); }
  // Scrolls by lines until the cell is shown.
  void EnsureVisible(int32_t row, int32_t col);
  void EnsureVisible(CCellID cell) { EnsureVisible(cell.row, cell.col); }
  // Invalidates the cell (range) grown by one pixel right and bottom; false without
  // a window, with drawing off or for a cell not visible.
  bool InvalidateCellRect(CCellID cell);
  bool InvalidateCellRect(const CCellRect& range);
  // Repaints a cell, a row or a column at the next paint; false (for a row or column:
  // when any of its cells) is not visible or drawing is off.
  bool RedrawCell(int32_t row, int32_t col) { return InvalidateCellRect(CCellID(row, col)); }
  bool RedrawRow(int32_t row);
  bool RedrawColumn(int32_t col);

  // Within 3 pixels of a row (column) border, inside the fixed columns (rows).
  bool IsOverRowDivider(platform::Point point) const;
  bool IsOverColumnDivider(platform::Point point) const;

  // Scroll bars from the sizes and the client area; nothing with drawing off or
  // without a window. A bar is needed when the non-fixed part does not fit.
  void RecalcScrollBars() override;
  // The bar's range in the system's terms (positions 0..max, a page of `page`).
  ScrollBarRange GetScrollBarRange(GridScrollBar bar) const;
  int32_t GetScrollMax(GridScrollBar bar) const { return Bar(bar).maximum; }
  int32_t GetScrollPos32(GridScrollBar bar) const { return Bar(bar).position; }
  // Sets the position, held to 0..max - page + 1 as a system scroll bar holds it.
  bool SetScrollPos32(GridScrollBar bar, int32_t position);

  // Scroll requests (SB_*); `thumb` is the box position of SB_THUMBPOSITION and
  // SB_THUMBTRACK.
  void OnHScroll(int code, int32_t thumb = 0);
  void OnVScroll(int code, int32_t thumb = 0);
  // The vertical scroll requests one wheel movement posts: `distance` in 120ths of a
  // notch, lines per notch from the user's setting (-1 scrolls pages).
  std::vector<int> GetWheelScrollCodes(int16_t distance) const;
  void SetMouseScrollLines(int32_t lines) { wheelLines_ = lines; }
  int32_t GetMouseScrollLines() const { return wheelLines_; }

  // Sizing to the contents (false without a device context or for an index outside
  // the grid) and to the client area.
  bool AutoSizeColumn(int32_t col);
  bool AutoSizeRow(int32_t row);
  void AutoSizeColumns();
  void AutoSizeRows();
  void AutoSize();
  void ExpandColumnsToFit();
  void ExpandRowsToFit();
  void ExpandToFit();
  // The size a cell's text (semibold in a fixed cell) and image need, with margins.
  virtual platform::Size GetCellExtent(int32_t row, int32_t col, platform::DeviceContext& dc);

 protected:
  // Hooks of a window; they do nothing here.
  // Repaint the area (right and bottom outside it).
  virtual void InvalidateRect(const platform::Rect& /*rect*/) {}
  // Move what the area shows by (dx, dy); the uncovered strip is invalidated apart.
  virtual void ScrollClient(int32_t /*dx*/, int32_t /*dy*/, const platform::Rect& /*area*/) {}
  // The scroll ranges or positions changed.
  virtual void ScrollBarsChanged() {}
  // A scroll or a size change begins: the grid takes the keyboard focus (which ends an
  // open in-place editor).
  virtual void TakeKeyboardFocus() {}
  void RepaintCell(int32_t row, int32_t col) override { RedrawCell(row, col); }

 private:
  struct ScrollState {
    int32_t maximum = 0;
    int32_t page = 0;
    int32_t position = 0;
    bool initialised = false;
  };
  const ScrollState& Bar(GridScrollBar bar) const { return bar == GridScrollBar::kVertical ? vertical_ : horizontal_; }
  ScrollState& Bar(GridScrollBar bar) { return bar == GridScrollBar::kVertical ? vertical_ : horizontal_; }
  // Rows along the vertical axis, columns along the horizontal one.
  int32_t CountOf(bool vertical) const { return vertical ? GetRowCount() : GetColumnCount(); }
  int32_t FixedCountOf(bool vertical) const { return vertical ? GetFixedRowCount() : GetFixedColumnCount(); }
  int32_t SizeOf(bool vertical, int32_t index) const { return vertical ? GetRowHeight(index) : GetColumnWidth(index); }
  void SetSizeOf(bool vertical, int32_t index, int32_t size) {
    vertical ? SetRowHeight(index, size) : SetColumnWidth(index, size);
  }
  int32_t SumOf(bool vertical, int32_t first, int32_t end) const;
  int32_t ClientExtent(bool vertical) const { return vertical ? clientHeight_ : clientWidth_; }
  int32_t TopLeftIndex(bool vertical) const;
  // Client coordinate of a row (column); false when it is scrolled out.
  bool OriginOf(bool vertical, int32_t index, int32_t topLeft, int32_t* at) const;
  int32_t HitIndex(bool vertical, int32_t at, bool allowFixed, int32_t topLeft) const;
  // The last row (column) reaching into the client area (wholly inside, when asked)
  // and the end of what the visible ones cover.
  int32_t LastVisible(bool vertical, int32_t topLeft, bool wholly, int32_t* end) const;
  void UpdateBar(ScrollState& state, int32_t maximum, int32_t visible);
  bool AutoSizeLine(bool vertical, int32_t index);
  void ExpandLinesToFit(bool vertical);
  // One scroll request along an axis (the horizontal one when !vertical).
  void Scroll(bool vertical, int code, int32_t thumb);
  bool IsOverDivider(platform::Point point, bool rows) const;

  int32_t clientWidth_ = 0;
  int32_t clientHeight_ = 0;
  platform::Size scrollBarSizes_;
  ScrollState vertical_;
  ScrollState horizontal_;
  int32_t wheelLines_ = 3;
  bool sizing_ = false;
};
