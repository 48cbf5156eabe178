/*
 * Works out where the grid's cells lie in the client area and keeps the scroll bars, scrolling and
 * line sizes in step with that. Rows and columns share one set of helpers, whose vertical argument
 * is true for rows and false for columns. Fixed lines sit at the start and never scroll; behind
 * them the view begins at the line that TopLeftIndex derives from the scroll position. Drawing
 * positions, hit tests and visible ranges start from that line, so the display moves by whole
 * lines although positions are in pixels. After line sizes or the client size change,
 * RecalcScrollBars has to run to fit the ranges and positions again.
 */
#include "qzstudio/controls/grid/GridGeometry.h"

#include <algorithm>

// ---- sizes ----------------------------------------------------------------------------

void GridGeometry::SetClientSize(int32_t width, int32_t height) {
  clientWidth_ = width;
  clientHeight_ = height;
  // Recalculating the bars may lead to another size change; a nested call then only records the
  // new size and returns, which stops the recursion.
  if (sizing_ || !HasWindow()) return;
  sizing_ = true;
  TakeKeyboardFocus();
  RecalcScrollBars();
  sizing_ = false;
}

void GridGeometry::SetScrollBarSizes(int32_t verticalWidth, int32_t horizontalHeight) {
  scrollBarSizes_ = platform::Size{verticalWidth, horizontalHeight};
}

platform::Rect GridGeometry::GetUsableClientRect() const {
  platform::Rect rect = GetClientRect();
  // A bar takes up room only while it is initialised, that is, while its range is not empty.
  if (vertical_.initialised) rect.right -= scrollBarSizes_.cx;
  if (horizontal_.initialised) rect.bottom -= scrollBarSizes_.cy;
  return rect;
}

// Adds the sizes from first up to but not including end. With sizes 20, 30, 40 the range 1 to 3
// gives 70; a negative first counts as 0 and an end beyond the count stops at the last line.
int32_t GridGeometry::SumOf(bool vertical, int32_t first, int32_t end) const {
  int32_t sum = 0;
  for (int32_t i = std::max(first, 0); i < end && i < CountOf(vertical); ++i) sum += SizeOf(vertical, i);
  return sum;
}

// These full extents include the fixed lines; RecalcScrollBars subtracts them to get the scrolling
// part.
int32_t GridGeometry::GetVirtualWidth() const { return SumOf(false, 0, GetColumnCount()); }
int32_t GridGeometry::GetVirtualHeight() const { return SumOf(true, 0, GetRowCount()); }
int32_t GridGeometry::GetFixedColumnWidth() const { return SumOf(false, 0, GetFixedColumnCount()); }
int32_t GridGeometry::GetFixedRowHeight() const { return SumOf(true, 0, GetFixedRowCount()); }

// ---- cells in the client area ---------------------------------------------------------

int32_t GridGeometry::TopLeftIndex(bool vertical) const {
  const int32_t position = Bar(vertical ? GridScrollBar::kVertical : GridScrollBar::kHorizontal).position;
  const int32_t last = CountOf(vertical) - 1;
  int32_t index = FixedCountOf(vertical);
  // Skips lines until their sizes reach the position, so a position inside a line rounds up to the
  // next one. With one fixed line, sizes of 20 and position 30, the sum goes 20, 40 and the index
  // 2, 3, giving 3. The last line is never skipped, so something remains to show.
  for (int32_t sum = 0; sum < position && index < last; ++index) sum += SizeOf(vertical, index);
  return index;
}

CCellID GridGeometry::GetTopLeftScrollCell() const { return CCellID(TopLeftIndex(true), TopLeftIndex(false)); }

// Fixed lines lie at the sum of the lines before them, whatever the scroll position. Others follow
// the fixed part, counted from topLeft; one that is scrolled off gives false and leaves the output
// alone. A line beyond the far edge of the client area still gets an origin.
bool GridGeometry::OriginOf(bool vertical, int32_t index, int32_t topLeft, int32_t* at) const {
  const int32_t fixed = FixedCountOf(vertical);
  if (index < fixed) {
    *at = SumOf(vertical, 0, index);
    return true;
  }
  if (index < topLeft) return false;
  *at = SumOf(vertical, 0, fixed) + SumOf(vertical, topLeft, index);
  return true;
}

bool GridGeometry::GetCellOrigin(int32_t row, int32_t col, platform::Point* origin) const {
  if (!IsValid(row, col)) return false;
  // A corner cell that is fixed both ways does not depend on scrolling, so the walk to the top
  // left cell is skipped. The (-1, -1) passed instead is not looked at, since OriginOf answers for
  // fixed lines first.
  const bool fixedBoth = row < GetFixedRowCount() && col < GetFixedColumnCount();
  const CCellID topLeft = fixedBoth ? CCellID() : GetTopLeftScrollCell();
  platform::Point at;
  if (!OriginOf(true, row, topLeft.row, &at.y) || !OriginOf(false, col, topLeft.col, &at.x)) return false;
  if (origin != nullptr) *origin = at;
  return true;
}

// The right and bottom are the cell's last pixels, not one past them: a column 50 wide at x 20
// gives left 20 and right 69.
bool GridGeometry::GetCellRect(int32_t row, int32_t col, platform::Rect* rect) const {
  platform::Point origin;
  if (!GetCellOrigin(row, col, &origin)) return false;
  *rect = platform::Rect{origin.x, origin.y, origin.x + GetColumnWidth(col) - 1, origin.y + GetRowHeight(row) - 1};
  return true;
}

bool GridGeometry::GetTextRect(int32_t row, int32_t col, platform::Rect* rect) const {
  if (GetCell(row, col) == nullptr || !GetCellRect(row, col, rect)) return false;
  // The text starts after the image and one margin; without an image the whole cell rectangle is
  // used.
  if (const platform::Bitmap* image = GetCellImage(row, col)) rect->left += image->width + GetMargin();
  return true;
}

bool GridGeometry::GetCellRectRect(const CCellRect& range, platform::Rect* rect) const {
  platform::Point first, last;
  // Both corner cells need an origin, so a range whose first cell is scrolled off fails; clip it
  // to the visible cells first, as InvalidateCellRect does.
  if (!GetCellOrigin(range.minRow, range.minCol, &first) || !GetCellOrigin(range.maxRow, range.maxCol, &last)) {
    return false;
  }
  *rect = platform::Rect{first.x, first.y, last.x + GetColumnWidth(range.maxCol) - 1,
                         last.y + GetRowHeight(range.maxRow) - 1};
  return true;
}

int32_t GridGeometry::HitIndex(bool vertical, int32_t at, bool allowFixed, int32_t topLeft) const {
  if (at < 0) return -1;
  const int32_t fixed = FixedCountOf(vertical);
  const int32_t fixedExtent = SumOf(vertical, 0, fixed);
  if (at < fixedExtent) {
    if (!allowFixed) return -1;
    int32_t sum = 0;
    for (int32_t i = 0; i < fixed; ++i) {
      sum += SizeOf(vertical, i);
      if (sum > at) return i;
    }
    return -1;
  }
  int32_t sum = fixedExtent;
  for (int32_t i = topLeft; i < CountOf(vertical); ++i) {
    sum += SizeOf(vertical, i);
    if (at < sum) return i;
  }
  return -1;
}

CCellID GridGeometry::HitTestCell(platform::Point point, bool allowFixed) const {
  const CCellID topLeft = GetTopLeftScrollCell();
  // Row and column are searched separately, so one may be -1 while the other is found; IsValid on
  // the result tells whether a cell was hit.
  return CCellID(HitIndex(true, point.y, allowFixed, topLeft.row), HitIndex(false, point.x, allowFixed, topLeft.col));
}

int32_t GridGeometry::LastVisible(bool vertical, int32_t topLeft, bool wholly, int32_t* end) const {
  const int32_t client = ClientExtent(vertical);
  int32_t sum = SumOf(vertical, 0, FixedCountOf(vertical));
  int32_t index = topLeft;
  for (; index < CountOf(vertical); ++index) {
    sum += SizeOf(vertical, index);
    if (sum >= client) {
      if (wholly && sum > client && index > 0) --index;
      sum = client;
      break;
    }
  }
  *end = sum;
  // When every line fits, the loop runs off the end and the index is brought back to the last
  // line; the end is then where the lines stop, short of the client edge.
  return std::min(index, CountOf(vertical) - 1);
}

// Starts at the first scrolling cell, so fixed cells are not part of the range, and includes a
// last row or column that is partly cut off.
CCellRect GridGeometry::GetVisibleCellRect(platform::Rect* cells) const {
  const CCellID topLeft = GetTopLeftScrollCell();
  platform::Rect covered;
  const int32_t lastRow = LastVisible(true, topLeft.row, false, &covered.bottom);
  const int32_t lastCol = LastVisible(false, topLeft.col, false, &covered.right);
  if (cells != nullptr) *cells = covered;
  return CCellRect(topLeft.row, topLeft.col, lastRow, lastCol);
}

CCellRect GridGeometry::GetWhollyVisibleCellRect() const {
  const CCellID topLeft = GetTopLeftScrollCell();
  int32_t end = 0;
  const int32_t lastRow = LastVisible(true, topLeft.row, true, &end);
  const int32_t lastCol = LastVisible(false, topLeft.col, true, &end);
  return CCellRect(topLeft.row, topLeft.col, lastRow, lastCol);
}

bool GridGeometry::IsCellVisible(int32_t row, int32_t col) const {
  if (!HasWindow()) return false;
  const CCellID topLeft = GetTopLeftScrollCell();
  platform::Point origin;
  if (!OriginOf(true, row, topLeft.row, &origin.y) || !OriginOf(false, col, topLeft.col, &origin.x)) return false;
  // One visible pixel at the cell's origin is enough, and fixed cells count too.
  return origin.x < clientWidth_ && origin.y < clientHeight_;
}

void GridGeometry::EnsureVisible(int32_t row, int32_t col) {
  // The range is read once, and each loop then scrolls one line for every line of distance: with
  // columns 2 to 5 visible, column 7 takes two steps to the right.
  const CCellRect visible = GetVisibleCellRect();
  for (int32_t i = visible.maxCol; i < col; ++i) OnHScroll(SB_LINERIGHT);
  for (int32_t i = col; i < visible.minCol; ++i) OnHScroll(SB_LINELEFT);
  for (int32_t i = visible.maxRow; i < row; ++i) OnVScroll(SB_LINEDOWN);
  for (int32_t i = row; i < visible.minRow; ++i) OnVScroll(SB_LINEUP);
  platform::Rect rect;
  if (!GetCellRect(row, col, &rect)) return;
  // The loops count a partly visible line as visible, so a cell still cut off at the far edge gets
  // one more step.
  if (rect.right > clientWidth_) OnHScroll(SB_LINERIGHT);
  if (rect.bottom > clientHeight_) OnVScroll(SB_LINEDOWN);
}

bool GridGeometry::InvalidateCellRect(CCellID cell) {
  if (!HasWindow() || !IsRedrawAllowed() || !IsCellVisible(cell)) return false;
  platform::Rect rect;
  if (!GetCellRect(cell, &rect)) return false;
  // The cell rectangle ends on its last pixel, so 1 is added to include that pixel in the area to
  // repaint.
  InvalidateRect(platform::Rect{rect.left, rect.top, rect.right + 1, rect.bottom + 1});
  return true;
}

bool GridGeometry::InvalidateCellRect(const CCellRect& range) {
  if (!HasWindow() || !IsRedrawAllowed()) return false;
  platform::Rect rect;
  // Clipping keeps the first corner from being a scrolled-off cell, for which GetCellRectRect
  // would fail.
  if (!GetCellRectRect(range.Intersect(GetVisibleCellRect()), &rect)) return false;
  InvalidateRect(platform::Rect{rect.left, rect.top, rect.right + 1, rect.bottom + 1});
  return true;
}

bool GridGeometry::RedrawRow(int32_t row) {
  bool all = true;
  // RedrawCell stands before all, so a cell that fails does not keep the remaining ones from being
  // redrawn.
  for (int32_t col = 0; col < GetColumnCount(); ++col) all = RedrawCell(row, col) && all;
  return all;
}

bool GridGeometry::RedrawColumn(int32_t col) {
  bool all = true;
  for (int32_t row = 0; row < GetRowCount(); ++row) all = RedrawCell(row, col) && all;
  return all;
}

bool GridGeometry::IsOverDivider(platform::Point point, bool rows) const {
  // Row dividers are found inside the fixed columns, column dividers inside the fixed rows.
  if ((rows ? point.x : point.y) >= (rows ? GetFixedColumnWidth() : GetFixedRowHeight())) return false;
  const CCellID cell = HitTestCell(point, true);
  platform::Point origin;
  // A point behind the last line has -1 in its cell and gets no origin, so it is over no divider.
  if (!GetCellOrigin(cell, &origin)) return false;
  const int32_t at = rows ? point.y : point.x;
  const int32_t start = rows ? origin.y : origin.x;
  const int32_t index = rows ? cell.row : cell.col;
  if (at - start <= kResizeCaptureRange && index != 0) return true;
  // Otherwise the distance to the line's end decides: start 100, size 50 and pixel 148 leave 2.
  return start + SizeOf(rows, index) - at <= kResizeCaptureRange;
}

bool GridGeometry::IsOverRowDivider(platform::Point point) const { return IsOverDivider(point, true); }

bool GridGeometry::IsOverColumnDivider(platform::Point point) const { return IsOverDivider(point, false); }

// ---- scroll bars ----------------------------------------------------------------------

void GridGeometry::UpdateBar(ScrollState& state, int32_t maximum, int32_t visible) {
  state.maximum = maximum;
  if (maximum == 0) {
    state.initialised = false;
  } else {
    // A bar that has just appeared starts at 0, while one already in use keeps its position across
    // a recalculation.
    if (!state.initialised) state.position = 0;
    state.initialised = true;
    state.page = visible;
  }
}

void GridGeometry::RecalcScrollBars() {
  if (!IsRedrawAllowed() || !HasWindow()) return;
  const platform::Rect usable = GetUsableClientRect();
  const int32_t fixedWidth = GetFixedColumnWidth();
  const int32_t fixedHeight = GetFixedRowHeight();
  const int32_t visibleWidth = usable.right - fixedWidth;
  const int32_t visibleHeight = usable.bottom - fixedHeight;
  // With no room left beside the fixed cells the bars stay as they are.
  if (visibleWidth <= 0 || visibleHeight <= 0) return;
  if (!IsValid(GetWhollyVisibleCellRect())) return;
  const int32_t virtualWidth = GetVirtualWidth() - fixedWidth;
  const int32_t virtualHeight = GetVirtualHeight() - fixedHeight;
  // The maximum is the last scrollable pixel, and 0 means no bar is needed. A virtual height of
  // 500 in a view of 200 gives maximum 499 and page 200.
  UpdateBar(vertical_, visibleHeight < virtualHeight ? virtualHeight - 1 : 0, visibleHeight);
  UpdateBar(horizontal_, visibleWidth < virtualWidth ? virtualWidth - 1 : 0, visibleWidth);
  // Setting the positions again clamps them to the new ranges, which matters when the content
  // shrank or the view grew.
  SetScrollPos32(GridScrollBar::kVertical, vertical_.position);
  SetScrollPos32(GridScrollBar::kHorizontal, horizontal_.position);
}

ScrollBarRange GridGeometry::GetScrollBarRange(GridScrollBar bar) const {
  const ScrollState& state = Bar(bar);
  return ScrollBarRange{state.maximum != 0, 0, state.maximum, state.page};
}

bool GridGeometry::SetScrollPos32(GridScrollBar bar, int32_t position) {
  ScrollState& state = Bar(bar);
  // The highest position puts the last page at the end of the view: maximum 499 with page 200
  // gives 499 - 199 = 300. An empty range allows only 0.
  const int32_t highest = state.maximum == 0 ? 0 : std::max(0, state.maximum - std::max(state.page - 1, 0));
  state.position = std::clamp(position, 0, highest);
  ScrollBarsChanged();
  return true;
}

void GridGeometry::Scroll(bool vertical, int code, int32_t thumb) {
  TakeKeyboardFocus();
  const GridScrollBar which = vertical ? GridScrollBar::kVertical : GridScrollBar::kHorizontal;
  // A reference, so after SetScrollPos32 it shows the clamped new position, while the copy in
  // position keeps the old one for comparison.
  const ScrollState& bar = Bar(which);
  const int32_t position = bar.position;
  const int32_t topLeft = TopLeftIndex(vertical);
  const int32_t fixedExtent = SumOf(vertical, 0, FixedCountOf(vertical));
  // The area leaves out only the fixed lines of the scrolled direction: scrolling rows moves the
  // fixed columns along with them, while the fixed rows stay in place.
  const platform::Rect client = GetClientRect();
  // The scrolling part of the client area and a strip of it at its start or end.
  const platform::Rect area = vertical ? platform::Rect{0, fixedExtent, client.right, client.bottom}
                                       : platform::Rect{fixedExtent, 0, client.right, client.bottom};
  const auto strip = [&](int32_t from, int32_t to) {
    return vertical ? platform::Rect{0, from, client.right, to} : platform::Rect{from, 0, to, client.bottom};
  };
  const auto scrollBy = [&](int32_t delta) { ScrollClient(vertical ? 0 : delta, vertical ? delta : 0, area); };
  const int32_t areaExtent = ClientExtent(vertical) - fixedExtent;
  switch (code) {
    case SB_LINEDOWN: {
      // One step is the size of the first scrolling line, so exactly that line leaves the view.
      const int32_t step = SizeOf(vertical, topLeft);
      if (position >= bar.maximum || step <= 0) break;
      SetScrollPos32(which, position + step);
      // The position was already the highest one; moving the pixels now would put the display out
      // of step with it.
      if (bar.position == position) break;
      scrollBy(-step);
      // The moved pixels uncover a strip at the far edge, and only that has to be painted.
      InvalidateRect(strip(ClientExtent(vertical) - step, ClientExtent(vertical)));
      break;
    }
    case SB_LINEUP: {
      if (position <= 0 || topLeft <= FixedCountOf(vertical)) break;
      // Going back, the step is the size of the line about to reappear, not of the current first
      // line.
      const int32_t step = SizeOf(vertical, topLeft - 1);
      SetScrollPos32(which, std::max(0, position - step));
      scrollBy(step);
      InvalidateRect(strip(fixedExtent, fixedExtent + step));
      break;
    }
    case SB_PAGEDOWN:
      if (position >= bar.maximum) break;
      // SetScrollPos32 lowers this further to the highest position, so the last page stays full.
      SetScrollPos32(which, std::min(bar.maximum, position + areaExtent));
      InvalidateRect(area);
      break;
    case SB_PAGEUP:
      if (position <= 0) break;
      SetScrollPos32(which, std::max(0, position - areaExtent));
      InvalidateRect(area);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      SetScrollPos32(which, thumb);
      // The display moves by whole lines, so a thumb moved within one line changes the position
      // but needs no repaint.
      if (TopLeftIndex(vertical) != topLeft) InvalidateRect(area);
      break;
    case SB_TOP:
      if (position <= 0) break;
      SetScrollPos32(which, 0);
      InvalidateGrid();
      break;
    case SB_BOTTOM:
      if (position >= bar.maximum) break;
      // The maximum lies beyond the highest position and is clamped to it.
      SetScrollPos32(which, bar.maximum);
      InvalidateGrid();
      break;
    default: break;
  }
}

void GridGeometry::OnHScroll(int code, int32_t thumb) { Scroll(false, code, thumb); }

void GridGeometry::OnVScroll(int code, int32_t thumb) { Scroll(true, code, thumb); }

std::vector<int> GridGeometry::GetWheelScrollCodes(int16_t distance) const {
  std::vector<int> codes;
  // A setting of -1 scrolls by pages; only whole multiples of kWheelDelta count, so a smaller
  // distance gives no codes.
  if (wheelLines_ == -1) {
    const int32_t pages = distance / kWheelDelta;
    codes.assign(static_cast<std::size_t>(pages > 0 ? pages : -pages), pages > 0 ? SB_PAGEUP : SB_PAGEDOWN);
  } else {
    // Multiplying before dividing lets part of a notch count: with wheelLines_ at 3, a full notch
    // gives three codes and half a notch gives one. A positive distance scrolls up.
    const int32_t lines = distance * wheelLines_ / kWheelDelta;
    codes.assign(static_cast<std::size_t>(lines > 0 ? lines : -lines), lines > 0 ? SB_LINEUP : SB_LINEDOWN);
  }
  return codes;
}

// ---- sizing -----------------------------------------------------------------------------

platform::Size GridGeometry::GetCellExtent(int32_t row, int32_t col, platform::DeviceContext& dc) {
  // The cell's own font has to be selected before its text is measured, as the font may differ
  // from cell to cell.
  platform::ScopedFont font(dc, MakeFont(GetItemFont(row, col), IsCellFixed(row, col)));
  platform::Size size = dc.MeasureString(GetItemText(row, col));
  size.cx += 4 * GetMargin();
  size.cy += 2 * GetMargin();
  if (const platform::Bitmap* image = GetCellImage(row, col)) {
    size.cx += image->width;
    // An image widens the cell, since it stands beside the text, but raises the height only if it
    // is taller than the text with its margins.
    size.cy = std::max(size.cy, image->height);
  }
  return size;
}

bool GridGeometry::AutoSizeLine(bool vertical, int32_t index) {
  if (index < 0 || index >= CountOf(vertical)) return false;
  int32_t size = 0;
  const bool measured = WithDeviceContext([&](platform::DeviceContext& dc) {
    // Goes across every cell of the line, fixed ones included, and keeps the largest extent.
    for (int32_t other = 0; other < CountOf(!vertical); ++other) {
      const platform::Size extent = vertical ? GetCellExtent(index, other, dc) : GetCellExtent(other, index, dc);
      size = std::max(size, vertical ? extent.cy : extent.cx);
    }
  });
  // Without a device context nothing was measured, so the size is left alone instead of becoming
  // 0.
  if (!measured) return false;
  SetSizeOf(vertical, index, size);
  RecalcScrollBars();
  return true;
}

bool GridGeometry::AutoSizeColumn(int32_t col) { return AutoSizeLine(false, col); }

bool GridGeometry::AutoSizeRow(int32_t row) { return AutoSizeLine(true, row); }

void GridGeometry::AutoSizeColumns() {
  for (int32_t col = 0; col < GetColumnCount(); ++col) AutoSizeColumn(col);
}

void GridGeometry::AutoSizeRows() {
  for (int32_t row = 0; row < GetRowCount(); ++row) AutoSizeRow(row);
}

void GridGeometry::AutoSize() {
  std::vector<int32_t> widths(GetColumnCount(), 0);
  std::vector<int32_t> heights(GetRowCount(), 0);
  // One pass measures each cell once and serves both directions; the sizes are written only after
  // it has finished, so a failed measurement changes none of them.
  const bool measured = WithDeviceContext([&](platform::DeviceContext& dc) {
    for (int32_t row = 0; row < GetRowCount(); ++row) {
      for (int32_t col = 0; col < GetColumnCount(); ++col) {
        const platform::Size extent = GetCellExtent(row, col, dc);
        widths[col] = std::max(widths[col], extent.cx);
        heights[row] = std::max(heights[row], extent.cy);
      }
    }
  });
  if (!measured) return;
  for (int32_t col = 0; col < GetColumnCount(); ++col) SetColumnWidth(col, widths[col]);
  for (int32_t row = 0; row < GetRowCount(); ++row) SetRowHeight(row, heights[row]);
  RefreshWindow();
}

void GridGeometry::ExpandLinesToFit(bool vertical) {
  const int32_t count = CountOf(vertical);
  // Also keeps the divisions by count below from dividing by zero.
  if (count == 0) return;
  const int32_t difference = ClientExtent(vertical) - SumOf(vertical, 0, count);
  // Whole pixels first, then what is left one pixel each to the first lines.
  const int32_t remainder = (difference <= 0 ? -difference : difference) % count;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t extra = i < remainder ? (difference <= 0 ? -1 : 1) : 0;
    // With 10 pixels to spare over 3 lines, each gets 3 and the first one more: 4, 3, 3. With 10
    // too many, the division rounds toward zero and the extra pixel is negative: -4, -3, -3. The
    // changes add up to the difference either way.
    SetSizeOf(vertical, i, SizeOf(vertical, i) + difference / count + extra);
  }
  if (IsRedrawAllowed()) InvalidateGrid();
}

void GridGeometry::ExpandColumnsToFit() { ExpandLinesToFit(false); }

void GridGeometry::ExpandRowsToFit() { ExpandLinesToFit(true); }

void GridGeometry::ExpandToFit() {
  ExpandColumnsToFit();
  ExpandRowsToFit();
  // Fits the columns again, against the client width as it stands once the rows have been fitted.
  ExpandColumnsToFit();
}
