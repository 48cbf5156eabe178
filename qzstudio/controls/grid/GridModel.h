// The editable grid's model: a table of cells with leading fixed rows and columns
// used as headings, row heights and column widths, the per-column editor
// attributes, the focus cell and the selection, the modified flags, searching and
// sorting. It needs no window: what a window adds (scroll bars, repainting, a
// device context to measure texts) reaches it through the protected hooks, which do
// nothing here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/SystemColors.h"
#include "qzstudio/controls/grid/GridCell.h"

// Column editor types (the editor a cell of the column opens).
inline constexpr int32_t GRIDEDIT_NONE = 0;
inline constexpr int32_t GRIDEDIT_TEXT = 1;
inline constexpr int32_t GRIDEDIT_LIST = 2;
inline constexpr int32_t GRIDEDIT_LITERAL1131 = 16;
inline constexpr int32_t GRIDEDIT_IDENT1131 = 32;
inline constexpr int32_t GRIDEDIT_BUTTON = 64;

// Column sort flag: sort by the integer value of the texts.
inline constexpr uint32_t GRIDSORT_NUMERIC = 0x1;

// Grid lines.
inline constexpr int32_t GRIDLINES_NONE = 0;
inline constexpr int32_t GRIDLINES_HORZ = 1;
inline constexpr int32_t GRIDLINES_VERT = 2;
inline constexpr int32_t GRIDLINES_BOTH = 3;

// Directions of GetNextItem, combined with the state flags a cell must share.
inline constexpr uint32_t GRIDNEXT_ABOVE = 0x100;
inline constexpr uint32_t GRIDNEXT_BELOW = 0x200;
inline constexpr uint32_t GRIDNEXT_TOLEFT = 0x400;
inline constexpr uint32_t GRIDNEXT_TORIGHT = 0x800;

// Codes of the notifications the grid sends its owner, each with a row and a column.
inline constexpr int32_t LVN_ITEMCHANGING = -100;  // the focus leaves this cell
inline constexpr int32_t LVN_ITEMCHANGED = -101;   // the focus came to this cell
inline constexpr int32_t LVN_BEGINLABELEDIT = -105;
inline constexpr int32_t LVN_ENDLABELEDIT = -106;
inline constexpr int32_t GRIDN_CELLCHANGED = 32000;
inline constexpr int32_t GRIDN_SELCHANGED = 32001;

// The selection map's key of a cell.
constexpr uint32_t SelectionKey(int32_t row, int32_t col) {
  return (static_cast<uint32_t>(col) << 16) | (static_cast<uint32_t>(row) & 0xFFFF);
}

class GridModel {
 public:
  static constexpr int32_t kSemibold = 600;
  using SelectionMap = std::unordered_map<uint32_t, CCellID>;
  // Compares two data values with the caller's value: negative, zero or positive.
  using CompareFunction = int32_t (*)(intptr_t data1, intptr_t data2, intptr_t user);

  // Counts as SetRowCount, SetColumnCount, SetFixedRowCount and SetFixedColumnCount
  // set them; colours from the system colours of `sysColors`.
  explicit GridModel(int32_t rows = 0, int32_t columns = 0, int32_t fixedRows = 0, int32_t fixedColumns = 0,
                     platform::SysColorSource sysColors = platform::DefaultSysColor);
  virtual ~GridModel();
  GridModel(const GridModel&) = delete;
  GridModel& operator=(const GridModel&) = delete;

  // Counts. A smaller count empties and deletes the cells that go (and lowers the
  // fixed count and clears a focus cell beyond it); new rows and columns get the
  // default sizes and new cells. A negative count answers false.
  int32_t GetRowCount() const { return rowCount_; }
  int32_t GetColumnCount() const { return columnCount_; }
  int32_t GetFixedRowCount() const { return fixedRows_; }
  int32_t GetFixedColumnCount() const { return fixedColumns_; }
  bool SetRowCount(int32_t count);
  bool SetColumnCount(int32_t count);
  // Raises the row (column) count first when needed; a focus cell that becomes fixed
  // is cleared.
  bool SetFixedRowCount(int32_t count) { return SetFixedCount(true, count); }
  bool SetFixedColumnCount(int32_t count) { return SetFixedCount(false, count); }

  // Sizes in pixels; -1 (getters) and false (setters) outside the grid or for a
  // negative size.
  int32_t GetRowHeight(int32_t row) const;
  int32_t GetColumnWidth(int32_t col) const;
  bool SetRowHeight(int32_t row, int32_t height);
  bool SetColumnWidth(int32_t col, int32_t width);
  int32_t GetDefaultCellWidth() const { return defaultCellWidth_; }
  int32_t GetDefaultCellHeight() const { return defaultCellHeight_; }
  // The width of one blank in the grid font (0 until a font is measured).
  int32_t GetMargin() const { return margin_; }

  // Cells; none outside the grid.
  CGridCell* GetCell(int32_t row, int32_t col) const;
  bool SetCell(int32_t row, int32_t col, std::unique_ptr<CGridCell> cell);
  virtual std::string GetItemText(int32_t row, int32_t col) const;
  // The text's decimal value as atoi reads it; 0 outside the grid.
  virtual int32_t GetItemInt(int32_t row, int32_t col) const;

  // Per field: setters answer false and getters a neutral value without a cell.
  bool SetItemText(int32_t row, int32_t col, std::string_view text);
  bool SetItemData(int32_t row, int32_t col, intptr_t data);
  intptr_t GetItemData(int32_t row, int32_t col) const;
  bool SetItemImage(int32_t row, int32_t col, int32_t image);
  int32_t GetItemImage(int32_t row, int32_t col) const;
  // Keeps the selection map in step with CELLSTATE_SELECTED.
  bool SetItemState(int32_t row, int32_t col, uint32_t state);
  uint32_t GetItemState(int32_t row, int32_t col) const;
  bool SetItemFormat(int32_t row, int32_t col, uint32_t format);
  uint32_t GetItemFormat(int32_t row, int32_t col) const;
  bool SetItemBkColour(int32_t row, int32_t col, platform::Color color);
  platform::Color GetItemBkColour(int32_t row, int32_t col) const;
  bool SetItemFgColour(int32_t row, int32_t col, platform::Color color);
  platform::Color GetItemFgColour(int32_t row, int32_t col) const;
  bool SetItemFont(int32_t row, int32_t col, const platform::Font& font);
  // The grid font description without a cell.
  const platform::Font& GetItemFont(int32_t row, int32_t col) const;
  int32_t GetItemLock(int32_t row, int32_t col) const;
  bool IsCellLocked(int32_t row, int32_t col) const { return GetItemLock(row, col) != 0; }
  bool IsCellReadOnly(int32_t row, int32_t col) const;

  // The fields the record's mask selects; false without a record or a cell. The text
  // is read through GetItemText; the lock value is never read out.
  bool SetCellInfo(const GridItemInfo* info);
  bool GetCellInfo(GridItemInfo* info) const;

  bool IsValid(int32_t row, int32_t col) const;
  bool IsValid(CCellID cell) const { return IsValid(cell.row, cell.col); }
  bool IsValid(const CCellRect& range) const;
  bool IsCellFixed(int32_t row, int32_t col) const { return row < fixedRows_ || col < fixedColumns_; }
  // The grid is editable and the cell is not read-only (a missing cell is not).
  bool IsCellEditable(int32_t row, int32_t col) const;
  bool IsCellEditable(CCellID cell) const { return IsCellEditable(cell.row, cell.col); }
  CCellRect GetCellRange() const { return CCellRect(0, 0, rowCount_ - 1, columnCount_ - 1); }

  // Colours (stored, not redrawn).
  void SetTextColor(platform::Color c) { textColor_ = c; }
  platform::Color GetTextColor() const { return textColor_; }
  void SetTextBkColor(platform::Color c) { textBkColor_ = c; }
  platform::Color GetTextBkColor() const { return textBkColor_; }
  void SetBkColor(platform::Color c) { bkColor_ = c; }
  platform::Color GetBkColor() const { return bkColor_; }
  void SetFixedTextColor(platform::Color c) { fixedTextColor_ = c; }
  platform::Color GetFixedTextColor() const { return fixedTextColor_; }
  void SetFixedBkColor(platform::Color c) { fixedBkColor_ = c; }
  platform::Color GetFixedBkColor() const { return fixedBkColor_; }
  void SetGridColor(platform::Color c) { gridColor_ = c; }
  platform::Color GetGridColor() const { return gridColor_; }
  void SetGridLines(int32_t lines) { gridLines_ = lines; }
  int32_t GetGridLines() const { return gridLines_; }
  // A system colour by its number, from the grid's source.
  platform::Color GetSysColor(int index) const { return sysColors_(index); }
  // Display colours still equal to the system colour they came from follow its new
  // value; a colour the user set stays.
  void OnSysColorChange();

  // Switches.
  void SetEditable(bool on) { editable_ = on; }
  bool IsEditable() const { return editable_; }
  void SetListMode(bool on) { listMode_ = on; }
  bool GetListMode() const { return listMode_; }
  void SetSingleRowSelection(bool on) { singleRowSelection_ = on; }
  bool GetSingleRowSelection() const { return singleRowSelection_; }
  void EnableSelection(bool on) { selectionEnabled_ = on; }
  bool IsSelectable() const { return selectionEnabled_; }
  void SetHeaderSort(bool on) { sortOnHeadingClick_ = on; }
  bool GetHeaderSort() const { return sortOnHeadingClick_; }
  void SetHandleTabKey(bool on) { handleTab_ = on; }
  bool GetHandleTabKey() const { return handleTab_; }
  void SetDoubleBuffering(bool on) { doubleBuffering_ = on; }
  bool GetDoubleBuffering() const { return doubleBuffering_; }
  void SetTitleTips(bool on) { titleTips_ = on; }
  bool GetTitleTips() const { return titleTips_; }
  void SetRowResize(bool on) { allowRowResize_ = on; }
  bool GetRowResize() const { return allowRowResize_; }
  void SetColumnResize(bool on) { allowColumnResize_ = on; }
  bool GetColumnResize() const { return allowColumnResize_; }
  // Drawing on or off; turning it on after off repaints the window. Writes the trace
  // line "<class>: Setting redraw to TRUE|FALSE".
  void SetRedraw(bool allow, bool recalcScrollBars = false);
  bool IsRedrawAllowed() const { return allowDraw_; }

  // The images the cells' image indexes refer to (not owned; none by default).
  void SetImageList(const std::vector<platform::Bitmap>* images) { images_ = images; }
  // The image of a cell, none when there is no list or no such image.
  const platform::Bitmap* GetCellImage(int32_t row, int32_t col) const;

  // Rows and columns. Inserting clears the selection and the focus, puts the heading
  // into the new row's column 0 (the new column's row 0) and sizes it to the heading
  // in the semibold font; an index < 0 appends. The new index, or -1 for an index
  // that is not below the count. A column insert into a grid without rows first makes
  // one row, a row insert into a grid without columns one column.
  int32_t InsertRow(std::string_view heading, int32_t row = -1);
  int32_t InsertColumn(std::string_view heading, uint32_t format, int32_t col = -1);
  bool DeleteRow(int32_t row);
  bool DeleteColumn(int32_t col);
  bool DeleteNonFixedRows();
  // Every cell, row and column; the per-column editor attributes stay for the next
  // columns made.
  bool DeleteAllItems();

  // Column editor attributes; they move with their columns when columns are inserted
  // or deleted. SetColumnType clears the column's sort flags and answers false for a
  // column outside the grid or a negative type; `allowed` may be null.
  bool SetColumnType(int32_t col, int32_t type, const char* allowed, int32_t limit);
  bool SetColumnSortFlags(int32_t col, uint32_t flags);
  int32_t GetColumnType(int32_t col) const;
  std::string GetColumnAllowedChars(int32_t col) const;
  int32_t GetColumnTextLimit(int32_t col) const;
  uint32_t GetColumnSortFlags(int32_t col) const;

  // Row 0 or column 0 (and below) address the grid-wide flag; once it is false no cell
  // stays marked modified.
  void SetModified(bool modified = true, int32_t row = -1, int32_t col = -1);
  bool GetModified(int32_t row = -1, int32_t col = -1) const;

  // The next cell from `start` in the directions of `flags` whose state shares one of
  // the state flags of `flags`; (-1, -1) when none.
  CCellID GetNextItem(CCellID start, uint32_t flags) const;
  // Clears selection and focus, then sorts the non-fixed rows by the column (by value
  // with GRIDSORT_NUMERIC).
  bool SortColumn(int32_t col, bool ascending);
  // Sorts rows low..high (high -1: the last row) by the column's texts, compared by
  // character codes, or their values; rows with equal keys are never exchanged.
  // False for a column outside the grid or fewer than two rows.
  bool SortTextItems(int32_t col, bool ascending, int32_t low, int32_t high = -1);
  bool SortNumericItems(int32_t col, bool ascending, int32_t low, int32_t high = -1);
  // Clears selection and focus and sorts the non-fixed rows by the column's data
  // values with `compare`.
  bool SortItems(CompareFunction compare, int32_t col, bool ascending, intptr_t user);

  // The focus cell; setting it moves CELLSTATE_FOCUSED, redraws the two cells and the
  // headings of their rows and columns and tells the owner (LVN_ITEMCHANGING with the
  // cell it leaves, LVN_ITEMCHANGED with the cell it comes to). Answers the previous
  // focus cell.
  CCellID GetFocusCell() const { return focus_; }
  CCellID SetFocusCell(CCellID cell);
  CCellID SetFocusCell(int32_t row, int32_t col) { return SetFocusCell(CCellID(row, col)); }
  // Selects the range (nothing when selection is off): the cells of the selection map
  // are unselected, the cells held from before (unless single-row selection is on)
  // and those of a valid range selected; changed cells are repainted.
  void SetSelectedRange(const CCellRect& range);
  void SetSelectedRange(int32_t minRow, int32_t minCol, int32_t maxRow, int32_t maxCol) {
    SetSelectedRange(CCellRect(minRow, minCol, maxRow, maxCol));
  }
  // No selection and no focus cell.
  void ResetSelectedRange();
  const SelectionMap& GetSelectionMap() const { return selection_; }
  // The cells held selected while a new range is chosen (kept across a Ctrl press).
  SelectionMap& PreviousSelectionMap() { return previousSelection_; }
  CCellRect GetLastSelectedRange() const { return lastSelectedRange_; }

  // The grid font description; setting it copies it into every cell and, with a
  // device context, measures the margin and the default cell sizes.
  const platform::Font& GetGridFont() const { return font_; }
  void SetGridFont(const platform::Font& font);
  // The text's size in the grid font (semibold when asked) plus two margins each way;
  // (0, 0) without a device context.
  platform::Size GetTextExtent(std::string_view text, bool semibold);
  // The grid font, semibold when asked.
  platform::Font MakeFont(const platform::Font& base, bool semibold) const;

 protected:
  // Hooks of a window; the model has none, so they do nothing.
  virtual bool HasWindow() const { return false; }
  virtual void RecalcScrollBars() {}
  virtual void InvalidateGrid() {}
  virtual void RepaintCell(int32_t /*row*/, int32_t /*col*/) {}
  // Tells the owner window about a cell (LVN_*, GRIDN_*).
  virtual void NotifyOwner(int32_t /*code*/, CCellID /*cell*/) {}
  // Runs `use` with the grid's own device context; false when there is none.
  virtual bool WithDeviceContext(const std::function<void(platform::DeviceContext&)>& /*use*/) { return false; }
  // The class name of the trace lines.
  virtual const char* GetRuntimeClassName() const { return "CGridCtrl"; }

  // A new cell with the defaults, the format of the cell above and the grid font.
  virtual std::unique_ptr<CGridCell> CreateCell(int32_t row, int32_t col);
  // Clears the cell's state and text; runs before every cell deletion.
  virtual void EmptyCell(CGridCell& cell, int32_t row, int32_t col);

  // Every row at the default height, every column at the default width, every editor
  // type 0 (what creating the window does).
  void ResetSizes();
  // Scroll bars and a repaint, when there is a window and drawing is allowed.
  void RefreshWindow();

 private:
  using Row = std::vector<std::unique_ptr<CGridCell>>;
  struct ColumnAttributes {
    int32_t type = GRIDEDIT_NONE;
    int32_t limit = 0;
    uint32_t sortFlags = 0;
  };

  // One field of a cell: false (the neutral value) without a cell.
  template <class T, class V>
  bool SetField(int32_t row, int32_t col, T CGridCell::*field, const V& value);
  template <class T>
  T GetField(int32_t row, int32_t col, T CGridCell::*field, T neutral) const;
  void DeleteCell(int32_t row, int32_t col);
  bool SetFixedCount(bool rows, int32_t count);
  void RedrawHeadings(CCellID cell, CCellID other);
  void ApplyState(CCellID cell, uint32_t add, uint32_t remove, bool repaint);
  template <class Key, class KeyOf, class Compare>
  void QuickSort(const KeyOf& keyOf, const Compare& compare, bool ascending, int32_t low, int32_t high);
  bool SortRowsBy(int32_t col, bool ascending, int32_t low, int32_t high, bool numeric);
  void SwapRows(int32_t a, int32_t b);

  platform::SysColorSource sysColors_;
  platform::Color textColor_, textBkColor_, bkColor_, fixedTextColor_, fixedBkColor_;
  platform::Color gridColor_ = platform::MakeColor(192, 192, 192);
  // The system colours the display colours were taken from: 8, 5, 15, 16.
  platform::Color cachedWindowText_, cachedWindow_, cachedButtonFace_, cachedButtonShadow_;
  int32_t gridLines_ = GRIDLINES_BOTH;
  bool editable_ = true;
  bool modified_ = false;
  bool listMode_ = false;
  bool singleRowSelection_ = false;
  bool allowDraw_ = true;
  bool selectionEnabled_ = true;
  bool sortOnHeadingClick_ = true;
  bool handleTab_ = true;
  bool doubleBuffering_ = true;
  bool titleTips_ = true;
  bool allowRowResize_ = true;
  bool allowColumnResize_ = true;
  int32_t rowCount_ = 0, fixedRows_ = 0, columnCount_ = 0, fixedColumns_ = 0;
  std::vector<int32_t> rowHeights_;
  std::vector<int32_t> columnWidths_;
  // One entry a column at least; more after DeleteAllItems, for the next columns.
  std::vector<ColumnAttributes> columnAttributes_;
  // Grows on demand (SetColumnType).
  std::vector<std::string> allowedChars_;
  int32_t margin_ = 0;
  int32_t defaultCellWidth_ = 30;
  int32_t defaultCellHeight_ = 10;
  platform::Font font_;
  const std::vector<platform::Bitmap>* images_ = nullptr;
  std::vector<Row> rows_;
  CCellID focus_;
  SelectionMap selection_;
  SelectionMap previousSelection_;
  CCellRect lastSelectedRange_;
};
