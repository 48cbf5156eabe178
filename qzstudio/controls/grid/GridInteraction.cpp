/*
 * Turns key, mouse, timer and editor events into changes of focus, selection, line sizes, sort
 * order and cell text, and moves cell text to and from the clipboard. The handlers share
 * mouseMode_: hovering or a press sets it, drags and the auto-scroll timer act on it, and the
 * release puts it back to MouseNothing. ExtendSelection reads the mode to decide what to select
 * between selectionStart_ and the given cell, so both must be set before it is called. Editing
 * runs in a loop: OnEditCell sends a request to OpenEditor, and the outcome comes back through
 * OnEditorNotify, which stores the text and may move on to the next cell.
 */
#include "qzstudio/controls/grid/GridInteraction.h"

#include <algorithm>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/DrawTextFormat.h"

namespace {

constexpr int32_t kBandWidth = 2;

// Relies on the system's key codes being contiguous from Page Up to Down, with End, Home, Left, Up
// and Right between them. Tab, Return and Escape lie outside the range.
bool IsNavigationKey(uint32_t key) { return key >= VK_PRIOR && key <= VK_DOWN; }

// The text without blanks, tabs and carriage returns at either end.
std::string_view Trimmed(std::string_view text) {
  // " ab\r" gives first = 1 and a last kept index of 2, so the length is 2 - 1 + 1 = 2. Text of
  // nothing but blanks must return early, because the substring below needs a valid start.
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The fields of a line as the C library's tokenizer splits it: runs of separators
// count as one, so empty fields vanish.
std::vector<std::string_view> Fields(std::string_view line) {
  // The fields are views into the caller's text, which must outlive them. A comma separates just
  // as a tab does.
  std::vector<std::string_view> fields;
  constexpr std::string_view kSeparators = "\t,\n";
  std::size_t at = line.find_first_not_of(kSeparators);
  while (at != std::string_view::npos) {
    const std::size_t end = line.find_first_of(kSeparators, at);
    fields.push_back(line.substr(at, end == std::string_view::npos ? end : end - at));
    // Skipping the whole run of separators is what drops empty fields: "a\t\tb" yields two fields,
    // not three.
    at = end == std::string_view::npos ? end : line.find_first_not_of(kSeparators, end);
  }
  return fields;
}

}  // namespace

// ---- selection ------------------------------------------------------------------------

void GridInteraction::SelectAllCells() {
  if (!IsSelectable()) return;
  SetSelectedRange(GetFixedRowCount(), GetFixedColumnCount(), GetRowCount() - 1, GetColumnCount() - 1);
}

// Only the column of the cell counts. The anchor may lie on either side of it: an anchor in column
// 5 and a cell in column 2 select columns 2 to 5.
void GridInteraction::SelectColumns(CCellID cell) {
  if (!IsSelectable() || !IsValid(cell) || cell.col < GetFixedColumnCount()) return;
  SetSelectedRange(GetFixedRowCount(), std::min(selectionStart_.col, cell.col), GetRowCount() - 1,
                   std::max(selectionStart_.col, cell.col));
}

void GridInteraction::SelectRows(CCellID cell) {
  if (!IsSelectable() || !IsValid(cell) || cell.row < GetFixedRowCount()) return;
  // With single row selection in list mode the anchor is ignored, so dragging moves the one
  // selected row instead of growing a range.
  const bool single = GetListMode() && GetSingleRowSelection();
  const int32_t first = single ? cell.row : std::min(selectionStart_.row, cell.row);
  const int32_t last = single ? cell.row : std::max(selectionStart_.row, cell.row);
  SetSelectedRange(first, GetFixedColumnCount(), last, GetColumnCount() - 1);
}

void GridInteraction::SelectCells(CCellID cell) {
  if (!IsSelectable() || !IsValid(cell) || IsCellFixed(cell.row, cell.col)) return;
  SetSelectedRange(std::min(selectionStart_.row, cell.row), std::min(selectionStart_.col, cell.col),
                   std::max(selectionStart_.row, cell.row), std::max(selectionStart_.col, cell.col));
}

void GridInteraction::ExtendSelection(CCellID cell) {
  // Under single row selection just the row mode may pass, since any other mode could select cells
  // in several rows.
  if (!IsSelectable() || (GetSingleRowSelection() && mouseMode_ != MouseSelectRow)) return;
  switch (mouseMode_) {
    case MouseSelectAll: SelectAllCells(); break;
    case MouseSelectCol: SelectColumns(cell); break;
    case MouseSelectRow: SelectRows(cell); break;
    case MouseSelectCells: SelectCells(cell); break;
    default: break;
  }
  NotifyOwner(GRIDN_SELCHANGED, CCellID(0, 0));
}

// Replaces the selection and, unlike SelectRows, starts at column 0, so the range takes in the
// fixed columns as well.
void GridInteraction::SelectRow(int32_t row) {
  ResetSelectedRange();
  SetSelectedRange(row, 0, row, GetColumnCount() - 1);
}

// Gives the smallest rectangle around all selected cells: (2, 5) and (4, 1) give rows 2 to 4 and
// columns 1 to 5, including unselected cells between them. With no selection the minima stay at
// the counts and the maxima at -1, so callers must test the result with IsValid.
CCellRect GridInteraction::GetSelectedCellRect() const {
  CCellRect range(GetRowCount(), GetColumnCount(), -1, -1);
  for (const auto& [key, cell] : GetSelectionMap()) {
    range.minRow = std::min(range.minRow, cell.row);
    range.minCol = std::min(range.minCol, cell.col);
    range.maxRow = std::max(range.maxRow, cell.row);
    range.maxCol = std::max(range.maxCol, cell.col);
  }
  return range;
}

// ---- keys -------------------------------------------------------------------------------

bool GridInteraction::OnKeyDown(uint32_t key, bool shift, bool ctrl) {
  const CCellID focus = GetFocusCell();
  if (!IsValid(focus)) return false;
  // The letters handled here go on to the default case of the next switch, so the result is false
  // for them even though the command has run.
  if (ctrl) {
    switch (key) {
      case 'A': OnEditSelectAll(); break;
      case 'C': OnEditCopy(); break;
      case 'V': OnEditPaste(); break;
      case 'X': OnEditCut(); break;
      default: break;
    }
  }
  const int32_t firstRow = GetFixedRowCount(), firstCol = GetFixedColumnCount();
  const int32_t lastRow = GetRowCount() - 1, lastCol = GetColumnCount() - 1;
  CCellID next = focus;
  bool wrapped = false;
  switch (key) {
    case VK_TAB:
      // Tab runs through the non-fixed cells in reading order and wraps at row ends: from the last
      // column it goes to the first non-fixed column of the row below. At the very first or last
      // cell it returns false, leaving the key to the caller.
      if (shift && next.col > firstCol) {
        --next.col;
      } else if (shift && next.col == firstCol && next.row > firstRow) {
        --next.row;
        next.col = lastCol;
        wrapped = true;
      } else if (!shift && next.col < lastCol) {
        ++next.col;
      } else if (!shift && next.col == lastCol && next.row < lastRow) {
        ++next.row;
        next.col = firstCol;
        wrapped = true;
      } else {
        return false;
      }
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      const bool up = key == VK_PRIOR;
      const int32_t before = GetTopLeftScrollCell().row;
      OnVScroll(up ? SB_PAGEUP : SB_PAGEDOWN);
      // The focus moves by as many rows as the view did, which keeps its place on screen: if the
      // top row goes from 10 to 25, a focus in row 12 goes to 27. When the view could not move, or
      // the result would pass the end, the focus goes to the first or last row.
      const int32_t moved = GetTopLeftScrollCell().row - before;
      if (up) {
        next.row = moved == 0 || next.row + moved < firstRow ? firstRow : next.row + moved;
      } else {
        next.row = moved == 0 || next.row + moved > lastRow ? lastRow : next.row + moved;
      }
      break;
    }
    case VK_END:
      OnVScroll(SB_BOTTOM);
      next.row = lastRow;
      break;
    case VK_HOME:
      OnVScroll(SB_TOP);
      next.row = firstRow;
      break;
    case VK_LEFT:
      if (next.col > firstCol) --next.col;
      break;
    case VK_UP:
      if (next.row > firstRow) --next.row;
      break;
    case VK_RIGHT:
      if (next.col < lastCol) ++next.col;
      break;
    case VK_DOWN:
      if (next.row < lastRow) ++next.row;
      break;
    // Delete leaves the cell unchanged and so ends at the comparison below, reported as handled;
    // no contents are cleared here.
    case VK_DELETE: break;
    default: return false;
  }
  if (next == focus) return true;
  // During a drag this block must not run: the auto-scroll timer calls OnKeyDown just to move the
  // focus and scroll, then extends the drag's own selection. Otherwise a mode is set for the one
  // call, because ExtendSelection does nothing under MouseNothing.
  if (mouseMode_ == MouseNothing) {
    PreviousSelectionMap().clear();
    mouseMode_ = GetListMode() ? MouseSelectRow : MouseSelectCells;
    // Moving the anchor along shrinks the selection to the new cell, while Shift keeps the anchor
    // and grows the range. Tab is excepted because Shift there means backwards.
    if (!shift || key == VK_TAB) selectionStart_ = next;
    ExtendSelection(next);
    mouseMode_ = MouseNothing;
  }
  SetFocusCell(next);
  if (IsCellVisible(next)) return true;
  EnsureVisible(next);
  switch (key) {
    case VK_TAB:
      if (shift) {
        wrapped ? OnVScroll(SB_LINEUP) : OnHScroll(SB_LINELEFT);
        // Wrapping backwards lands in the last column, so the horizontal bar goes to its end.
        // SetScrollPos32 holds the value to max - page + 1, so passing the maximum is enough.
        if (wrapped) SetScrollPos32(GridScrollBar::kHorizontal, GetScrollMax(GridScrollBar::kHorizontal));
      } else {
        wrapped ? OnVScroll(SB_LINEDOWN) : OnHScroll(SB_LINERIGHT);
        if (wrapped) SetScrollPos32(GridScrollBar::kHorizontal, 0);
      }
      break;
    case VK_LEFT: OnHScroll(SB_LINELEFT); break;
    case VK_UP: OnVScroll(SB_LINEUP); break;
    case VK_RIGHT: OnHScroll(SB_LINERIGHT); break;
    case VK_DOWN: OnVScroll(SB_LINEDOWN); break;
    default: break;
  }
  InvalidateGrid();
  return true;
}

void GridInteraction::OnChar(uint32_t character, bool ctrl) {
  // A character typed in the middle of a mouse action opens no editor, and a Tab that the grid
  // uses for moving must not be entered as text.
  if (ctrl || mouseMode_ != MouseNothing || (character == VK_TAB && GetHandleTabKey())) return;
  const CCellID focus = GetFocusCell();
  // OnEditCell copies this flag into the request. It is set for this one call so that editors
  // opened by a click or a navigation key are not taken for typed ones.
  typing_ = true;
  OnEditCell(focus.row, focus.col, character);
  typing_ = false;
}

// ---- mouse ------------------------------------------------------------------------------

GridMouseMode GridInteraction::DividerMode(platform::Point point) const {
  if (GetColumnResize() && IsOverColumnDivider(point)) return MouseOverColDivide;
  if (GetRowResize() && IsOverRowDivider(point)) return MouseOverRowDivide;
  return MouseNothing;
}

// The band spans the whole client area across the sizing direction. Any mode but MouseSizingCol
// gives a horizontal band, so the sizing mode must be set before this is called.
platform::Rect GridInteraction::SizingBand(platform::Point point) const {
  const platform::Rect client = GetClientRect();
  if (mouseMode_ == MouseSizingCol) return platform::Rect{point.x, client.top, point.x + kBandWidth, client.bottom};
  return platform::Rect{client.left, point.y, client.right, point.y + kBandWidth};
}

// Keeps the pointer from passing the leading edge of the line being sized, so the size cannot
// become negative: with an origin at x = 100, a pointer at 90 is held to 100 and gives width 0.
platform::Point GridInteraction::HeldToSizing(platform::Point point) const {
  if (mouseMode_ == MouseSizingCol) point.x = std::max(point.x, sizingOrigin_.x);
  if (mouseMode_ == MouseSizingRow) point.y = std::max(point.y, sizingOrigin_.y);
  return point;
}

void GridInteraction::BeginSizing(platform::Point point) {
  const bool columns = mouseMode_ == MouseOverColDivide;
  mouseMode_ = columns ? MouseSizingCol : MouseSizingRow;
  // A reference on purpose: the step back to the previous line below changes the member, which
  // OnLButtonUp later uses to decide what to resize.
  CCellID& cell = lButtonDownCell_;
  const CCellID originCell = columns ? CCellID(0, cell.col) : cell;
  if (!GetCellOrigin(originCell, &sizingOrigin_)) return;
  // Shows the band for the first time. Each later step inverts the old place again to remove it,
  // so lastMousePoint_ must match what was last drawn; OnLButtonDown stores the point right after
  // this call.
  InvertBand(SizingBand(point));
  // Near the leading edge the divider belongs to the line before.
  if (columns && point.x - sizingOrigin_.x < kResizeCaptureRange && cell.col > 0) {
    --cell.col;
    GetCellOrigin(0, cell.col, &sizingOrigin_);
  } else if (!columns && point.y - sizingOrigin_.y < kResizeCaptureRange && cell.row > 0) {
    --cell.row;
    GetCellOrigin(cell.row, 0, &sizingOrigin_);
  }
}

void GridInteraction::OnLButtonDown(platform::Point point, bool shift, bool ctrl) {
  lButtonDownPoint_ = point;
  // Fixed cells are allowed here because presses on headings select or sort, and dividers are
  // found inside them.
  lButtonDownCell_ = HitTestCell(point, true);
  if (!IsValid(lButtonDownCell_)) return;
  const CCellID focus = GetFocusCell();
  // With Shift the old focus stays the anchor, so the click selects everything between it and the
  // new cell.
  selectionStart_ = shift ? focus : lButtonDownCell_;
  TakeKeyboardFocus();
  // A press on the cell that already has the focus asks for editing, but the editor opens only on
  // release. No mouse capture or timer starts on this path.
  if (lButtonDownCell_ == focus) {
    mouseMode_ = MousePrepareEdit;
    return;
  }
  if (mouseMode_ != MouseOverColDivide && mouseMode_ != MouseOverRowDivide) {
    SetFocusCell(-1, -1);
    // The focus is kept out of the headings: with one fixed row and one fixed column, a press on
    // cell (0, 3) puts it on (1, 3).
    SetFocusCell(std::max(lButtonDownCell_.row, GetFixedRowCount()),
                 std::max(lButtonDownCell_.col, GetFixedColumnCount()));
  }
  SetMouseCapture(true);
  // Usually an earlier move has found the divider already; this covers a press that arrives
  // without one.
  if (mouseMode_ == MouseNothing) {
    mouseMode_ = DividerMode(point);
    if (mouseMode_ != MouseNothing) {
      SetGridCursor(mouseMode_ == MouseOverColDivide ? GridCursor::kSizeWE : GridCursor::kSizeNS);
    }
  }
  if (mouseMode_ == MouseOverColDivide || mouseMode_ == MouseOverRowDivide) {
    BeginSizing(point);
  } else {
    PreviousSelectionMap().clear();
    // With Ctrl the present selection is set aside before the new one begins; without it the map
    // stays empty.
    if (ctrl) PreviousSelectionMap() = GetSelectionMap();
    if (lButtonDownCell_.row < GetFixedRowCount()) {
      OnFixedRowClick(lButtonDownCell_);
    } else if (lButtonDownCell_.col < GetFixedColumnCount()) {
      OnFixedColumnClick(lButtonDownCell_);
    } else {
      mouseMode_ = GetListMode() ? MouseSelectRow : MouseSelectCells;
      ExtendSelection(lButtonDownCell_);
    }
    // Started for selecting only, since sizing does not scroll. OnLButtonUp stops it together with
    // the capture.
    SetAutoScrollTimer(true);
  }
  lastMousePoint_ = point;
}

// With the button up, or no mode active, this only tracks dividers, cursor and title tip.
// Otherwise it continues the drag that OnLButtonDown began.
void GridInteraction::OnMouseMove(platform::Point point, bool leftButton) {
  if (!leftButton || mouseMode_ == MouseNothing) {
    const GridMouseMode before = mouseMode_;
    mouseMode_ = DividerMode(point);
    // The cursor is set only when the mode changes, not at each move.
    if (mouseMode_ != before) {
      SetGridCursor(mouseMode_ == MouseOverColDivide   ? GridCursor::kSizeWE
                    : mouseMode_ == MouseOverRowDivide ? GridCursor::kSizeNS
                                                       : GridCursor::kArrow);
    }
    const CCellID cell = HitTestCell(point, true);
    platform::Rect textRect, cellRect;
    if (mouseMode_ == MouseNothing && GetTitleTips() && GetTextRect(cell.row, cell.col, &textRect) &&
        GetCellRect(cell, &cellRect)) {
      ShowTitleTip(textRect, GetItemText(cell.row, cell.col), cellRect, GetItemFont(cell.row, cell.col));
    }
    lastMousePoint_ = point;
    return;
  }
  // The press did not hit a cell, so there is nothing to drag from.
  if (!IsValid(lButtonDownCell_)) {
    lastMousePoint_ = point;
    return;
  }
  switch (mouseMode_) {
    case MouseSelectCol:
    case MouseSelectRow:
    case MouseSelectCells: {
      const CCellID cell = HitTestCell(point, true);
      if (!IsValid(cell)) return;
      // The focus follows the drag, so this test skips the work while the pointer stays within one
      // cell. The anchor in selectionStart_ does not move.
      if (cell != GetFocusCell()) {
        ExtendSelection(cell);
        if (!IsCellFixed(cell.row, cell.col)) SetFocusCell(cell);
      }
      break;
    }
    case MouseSizingRow:
    case MouseSizingCol:
      // The point is held before it is drawn and stored, so that the next move removes the band
      // exactly where it was put. The first inversion below takes away the old band and the second
      // draws the new one.
      point = HeldToSizing(point);
      InvertBand(SizingBand(lastMousePoint_));
      InvertBand(SizingBand(point));
      break;
    default: break;
  }
  lastMousePoint_ = point;
}

// Keeps a selection growing while the pointer rests outside the scrolled cells and no moves
// arrive. OnKeyDown moves the focus and scrolls, then ExtendSelection takes the cell at the
// nearest edge. The two axes are handled apart, so a pointer beyond a corner scrolls both ways.
void GridInteraction::OnAutoScrollTimer() {
  const platform::Point point = GetCursorClientPos();
  const platform::Rect client = GetClientRect();
  const int32_t fixedHeight = GetFixedRowHeight();
  const int32_t fixedWidth = GetFixedColumnWidth();
  const int32_t x = std::clamp(point.x, client.left, client.right);
  const int32_t y = std::clamp(point.y, client.top, client.bottom);
  if (point.y > client.bottom) {
    OnKeyDown(VK_DOWN, false, false);
    ExtendSelection(HitTestCell(platform::Point{x, client.bottom}, true));
  } else if (point.y < fixedHeight) {
    OnKeyDown(VK_UP, false, false);
    // The fixed rows cover 0 to fixedHeight - 1, so with a height of 20 the point at y = 21 lies
    // in the scrolled part and not in a heading.
    ExtendSelection(HitTestCell(platform::Point{x, fixedHeight + 1}, true));
  }
  if (point.x > client.right) {
    OnKeyDown(VK_RIGHT, false, false);
    ExtendSelection(HitTestCell(platform::Point{client.right, y}, true));
  } else if (point.x < fixedWidth) {
    OnKeyDown(VK_LEFT, false, false);
    ExtendSelection(HitTestCell(platform::Point{fixedWidth + 1, y}, true));
  }
}

void GridInteraction::OnLButtonUp(platform::Point point) {
  if (HasMouseCapture()) {
    SetMouseCapture(false);
    SetAutoScrollTimer(false);
  }
  const CCellID focus = GetFocusCell();
  switch (mouseMode_) {
    case MousePrepareEdit: OnEditCell(focus.row, focus.col, VK_LBUTTON); break;
    case MouseSizingCol:
    case MouseSizingRow: {
      // Removes the band left by the last move; this must come before the mode is reset, because
      // SizingBand depends on it.
      InvertBand(SizingBand(lastMousePoint_));
      // A press and release at the same point is a plain click on the divider and leaves the size
      // as it was.
      if (point == lButtonDownPoint_) break;
      point = HeldToSizing(point);
      if (mouseMode_ == MouseSizingCol) {
        // The new width is the distance from the column's left edge: origin 100 and release at 180
        // give 80.
        SetColumnWidth(lButtonDownCell_.col, point.x - sizingOrigin_.x);
      } else {
        SetRowHeight(lButtonDownCell_.row, point.y - sizingOrigin_.y);
      }
      // The changed size alters the total extent, and with it the scroll ranges.
      RecalcScrollBars();
      InvalidateGrid();
      break;
    }
    default: break;
  }
  mouseMode_ = MouseNothing;
  SetGridCursor(GridCursor::kArrow);
  if (IsValid(lButtonDownCell_)) {
    // Packed as the system does for WM_COMMAND: the control id in the low 16 bits, the
    // notification code in the high 16.
    PostToOwner(WM_COMMAND, (static_cast<uint32_t>(controlId_) & 0xFFFF) | (BN_CLICKED << 16), WindowHandle());
  }
}

void GridInteraction::OnLButtonDblClk(platform::Point point) {
  // The pointer may rest on a divider since the release (no move has told the mode).
  if (mouseMode_ == MouseNothing) mouseMode_ = DividerMode(point);
  if (mouseMode_ == MouseOverColDivide || mouseMode_ == MouseOverRowDivide) {
    const bool columns = mouseMode_ == MouseOverColDivide;
    CCellID cell = HitTestCell(point, true);
    platform::Point origin;
    if (!GetCellOrigin(columns ? CCellID(0, cell.col) : CCellID(cell.row, 0), &origin)) return;
    if (columns) {
      // The same rule as in BeginSizing: just after a divider, the line before it is the one to
      // size.
      if (point.x - origin.x < kResizeCaptureRange && cell.col > 0) --cell.col;
      AutoSizeColumn(cell.col);
    } else {
      if (point.y - origin.y < kResizeCaptureRange && cell.row > 0) --cell.row;
      AutoSizeRow(cell.row);
    }
    InvalidateGrid();
  } else if (mouseMode_ == MouseNothing && IsValid(lButtonDownCell_) &&
             !IsCellFixed(lButtonDownCell_.row, lButtonDownCell_.col)) {
    const CCellID focus = GetFocusCell();
    OnEditCell(focus.row, focus.col, VK_LBUTTON);
    OnCellChanged(focus.row, focus.col);
  }
}

// ---- headings ---------------------------------------------------------------------------

void GridInteraction::OnFixedRowClick(CCellID cell) {
  if (!IsValid(cell)) return;
  if (GetListMode()) {
    // A list without header sorting ignores the click altogether, and no selection notice goes
    // out.
    if (!GetHeaderSort()) return;
    SetWaitCursor(true);
    // A second click on the sorted column reverses the order; another column starts ascending.
    if (cell.col == sortColumn_) {
      sortAscending_ = !sortAscending_;
    } else {
      sortColumn_ = cell.col;
      sortAscending_ = true;
    }
    SortColumn(sortColumn_, sortAscending_);
    InvalidateGrid();
    SetWaitCursor(false);
  } else {
    // The mode stays set after the click, so that moving with the button down goes on selecting
    // columns. The corner above the fixed columns selects everything.
    mouseMode_ = cell.col < GetFixedColumnCount() ? MouseSelectAll : MouseSelectCol;
    ExtendSelection(cell);
  }
  NotifyOwner(GRIDN_SELCHANGED, CCellID(0, 0));
}

void GridInteraction::OnFixedColumnClick(CCellID cell) {
  if (!IsValid(cell)) return;
  mouseMode_ = cell.row < GetFixedRowCount() ? MouseSelectAll : MouseSelectRow;
  ExtendSelection(cell);
}

// ---- editing ----------------------------------------------------------------------------

void GridInteraction::OnEditCell(int32_t row, int32_t col, uint32_t firstKey) {
  const int32_t type = GetColumnType(col);
  if (!IsEditable() || IsCellReadOnly(row, col) || !IsCellVisible(row, col) || !IsValid(row, col) ||
      IsCellLocked(row, col) || IsCellFixed(row, col) || type == GRIDEDIT_NONE) {
    return;
  }
  platform::Rect rect;
  if (!GetCellRect(row, col, &rect) || GetCell(row, col) == nullptr) return;
  const uint32_t format = GetItemFormat(row, col);
  GridEditorRequest request;
  request.type = type;
  // Cell rectangles include their right and bottom edges, the editor's does not: a cell with left
  // 10 and width 50 has right 59, which becomes 60.
  request.rect = platform::Rect{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
  // Right alignment is tested before centring; 0 leaves the text at the left.
  request.style = (format & platform::DT_RIGHT) ? ES_RIGHT : (format & platform::DT_CENTER) ? ES_CENTER : 0;
  request.row = row;
  request.col = col;
  request.text = GetItemText(row, col);
  request.firstKey = firstKey;
  request.typed = typing_;
  request.allowed = GetColumnAllowedChars(col);
  request.limit = GetColumnTextLimit(col);
  OpenEditor(request);
}

void GridInteraction::OnEndEditCell(int32_t row, int32_t col, std::string_view text) {
  // Leaving an editor without a change must not mark the cell as modified.
  if (text == GetItemText(row, col)) return;
  SetModified(true, row, col);
  SetItemText(row, col, text);
}

void GridInteraction::PostEndEdit() {
  const CCellID focus = GetFocusCell();
  // Row in the low 16 bits, column in the high 16: row 5, column 2 gives 0x00020005. Only rows up
  // to 65535 fit.
  const uint32_t cell = (static_cast<uint32_t>(focus.row) & 0xFFFF) | (static_cast<uint32_t>(focus.col) << 16);
  PostToOwner(USERMSG_GRID_ENDEDIT, 0, static_cast<intptr_t>(cell));
}

void GridInteraction::OnCellChangedNotify() {
  NotifyOwner(GRIDN_CELLCHANGED, CCellID(0, 0));
  const CCellID focus = GetFocusCell();
  OnCellChanged(focus.row, focus.col);
}

void GridInteraction::OnEditorNotify(const GridEditorRecord& record) {
  if (record.kind == GridEditorRecord::Kind::kCellChanged) {
    OnCellChangedNotify();
    return;
  }
  // The text is stored under the record's own row and column before any key is acted on, because
  // the navigation below moves the focus to another cell.
  OnEndEditCell(record.row, record.col, record.text);
  RedrawCell(record.row, record.col);
  if (record.id == IDC_INPLACE_EDIT) {
    PostEndEdit();
    return;
  }
  if (record.id == IDC_INPLACE_LIST) {
    SetItemData(record.row, record.col, record.lParam);
    PostEndEdit();
    return;
  }
  // For the other editors lParam holds the key that ended the edit. A navigation key moves the
  // focus and opens an editor in the new cell at once, with the same key passed on.
  const uint32_t key = static_cast<uint32_t>(record.lParam);
  if (IsNavigationKey(key)) {
    OnKeyDown(key, false, false);
    const CCellID focus = GetFocusCell();
    OnEditCell(focus.row, focus.col, key);
  }
  if (key != VK_ESCAPE) SetModified(true, -1, -1);
  if (key != VK_RETURN) PostEndEdit();
  OnCellChangedNotify();
}

// ---- clipboard --------------------------------------------------------------------------

std::optional<std::string> GridInteraction::CopySelectionText() const {
  const CCellRect range = GetSelectedCellRect();
  if (!IsValid(range)) return std::nullopt;
  std::string text;
  for (int32_t row = range.minRow; row <= range.maxRow; ++row) {
    for (int32_t col = range.minCol; col <= range.maxCol; ++col) {
      if (GetCell(row, col) != nullptr && (GetItemState(row, col) & CELLSTATE_SELECTED) != 0) {
        const std::string cell = GetItemText(row, col);
        // A blank stands for an empty cell because Fields drops empty fields when pasting: "a", ""
        // and "b" become "a\t \tb", which still splits into three. Trimmed turns the blank back
        // into empty text.
        text += cell.empty() ? std::string(" ") : cell;
      }
      if (col != range.maxCol) text += '\t';
    }
    if (row != range.maxRow) text += '\n';
  }
  return text;
}

void GridInteraction::ClearSelectedCells() {
  if (!IsEditable()) return;
  // Works on a copy, so that state changes made in the loop cannot disturb the iteration.
  const SelectionMap snapshot = GetSelectionMap();
  for (const auto& [key, cell] : snapshot) {
    CGridCell* item = GetCell(cell.row, cell.col);
    if (item == nullptr || !IsCellEditable(cell)) continue;
    NotifyOwner(LVN_BEGINLABELEDIT, cell);
    EmptyCell(*item, cell.row, cell.col);
    // The focus cell stays marked as such.
    if (cell == GetFocusCell()) SetItemState(cell.row, cell.col, CELLSTATE_FOCUSED);
    SetModified(true, cell.row, cell.col);
    NotifyOwner(LVN_ENDLABELEDIT, cell);
  }
  InvalidateGrid();
}

// Puts each line in the next row and each field in the next column from the start cell: "a\tb\nc"
// fills two cells in the first row and one below. Only the start cell decides the result; later
// targets that cannot be written are passed over. Trimming also removes the carriage return of a
// CR LF line end.
bool GridInteraction::PasteClipboardText(CCellID start, std::string_view text) {
  if (!IsValid(start) || !IsCellEditable(start)) return false;
  int32_t row = start.row;
  // The bound includes text.size(), so a final line feed leads to one more pass with an empty
  // line. That pass yields no fields and ends at the break.
  for (std::size_t at = 0; at <= text.size(); ++row) {
    const std::size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    // An empty line ended by a line feed still gives one (empty) field.
    if (line.empty() && end != std::string_view::npos) line = " ";
    int32_t col = start.col;
    for (std::string_view field : Fields(line)) {
      // The column advances before the checks, so a cell that is skipped still uses up its field
      // and the later ones stay in their columns.
      const CCellID target(row, col++);
      if (!IsValid(target) || !IsCellEditable(target) || IsCellLocked(target.row, target.col)) continue;
      NotifyOwner(LVN_BEGINLABELEDIT, target);
      SetItemText(target.row, target.col, Trimmed(field));
      SetModified(true, target.row, target.col);
      NotifyOwner(LVN_ENDLABELEDIT, target);
      SetItemState(target.row, target.col, GetItemState(target.row, target.col) & ~CELLSTATE_SELECTED);
    }
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  InvalidateGrid();
  return true;
}

bool GridInteraction::PutOnClipboard(const std::string& text) const {
  platform::Clipboard& clipboard = platform::SystemClipboard();
  if (!clipboard.Open()) return false;
  // The clipboard is closed whether or not storing worked. The result matters to OnEditCut, which
  // clears cells only after a success.
  const bool stored = clipboard.Empty() && clipboard.SetText(text);
  clipboard.Close();
  return stored;
}

void GridInteraction::OnEditCopy() {
  if (const std::optional<std::string> text = CopySelectionText()) PutOnClipboard(*text);
}

void GridInteraction::OnEditCut() {
  if (!IsEditable()) return;
  const std::optional<std::string> text = CopySelectionText();
  // Without this check a clipboard that cannot be opened or written would cost the user the cut
  // text.
  if (!text || !PutOnClipboard(*text)) return;
  ClearSelectedCells();
}

void GridInteraction::OnEditPaste() {
  if (!IsEditable()) return;
  const CCellID start = IsValid(GetFocusCell()) ? GetFocusCell() : GetTopLeftScrollCell();
  platform::Clipboard& clipboard = platform::SystemClipboard();
  if (!clipboard.Open()) return;
  const std::optional<std::string> text = clipboard.GetText();
  // The text is taken out and the clipboard closed before pasting, so it is not held open while
  // the owner is notified for each cell.
  clipboard.Close();
  if (text) PasteClipboardText(start, *text);
}

bool GridInteraction::CanCopy() const {
  const CCellRect range = GetSelectedCellRect();
  return IsValid(range) && range.Count() > 0;
}

// Stricter than OnEditPaste, which falls back to the top-left cell: here the focus cell must be
// valid and editable. A clipboard that cannot be opened counts as having no text.
bool GridInteraction::CanPaste() const {
  if (!IsValid(GetFocusCell()) || !IsCellEditable(GetFocusCell())) return false;
  platform::Clipboard& clipboard = platform::SystemClipboard();
  if (!clipboard.Open()) return false;
  const bool hasText = clipboard.GetText().has_value();
  clipboard.Close();
  return hasText;
}
