/*
 * Holds a grid's cells, row and column sizes, column attributes, focus and selection, and asks for
 * repaints and notices as they change. Rows are vectors of owned cells reached through GetCell,
 * which gives null outside the grid. A selected cell is recorded twice, as a bit in its state and
 * as an entry in selection_, and SetItemState keeps the two in step. Inserting, deleting and
 * column sorting reset the selection and focus first, because both hold row and column numbers
 * that would go stale. Cells are deleted while the counts still cover them, since lookups check
 * those counts.
 */
#include "qzstudio/controls/grid/GridModel.h"

#include <algorithm>
#include <cstdlib>

#include "qzstudio/core/OutputChannels.h"

namespace {

// The system's message font, the grid's font until the window gives it another.
const platform::Font kMessageFont{"MS Sans Serif", -11};

// Separates the state bits from the direction bits in the flags given to GetNextItem.
constexpr uint32_t kStateFlags =
    CELLSTATE_FOCUSED | CELLSTATE_SELECTED | CELLSTATE_DROPHILITED | CELLSTATE_READONLY | CELLSTATE_MODIFIED;

}  // namespace

// A null colour source falls back to the platform's default one. The colours are read first
// because the grid's own colours are copied from the cached values at the end.
GridModel::GridModel(int32_t rows, int32_t columns, int32_t fixedRows, int32_t fixedColumns,
                     platform::SysColorSource sysColors)
    : sysColors_(sysColors != nullptr ? sysColors : platform::DefaultSysColor), font_(kMessageFont) {
  cachedWindowText_ = GetSysColor(platform::kColorWindowText);
  cachedWindow_ = GetSysColor(platform::kColorWindow);
  cachedButtonFace_ = GetSysColor(platform::kColorButtonFace);
  cachedButtonShadow_ = GetSysColor(platform::kColorButtonShadow);
  // The totals go before the fixed counts: SetFixedCount enlarges a grid that is smaller than the
  // fixed part asked for. A negative count is refused and leaves the member at its initial value.
  SetRowCount(rows);
  SetColumnCount(columns);
  SetFixedRowCount(fixedRows);
  SetFixedColumnCount(fixedColumns);
  // Starting out equal to the cached system colours is what lets OnSysColorChange recognise these
  // as colours that follow the system.
  textColor_ = cachedWindowText_;
  textBkColor_ = cachedWindow_;
  bkColor_ = cachedButtonShadow_;
  fixedTextColor_ = cachedWindowText_;
  fixedBkColor_ = cachedButtonFace_;
}

GridModel::~GridModel() = default;

// Does nothing while redrawing is switched off; SetRedraw invalidates the grid when it is switched
// on again.
void GridModel::RefreshWindow() {
  if (!HasWindow() || !allowDraw_) return;
  RecalcScrollBars();
  InvalidateGrid();
}

// ---- counts and sizes -------------------------------------------------------------

bool GridModel::SetRowCount(int32_t count) {
  if (count < 0) return false;
  if (count == rowCount_) return true;
  if (count < fixedRows_) fixedRows_ = count;
  // The focus leaves while its cell still exists, so that SetFocusCell can clear the cell's state
  // and send the notice for it.
  if (focus_.row >= count) SetFocusCell(-1, -1);
  // Must run before rowCount_ shrinks. DeleteCell takes the cell out of selection_ through
  // SetItemState, which ignores cells outside the counts, so entries of removed rows would
  // otherwise stay behind.
  for (int32_t row = count; row < rowCount_; ++row) {
    for (int32_t col = 0; col < columnCount_; ++col) DeleteCell(row, col);
  }
  const int32_t before = rowCount_;
  rowCount_ = count;
  rows_.resize(count);
  rowHeights_.resize(count);
  // New rows are filled from the top down with rowCount_ already raised, because CreateCell copies
  // the format of the cell above. Growing from 2 to 4 rows, row 3 takes its format from row 2,
  // which is itself new.
  for (int32_t row = before; row < count; ++row) {
    rowHeights_[row] = defaultCellHeight_;
    rows_[row].resize(columnCount_);
    for (int32_t col = 0; col < columnCount_; ++col) rows_[row][col] = CreateCell(row, col);
  }
  RefreshWindow();
  return true;
}

bool GridModel::SetColumnCount(int32_t count) {
  if (count < 0) return false;
  if (count == columnCount_) return true;
  if (count < fixedColumns_) fixedColumns_ = count;
  // Same order as in SetRowCount: focus, then the cells, then the count.
  if (focus_.col >= count) SetFocusCell(-1, -1);
  for (int32_t row = 0; row < rowCount_; ++row) {
    for (int32_t col = count; col < columnCount_; ++col) DeleteCell(row, col);
  }
  const int32_t before = columnCount_;
  columnCount_ = count;
  columnWidths_.resize(count);
  columnAttributes_.resize(count);
  for (int32_t col = before; col < count; ++col) columnWidths_[col] = defaultCellWidth_;
  for (int32_t row = 0; row < rowCount_; ++row) {
    rows_[row].resize(count);
    for (int32_t col = before; col < count; ++col) rows_[row][col] = CreateCell(row, col);
  }
  RefreshWindow();
  return true;
}

bool GridModel::SetFixedCount(bool rows, int32_t count) {
  if (count < 0) return false;
  // A fixed count above the total enlarges the grid to fit: 3 fixed rows in a grid of 2 make it 3
  // rows, all fixed.
  if (count > (rows ? rowCount_ : columnCount_) && !(rows ? SetRowCount(count) : SetColumnCount(count))) return false;
  const int32_t focus = rows ? focus_.row : focus_.col;
  // The focus may not rest on a heading. With the focus in row 1, asking for 2 fixed rows clears
  // it; with 1 fixed row it stays.
  if (focus >= 0 && focus < count) SetFocusCell(-1, -1);
  (rows ? fixedRows_ : fixedColumns_) = count;
  if (HasWindow() && allowDraw_) InvalidateGrid();
  return true;
}

int32_t GridModel::GetRowHeight(int32_t row) const { return row >= 0 && row < rowCount_ ? rowHeights_[row] : -1; }

int32_t GridModel::GetColumnWidth(int32_t col) const {
  return col >= 0 && col < columnCount_ ? columnWidths_[col] : -1;
}

// Stores the size only. Repainting and recalculating the scroll bars are left to the caller.
bool GridModel::SetRowHeight(int32_t row, int32_t height) {
  if (row < 0 || row >= rowCount_ || height < 0) return false;
  rowHeights_[row] = height;
  return true;
}

bool GridModel::SetColumnWidth(int32_t col, int32_t width) {
  if (col < 0 || col >= columnCount_ || width < 0) return false;
  columnWidths_[col] = width;
  return true;
}

void GridModel::ResetSizes() {
  std::fill(rowHeights_.begin(), rowHeights_.end(), defaultCellHeight_);
  std::fill(columnWidths_.begin(), columnWidths_.end(), defaultCellWidth_);
  // The columns also lose their editor type, so SetColumnType has to be called again for columns
  // that should stay editable in place. Text limits, sort flags and allowed characters are kept.
  for (ColumnAttributes& a : columnAttributes_) a.type = GRIDEDIT_NONE;
  RecalcScrollBars();
}

// ---- cells ------------------------------------------------------------------------

template <class T, class V>
bool GridModel::SetField(int32_t row, int32_t col, T CGridCell::*field, const V& value) {
  // Shared by the single-field setters: false when the position is outside the grid or its slot
  // holds no cell. The selected bit must not be written this way, because selection_ would not
  // follow; SetItemState does that.
  CGridCell* cell = GetCell(row, col);
  if (cell == nullptr) return false;
  cell->*field = value;
  return true;
}

// Reads one field, or gives the neutral value when there is no cell, so the getters built on it
// accept any position.
template <class T>
T GridModel::GetField(int32_t row, int32_t col, T CGridCell::*field, T neutral) const {
  const CGridCell* cell = GetCell(row, col);
  return cell != nullptr ? cell->*field : neutral;
}

// The model keeps ownership, and the pointer ends with the cell: deleting or replacing the cell
// leaves it dangling. Though the method is const, the cell it returns can be changed.
CGridCell* GridModel::GetCell(int32_t row, int32_t col) const {
  if (!IsValid(row, col)) return nullptr;
  return rows_[row][col].get();
}

// Takes ownership and destroys the cell that was there. On false the passed cell is destroyed with
// the parameter.
bool GridModel::SetCell(int32_t row, int32_t col, std::unique_ptr<CGridCell> cell) {
  if (!IsValid(row, col) || cell == nullptr) return false;
  rows_[row][col] = std::move(cell);
  return true;
}

std::unique_ptr<CGridCell> GridModel::CreateCell(int32_t row, int32_t col) {
  auto cell = std::make_unique<CGridCell>();
  // A new cell continues the format of the one above it; row 0 has none above and keeps the cell's
  // default. The column check matters to InsertColumn, which appends cells before it raises
  // columnCount_: those keep the default too.
  if (row > 0 && col >= 0 && col < columnCount_) cell->format = GetItemFormat(row - 1, col);
  cell->font = font_;
  return cell;
}

// Clearing the state through SetItemState, not directly, is what removes a selected cell from
// selection_.
void GridModel::EmptyCell(CGridCell& cell, int32_t row, int32_t col) {
  SetItemState(row, col, 0);
  cell.text.clear();
}

// Leaves an empty slot in the row; the caller erases or resizes the vectors. The position is not
// checked here, so it must lie inside the stored rows.
void GridModel::DeleteCell(int32_t row, int32_t col) {
  if (CGridCell* cell = rows_[row][col].get()) EmptyCell(*cell, row, col);
  rows_[row][col].reset();
}

std::string GridModel::GetItemText(int32_t row, int32_t col) const {
  return GetField(row, col, &CGridCell::text, std::string());
}

int32_t GridModel::GetItemInt(int32_t row, int32_t col) const {
  if (GetCell(row, col) == nullptr) return 0;
  // atoi reads a leading number and gives 0 when there is none: "12 mm" is 12 and "abc" is 0.
  // Numeric sorting therefore puts texts without a number among the zeros.
  return static_cast<int32_t>(std::atoi(GetItemText(row, col).c_str()));
}

bool GridModel::SetItemText(int32_t row, int32_t col, std::string_view text) {
  return SetField(row, col, &CGridCell::text, text);
}

bool GridModel::SetItemData(int32_t row, int32_t col, intptr_t data) {
  return SetField(row, col, &CGridCell::data, data);
}

intptr_t GridModel::GetItemData(int32_t row, int32_t col) const { return GetField(row, col, &CGridCell::data, {}); }

bool GridModel::SetItemImage(int32_t row, int32_t col, int32_t image) {
  return SetField(row, col, &CGridCell::image, image);
}

int32_t GridModel::GetItemImage(int32_t row, int32_t col) const { return GetField(row, col, &CGridCell::image, -1); }

// Replaces the whole state, so a caller that wants to change one bit must pass the others along,
// as ApplyState does. The old and new selected bits are compared to add or drop the entry in
// selection_; when the bit does not change, the map is left alone.
bool GridModel::SetItemState(int32_t row, int32_t col, uint32_t state) {
  CGridCell* cell = GetCell(row, col);
  if (cell == nullptr) return false;
  const uint32_t key = SelectionKey(row, col);
  const bool was = (cell->state & CELLSTATE_SELECTED) != 0;
  const bool is = (state & CELLSTATE_SELECTED) != 0;
  if (was && !is) selection_.erase(key);
  if (!was && is) selection_[key] = CCellID(row, col);
  cell->state = state;
  return true;
}

uint32_t GridModel::GetItemState(int32_t row, int32_t col) const { return GetField(row, col, &CGridCell::state, {}); }

bool GridModel::SetItemFormat(int32_t row, int32_t col, uint32_t format) {
  return SetField(row, col, &CGridCell::format, format);
}

uint32_t GridModel::GetItemFormat(int32_t row, int32_t col) const { return GetField(row, col, &CGridCell::format, {}); }

bool GridModel::SetItemBkColour(int32_t row, int32_t col, platform::Color color) {
  return SetField(row, col, &CGridCell::bkColor, color);
}

platform::Color GridModel::GetItemBkColour(int32_t row, int32_t col) const {
  return GetField(row, col, &CGridCell::bkColor, {});
}

bool GridModel::SetItemFgColour(int32_t row, int32_t col, platform::Color color) {
  return SetField(row, col, &CGridCell::fgColor, color);
}

platform::Color GridModel::GetItemFgColour(int32_t row, int32_t col) const {
  return GetField(row, col, &CGridCell::fgColor, {});
}

bool GridModel::SetItemFont(int32_t row, int32_t col, const platform::Font& font) {
  return SetField(row, col, &CGridCell::font, font);
}

// Gives a reference into the cell, or to the grid's font when there is no cell. It is good only as
// long as that cell lives.
const platform::Font& GridModel::GetItemFont(int32_t row, int32_t col) const {
  const CGridCell* cell = GetCell(row, col);
  return cell != nullptr ? cell->font : font_;
}

int32_t GridModel::GetItemLock(int32_t row, int32_t col) const { return GetField(row, col, &CGridCell::lockValue, {}); }

bool GridModel::IsCellReadOnly(int32_t row, int32_t col) const {
  return (GetItemState(row, col) & CELLSTATE_READONLY) != 0;
}

// Null when no image list is set or the index is outside it. A position without a cell reads as
// image -1 and ends here too.
const platform::Bitmap* GridModel::GetCellImage(int32_t row, int32_t col) const {
  const int32_t image = GetItemImage(row, col);
  if (images_ == nullptr || image < 0 || image >= static_cast<int32_t>(images_->size())) return nullptr;
  return &(*images_)[image];
}

bool GridModel::SetCellInfo(const GridItemInfo* info) {
  if (info == nullptr) return false;
  CGridCell* cell = GetCell(info->row, info->col);
  if (cell == nullptr) return false;
  // Only fields whose bit is set in the mask are written; the others keep their values.
  const uint32_t mask = info->mask;
  if (mask & GIF_TEXT) cell->text = info->text;
  if (mask & GIF_PARAM) cell->data = info->data;
  if (mask & GIF_IMAGE) cell->image = info->image;
  // Goes through SetItemState so that selection_ follows a changed selected bit.
  if (mask & GIF_STATE) SetItemState(info->row, info->col, info->state);
  if (mask & GIF_FORMAT) cell->format = info->format;
  if (mask & GIF_BKCLR) cell->bkColor = info->bkColor;
  if (mask & GIF_FGCLR) cell->fgColor = info->fgColor;
  if (mask & GIF_FONT) cell->font = info->font;
  if (mask & GIF_LOCK) cell->lockValue = info->lockValue;
  if (mask & GIF_EXTRA1) cell->extra1 = info->extra1;
  if (mask & GIF_EXTRA2) cell->extra2 = info->extra2;
  return true;
}

// The caller fills in row, column and mask; fields not asked for keep what they held before the
// call.
bool GridModel::GetCellInfo(GridItemInfo* info) const {
  if (info == nullptr) return false;
  const CGridCell* cell = GetCell(info->row, info->col);
  if (cell == nullptr) return false;
  const uint32_t mask = info->mask;
  if (mask & GIF_TEXT) info->text = GetItemText(info->row, info->col);
  if (mask & GIF_PARAM) info->data = cell->data;
  if (mask & GIF_IMAGE) info->image = cell->image;
  if (mask & GIF_STATE) info->state = cell->state;
  if (mask & GIF_FORMAT) info->format = cell->format;
  if (mask & GIF_BKCLR) info->bkColor = cell->bkColor;
  if (mask & GIF_FGCLR) info->fgColor = cell->fgColor;
  if (mask & GIF_FONT) info->font = cell->font;
  if (mask & GIF_EXTRA1) info->extra1 = cell->extra1;
  if (mask & GIF_EXTRA2) info->extra2 = cell->extra2;
  return true;
}

bool GridModel::IsValid(int32_t row, int32_t col) const {
  return row >= 0 && row < rowCount_ && col >= 0 && col < columnCount_;
}

bool GridModel::IsValid(const CCellRect& range) const {
  return range.IsValid() && range.maxRow < rowCount_ && range.maxCol < columnCount_;
}

// Does not check the position: the state of a cell outside the grid reads as 0, hence not
// read-only. Callers that may hold an invalid cell must test IsValid as well.
bool GridModel::IsCellEditable(int32_t row, int32_t col) const { return editable_ && !IsCellReadOnly(row, col); }

// ---- colours and drawing ------------------------------------------------------------

void GridModel::OnSysColorChange() {
  const platform::Color windowText = GetSysColor(platform::kColorWindowText);
  const platform::Color window = GetSysColor(platform::kColorWindow);
  const platform::Color buttonFace = GetSysColor(platform::kColorButtonFace);
  const platform::Color buttonShadow = GetSysColor(platform::kColorButtonShadow);
  // A colour equal to the old system colour is taken to follow the system and moves with it; one
  // set to something else stays. The comparisons need the old cached values, so the cache is
  // renewed only afterwards.
  if (textColor_ == cachedWindowText_) textColor_ = windowText;
  if (textBkColor_ == cachedWindow_) textBkColor_ = window;
  if (bkColor_ == cachedButtonShadow_) bkColor_ = buttonShadow;
  if (fixedTextColor_ == cachedWindowText_) fixedTextColor_ = windowText;
  if (fixedBkColor_ == cachedButtonFace_) fixedBkColor_ = buttonFace;
  cachedWindowText_ = windowText;
  cachedWindow_ = window;
  cachedButtonFace_ = buttonFace;
  cachedButtonShadow_ = buttonShadow;
}

// This is a switch, not a counter: after two calls with false, a single true turns drawing on
// again. Only the change from off to on invalidates the grid.
void GridModel::SetRedraw(bool allow, bool recalcScrollBars) {
  DebugOutputPrintf("%s: Setting redraw to %s\n", GetRuntimeClassName(), allow ? "TRUE" : "FALSE");
  if (allow && !allowDraw_) InvalidateGrid();
  allowDraw_ = allow;
  if (recalcScrollBars) RecalcScrollBars();
}

platform::Font GridModel::MakeFont(const platform::Font& base, bool semibold) const {
  platform::Font font = base;
  if (semibold) font.weight = kSemibold;
  return font;
}

void GridModel::SetGridFont(const platform::Font& font) {
  font_ = font;
  // Each existing cell gets the font, including cells that had been given their own. Cells made
  // later take it from font_ in CreateCell.
  for (int32_t row = 0; row < rowCount_; ++row) {
    for (int32_t col = 0; col < columnCount_; ++col) SetItemFont(row, col, font);
  }
  WithDeviceContext([this](platform::DeviceContext& dc) {
    platform::ScopedFont selected(dc, font_);
    const platform::TextMetrics metrics = dc.GetTextMetrics();
    // The margin is the width of one space, and the default cell holds one text line and twelve
    // average characters with a margin on either side. With a space of 4, a text height of 13 and
    // an average width of 6, that is 13 + 8 = 21 high and 72 + 8 = 80 wide. Rows and columns that
    // exist keep their sizes until ResetSizes.
    margin_ = dc.MeasureString(" ").cx;
    defaultCellHeight_ = metrics.height + 2 * margin_;
    defaultCellWidth_ = 12 * metrics.averageCharWidth + 2 * margin_;
  });
  if (HasWindow()) InvalidateGrid();
}

// Measures in the grid's font, not a cell's own, and adds the margin on both sides: a text of 50
// by 13 with a margin of 4 needs 58 by 21.
platform::Size GridModel::GetTextExtent(std::string_view text, bool semibold) {
  platform::Size size;
  WithDeviceContext([&](platform::DeviceContext& dc) {
    platform::ScopedFont selected(dc, MakeFont(font_, semibold));
    size = dc.MeasureString(text);
    size.cx += 2 * margin_;
    size.cy += 2 * margin_;
  });
  return size;
}

// ---- rows and columns ---------------------------------------------------------------

int32_t GridModel::InsertColumn(std::string_view heading, uint32_t format, int32_t col) {
  // A negative column appends; otherwise the new column goes before the given one. The column
  // count itself is refused, so with 3 columns the valid positions are 0 to 2, and a grid without
  // columns accepts only a negative one.
  if (col >= 0 && col >= columnCount_) return -1;
  ResetSelectedRange();
  // The heading is stored in row 0, which therefore has to exist.
  if (rowCount_ == 0) SetRowCount(1);
  const bool append = col < 0;
  if (append) col = columnCount_;
  columnWidths_.insert(columnWidths_.begin() + col, 0);
  // An appended column takes the attributes left from columns deleted before.
  if (!append || static_cast<int32_t>(columnAttributes_.size()) <= col) {
    columnAttributes_.insert(columnAttributes_.begin() + col, ColumnAttributes{});
  }
  // allowedChars_ may be shorter than the column count, since SetColumnType extends it only as far
  // as needed. It is shifted only when it reaches the new column.
  if (!append && static_cast<int32_t>(allowedChars_.size()) > col) {
    allowedChars_.insert(allowedChars_.begin() + col, std::string());
  }
  for (int32_t row = 0; row < rowCount_; ++row) rows_[row].insert(rows_[row].begin() + col, CreateCell(row, col));
  // Has to come before the heading and formats are set, because the setters refuse columns beyond
  // the count.
  ++columnCount_;
  SetItemText(0, col, heading);
  // Overrides the format CreateCell chose, so the whole column has the one passed in.
  for (int32_t row = 0; row < rowCount_; ++row) SetItemFormat(row, col, format);
  // Measured in semibold, which may be wider than the normal weight.
  columnWidths_[col] = GetTextExtent(heading, true).cx;
  RecalcScrollBars();
  return col;
}

int32_t GridModel::InsertRow(std::string_view heading, int32_t row) {
  // Positions work as in InsertColumn: negative appends, and the row count itself is refused.
  if (row >= 0 && row >= rowCount_) return -1;
  ResetSelectedRange();
  if (columnCount_ == 0) SetColumnCount(1);
  if (row < 0) row = rowCount_;
  rowHeights_.insert(rowHeights_.begin() + row, 0);
  // The row starts with empty slots; the cells follow once rowCount_ includes it. Each takes the
  // format of the cell above, so a row inserted at 5 looks like row 4.
  rows_.insert(rows_.begin() + row, Row(columnCount_));
  ++rowCount_;
  for (int32_t col = 0; col < columnCount_; ++col) rows_[row][col] = CreateCell(row, col);
  SetItemText(row, 0, heading);
  rowHeights_[row] = GetTextExtent(heading, true).cy;
  RecalcScrollBars();
  return row;
}

bool GridModel::DeleteColumn(int32_t col) {
  if (col < 0 || col >= columnCount_) return false;
  ResetSelectedRange();
  // Cells are deleted before the column is erased, while their column number still matches their
  // entry in selection_.
  for (int32_t row = 0; row < rowCount_; ++row) {
    DeleteCell(row, col);
    rows_[row].erase(rows_[row].begin() + col);
  }
  columnWidths_.erase(columnWidths_.begin() + col);
  columnAttributes_.erase(columnAttributes_.begin() + col);
  if (static_cast<int32_t>(allowedChars_.size()) > col) allowedChars_.erase(allowedChars_.begin() + col);
  --columnCount_;
  // Deleting a heading column makes the fixed part smaller, so that the next ordinary column does
  // not slide into it.
  if (col < fixedColumns_) --fixedColumns_;
  RecalcScrollBars();
  return true;
}

bool GridModel::DeleteRow(int32_t row) {
  if (row < 0 || row >= rowCount_) return false;
  ResetSelectedRange();
  for (int32_t col = 0; col < columnCount_; ++col) DeleteCell(row, col);
  rows_.erase(rows_.begin() + row);
  rowHeights_.erase(rowHeights_.begin() + row);
  --rowCount_;
  if (row < fixedRows_) --fixedRows_;
  RecalcScrollBars();
  return true;
}

bool GridModel::DeleteNonFixedRows() {
  // Runs from the last row up, so no remaining row changes its number during the loop.
  for (int32_t row = rowCount_ - 1; row >= fixedRows_; --row) DeleteRow(row);
  return true;
}

bool GridModel::DeleteAllItems() {
  ResetSelectedRange();
  for (int32_t row = 0; row < rowCount_; ++row) {
    for (int32_t col = 0; col < columnCount_; ++col) DeleteCell(row, col);
  }
  // The column attributes and allowed characters are kept. Columns appended afterwards take them
  // up by position: after 3 deleted columns, the first one appended gets the editor type, limit
  // and sort flags of old column 0.
  rows_.clear();
  rowHeights_.clear();
  columnWidths_.clear();
  rowCount_ = columnCount_ = fixedRows_ = fixedColumns_ = 0;
  focus_ = CCellID();
  RecalcScrollBars();
  return true;
}

// ---- column editor attributes -------------------------------------------------------

bool GridModel::SetColumnType(int32_t col, int32_t type, const char* allowed, int32_t limit) {
  // Replaces the type and limit and resets the sort flags to 0, so SetColumnSortFlags must be
  // called after this, not before. A null list of allowed characters keeps the one stored earlier.
  if (col < 0 || col >= columnCount_ || type < 0) return false;
  columnAttributes_[col] = ColumnAttributes{type, limit, 0};
  if (static_cast<int32_t>(allowedChars_.size()) <= col) allowedChars_.resize(col + 1);
  if (allowed != nullptr) allowedChars_[col] = allowed;
  return true;
}

bool GridModel::SetColumnSortFlags(int32_t col, uint32_t flags) {
  if (col < 0 || col >= columnCount_) return false;
  columnAttributes_[col].sortFlags = flags;
  return true;
}

int32_t GridModel::GetColumnType(int32_t col) const {
  return col >= 0 && col < columnCount_ ? columnAttributes_[col].type : GRIDEDIT_NONE;
}

// A column past the end of allowedChars_ reads as an empty string.
std::string GridModel::GetColumnAllowedChars(int32_t col) const {
  return col >= 0 && col < columnCount_ && col < static_cast<int32_t>(allowedChars_.size()) ? allowedChars_[col]
                                                                                            : std::string();
}

int32_t GridModel::GetColumnTextLimit(int32_t col) const {
  return col >= 0 && col < columnCount_ ? columnAttributes_[col].limit : 0;
}

uint32_t GridModel::GetColumnSortFlags(int32_t col) const {
  return col >= 0 && col < columnCount_ ? columnAttributes_[col].sortFlags : 0;
}

// ---- modified flags -----------------------------------------------------------------

void GridModel::SetModified(bool modified, int32_t row, int32_t col) {
  // A row or column of 0 or below means the grid as a whole, so heading cells there have no
  // modified mark of their own through this method.
  if (row <= 0 || col <= 0) {
    modified_ = modified;
  } else if (CGridCell* cell = GetCell(row, col)) {
    if (modified) {
      cell->state |= CELLSTATE_MODIFIED;
      modified_ = true;
    } else {
      // Clearing one cell leaves the grid's flag set: after SetModified(true, 2, 3) and
      // SetModified(false, 2, 3) the cell is clean but the grid still counts as modified.
      cell->state &= ~CELLSTATE_MODIFIED;
    }
  }
  // With the grid's flag off no cell may stay marked, so clearing the grid clears the cells too.
  // The bit is written directly because selection_ does not depend on it.
  if (modified_) return;
  for (Row& cells : rows_) {
    for (auto& cell : cells) {
      if (cell != nullptr) cell->state &= ~CELLSTATE_MODIFIED;
    }
  }
}

bool GridModel::GetModified(int32_t row, int32_t col) const {
  if (row <= 0 || col <= 0) return modified_;
  return (GetItemState(row, col) & CELLSTATE_MODIFIED) != 0;
}

// ---- searching and sorting ----------------------------------------------------------

CCellID GridModel::GetNextItem(CCellID start, uint32_t flags) const {
  // The flags combine states with directions. A cell matches when it has at least one of the
  // wanted states; without a state flag nothing matches and the result is an invalid cell.
  const uint32_t wanted = flags & kStateFlags;
  const auto matches = [&](int32_t row, int32_t col) {
    const CGridCell* cell = GetCell(row, col);
    return cell != nullptr && (cell->state & wanted) != 0;
  };
  const int32_t firstRow = start.row <= 0 ? fixedRows_ : start.row;
  const uint32_t below = flags & GRIDNEXT_BELOW, left = flags & GRIDNEXT_TOLEFT, right = flags & GRIDNEXT_TORIGHT;
  if (below && left && right) {
    for (int32_t row = firstRow; row < rowCount_; ++row) {
      // Searches in reading order: from (3, 4) it tries row 3 from column 5 on, then row 4 from
      // the first column that is not fixed. Passing each result back as the start walks through
      // the matches.
      const int32_t firstCol = row == firstRow && start.col + 1 > 0 ? start.col + 1 : fixedColumns_;
      for (int32_t col = firstCol; col < columnCount_; ++col) {
        if (matches(row, col)) return CCellID(row, col);
      }
    }
  } else if (below && right) {
    // Searches a rectangle instead: from (3, 4) every row from 3 down is tried from column 5 on.
    const int32_t firstCol = start.col < 0 ? fixedColumns_ : start.col + 1;
    for (int32_t row = firstRow; row < rowCount_; ++row) {
      for (int32_t col = firstCol; col < columnCount_; ++col) {
        if (matches(row, col)) return CCellID(row, col);
      }
    }
  } else if (flags & GRIDNEXT_ABOVE) {
    // The single directions stay in the start cell's row or column, skip the start cell and return
    // the nearest match. Going up or left stops at the headings.
    for (int32_t row = start.row - 1; row >= fixedRows_; --row) {
      if (matches(row, start.col)) return CCellID(row, start.col);
    }
  } else if (below) {
    for (int32_t row = start.row + 1; row < rowCount_; ++row) {
      if (matches(row, start.col)) return CCellID(row, start.col);
    }
  } else if (left) {
    for (int32_t col = start.col - 1; col >= fixedColumns_; --col) {
      if (matches(start.row, col)) return CCellID(start.row, col);
    }
  } else if (right) {
    for (int32_t col = start.col + 1; col < columnCount_; ++col) {
      if (matches(start.row, col)) return CCellID(start.row, col);
    }
  }
  return CCellID();
}

// Exchanges the vectors, so the cells themselves are not copied and keep their addresses.
// selection_ and focus_ do not follow the rows, which is why SortColumn and SortItems reset them
// beforehand.
void GridModel::SwapRows(int32_t a, int32_t b) {
  std::swap(rows_[a], rows_[b]);
  std::swap(rowHeights_[a], rowHeights_[b]);
}

// Sorts the rows from low to high in place, comparing keys read afresh from the rows. Rows with
// equal keys may change their order: for 2, 2, 1 the middle key is the pivot, the first and last
// rows are swapped, and the two 2s end up reversed.
template <class Key, class KeyOf, class Compare>
void GridModel::QuickSort(const KeyOf& keyOf, const Compare& compare, bool ascending, int32_t low, int32_t high) {
  // In the sort order: a key that comes before (after) another.
  const auto before = [&](const Key& a, const Key& b) { return ascending ? compare(a, b) < 0 : compare(a, b) > 0; };
  // Kept as a copy, because the pivot's row may be moved during the partition.
  const Key pivot = keyOf((low + high) / 2);
  int32_t lo = low;
  int32_t hi = high;
  while (lo <= hi) {
    while (lo < high && before(keyOf(lo), pivot)) ++lo;
    while (hi > low && before(pivot, keyOf(hi))) --hi;
    if (lo <= hi) {
      // Equal keys need no swap, but both indices still advance; without that, a range of equal
      // keys would never end the loop.
      if (compare(keyOf(lo), keyOf(hi)) != 0) SwapRows(lo, hi);
      ++lo;
      --hi;
    }
  }
  // Now hi is below lo: rows up to hi do not belong after the pivot, and rows from lo on do not
  // belong before it. A row left between them is already in place.
  if (low < hi) QuickSort<Key>(keyOf, compare, ascending, low, hi);
  if (lo < high) QuickSort<Key>(keyOf, compare, ascending, lo, high);
}

bool GridModel::SortRowsBy(int32_t col, bool ascending, int32_t low, int32_t high, bool numeric) {
  if (col < 0 || col >= columnCount_) return false;
  // A high of -1 stands for the last row. Fewer than two rows to sort gives false, as does a range
  // outside the grid.
  if (high == -1) high = rowCount_ - 1;
  if (low < 0 || high >= rowCount_ || low >= high) return false;
  // As numbers 9 comes before 10; as texts "10" comes before "9". Texts compare by character code,
  // so "B" precedes "a".
  if (numeric) {
    const auto keyOf = [&](int32_t row) { return GetItemInt(row, col); };
    // Compares instead of subtracting, because the difference of two distant values, such as
    // 2000000000 and -2000000000, would overflow.
    const auto compare = [](int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); };
    QuickSort<int32_t>(keyOf, compare, ascending, low, high);
  } else {
    const auto keyOf = [&](int32_t row) { return GetItemText(row, col); };
    const auto compare = [](const std::string& a, const std::string& b) { return a.compare(b); };
    QuickSort<std::string>(keyOf, compare, ascending, low, high);
  }
  return true;
}

bool GridModel::SortTextItems(int32_t col, bool ascending, int32_t low, int32_t high) {
  return SortRowsBy(col, ascending, low, high, false);
}

bool GridModel::SortNumericItems(int32_t col, bool ascending, int32_t low, int32_t high) {
  return SortRowsBy(col, ascending, low, high, true);
}

bool GridModel::SortColumn(int32_t col, bool ascending) {
  ResetSelectedRange();
  // Starts below the fixed rows so that the headings stay on top. An invalid column is refused by
  // SortRowsBy, but the selection and focus are already gone by then.
  return SortRowsBy(col, ascending, fixedRows_, -1, (GetColumnSortFlags(col) & GRIDSORT_NUMERIC) != 0);
}

bool GridModel::SortItems(CompareFunction compare, int32_t col, bool ascending, intptr_t user) {
  if (compare == nullptr || col < 0 || col >= columnCount_) return false;
  ResetSelectedRange();
  const int32_t low = fixedRows_;
  const int32_t high = rowCount_ - 1;
  if (low >= high) return false;
  // The keys are the item data of the column, not its texts. The caller's function gets two of
  // them with the user value and returns below, equal to or above 0 for ascending order;
  // descending only reverses its reading.
  const auto keyOf = [&](int32_t row) { return GetItemData(row, col); };
  const auto compareData = [&](intptr_t a, intptr_t b) { return compare(a, b, user); };
  QuickSort<intptr_t>(keyOf, compareData, ascending, low, high);
  return true;
}

// ---- focus and selection ------------------------------------------------------------

void GridModel::ApplyState(CCellID cell, uint32_t add, uint32_t remove, bool repaint) {
  // Removal is applied last, so a bit in both masks ends up cleared. Writing through SetItemState
  // keeps selection_ right.
  SetItemState(cell.row, cell.col, (GetItemState(cell.row, cell.col) | add) & ~remove);
  if (repaint) RepaintCell(cell.row, cell.col);
}

// Repaints the headings of a cell only where the focus moved across them. From (2, 3) to (5, 3)
// the column stays, so only the row headings of rows 2 and 5 are painted, one for each call.
void GridModel::RedrawHeadings(CCellID cell, CCellID other) {
  if (cell.col != other.col) {
    for (int32_t row = 0; row < fixedRows_; ++row) RepaintCell(row, cell.col);
  }
  if (cell.row != other.row) {
    for (int32_t col = 0; col < fixedColumns_; ++col) RepaintCell(cell.row, col);
  }
}

CCellID GridModel::SetFocusCell(CCellID cell) {
  // Setting the same cell again sends no notices and paints nothing.
  if (cell == focus_) return focus_;
  const CCellID previous = focus_;
  // Changed before the notices go out, so during LVN_ITEMCHANGING for the old cell focus_ already
  // names the new one. An invalid cell takes the focus away, and then only the old cell's notice
  // is sent.
  focus_ = cell;
  if (IsValid(previous)) {
    NotifyOwner(LVN_ITEMCHANGING, previous);
    ApplyState(previous, 0, CELLSTATE_FOCUSED, true);
    RedrawHeadings(previous, cell);
  }
  if (IsValid(cell)) {
    ApplyState(cell, CELLSTATE_FOCUSED, 0, true);
    RedrawHeadings(cell, previous);
    NotifyOwner(LVN_ITEMCHANGED, cell);
  }
  return previous;
}

void GridModel::SetSelectedRange(const CCellRect& range) {
  if (!selectionEnabled_) return;
  lastSelectedRange_ = range;
  // A copy is needed, because ApplyState erases entries from selection_ while the loop runs.
  const SelectionMap snapshot = selection_;
  for (const auto& [key, cell] : snapshot) {
    // With rows 1 to 3 selected and a new range of rows 2 to 4, row 1 is cleared and painted at
    // once, while 2 and 3 are cleared without painting, since they are selected again and painted
    // below.
    ApplyState(cell, 0, CELLSTATE_SELECTED, !range.InRange(cell));
  }
  if (!singleRowSelection_) {
    // Cells kept in previousSelection_ stay selected beside the new range, except when only a
    // single row may be selected.
    for (const auto& [key, cell] : previousSelection_) ApplyState(cell, CELLSTATE_SELECTED, 0, true);
  }
  // An invalid range ends here with the old selection removed, which is what ResetSelectedRange
  // relies on.
  if (!IsValid(range)) return;
  for (int32_t row = range.minRow; row <= range.maxRow; ++row) {
    for (int32_t col = range.minCol; col <= range.maxCol; ++col) {
      // Cells just restored from previousSelection_ are skipped, which saves painting them twice.
      if ((GetItemState(row, col) & CELLSTATE_SELECTED) == 0) {
        ApplyState(CCellID(row, col), CELLSTATE_SELECTED, 0, true);
      }
    }
  }
}

// With selection switched off the first call does nothing and only the focus is cleared.
void GridModel::ResetSelectedRange() {
  SetSelectedRange(CCellRect());
  SetFocusCell(-1, -1);
}
