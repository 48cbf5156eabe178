// How the editable grid answers the keyboard and the mouse, without a window: the
// mouse modes (selecting, resizing rows and columns, preparing an edit), selection
// by rows, columns and rectangles, key navigation, opening the in-place editor the
// column names and taking back its result, sorting by a click on a heading, and copy,
// cut and paste of cell texts through the system clipboard (tab-separated lines).
//
// The window supplies what only it has through the protected hooks: the owner it
// notifies and posts to, the editors, the cursor shapes, the mouse capture, the
// auto-scroll timer, the sizing band and the title tip.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "qzstudio/controls/grid/GridGeometry.h"
#include "qzstudio/core/UserMessages.h"

// Virtual key codes the grid and its editors compare against.
inline constexpr uint32_t VK_LBUTTON = 1;
inline constexpr uint32_t VK_BACK = 8;
inline constexpr uint32_t VK_TAB = 9;
inline constexpr uint32_t VK_RETURN = 13;
inline constexpr uint32_t VK_ESCAPE = 27;
inline constexpr uint32_t VK_PRIOR = 33;
inline constexpr uint32_t VK_NEXT = 34;
inline constexpr uint32_t VK_END = 35;
inline constexpr uint32_t VK_HOME = 36;
inline constexpr uint32_t VK_LEFT = 37;
inline constexpr uint32_t VK_UP = 38;
inline constexpr uint32_t VK_RIGHT = 39;
inline constexpr uint32_t VK_DOWN = 40;
inline constexpr uint32_t VK_DELETE = 46;

// Messages the grid posts to its owner (and USERMSG_GRID_ENDEDIT).
inline constexpr uint32_t WM_COMMAND = 0x0111;
inline constexpr uint32_t BN_CLICKED = 0;

// Edit styles of the text editors (from the cell's alignment).
inline constexpr uint32_t ES_CENTER = 0x1;
inline constexpr uint32_t ES_RIGHT = 0x2;

// Control identifiers of the in-place editors.
inline constexpr int32_t IDC_INPLACE_BUTTON = 1;
inline constexpr int32_t IDC_INPLACE_LIST = 7;
inline constexpr int32_t IDC_INPLACE_EDIT = 8;
inline constexpr int32_t IDC_INPLACE_1131 = 9;

enum GridMouseMode : int32_t {
  MouseNothing = 0,
  MouseSelectAll = 1,
  MouseSelectCol = 2,
  MouseSelectRow = 3,
  MouseSelectCells = 4,
  MouseOverRowDivide = 6,
  MouseSizingRow = 7,
  MouseOverColDivide = 8,
  MouseSizingCol = 9,
  MousePrepareEdit = 10,
};

enum class GridCursor { kArrow, kSizeNS, kSizeWE };

// What an in-place editor reports: its end of edit (the final text with the key that
// ended it, or the chosen list entry's data) and, from the list only, the second
// notice that the cell changed. Only editors send these records; the grid's own cut
// and paste notices go to its owner and never come back here.
struct GridEditorRecord {
  enum class Kind { kEndEdit, kCellChanged };
  Kind kind = Kind::kEndEdit;
  int32_t id = 0;  // IDC_INPLACE_*
  int32_t row = -1;
  int32_t col = -1;
  std::string text;
  intptr_t lParam = 0;  // the last key (edits) or the entry's data (list)
};

// What the grid asks the window to open over a cell.
struct GridEditorRequest {
  int32_t type = GRIDEDIT_NONE;
  platform::Rect rect;  // the cell, right and bottom outside
  uint32_t style = 0;   // ES_CENTER, ES_RIGHT or 0
  int32_t row = -1;
  int32_t col = -1;
  std::string text;
  uint32_t firstKey = 0;
  // The first key is a typed character: typed also when its code is that of a
  // navigation key ('!' to '(' share 33 to 40 with the page and arrow keys).
  bool typed = false;
  std::string allowed;  // the column's allowed characters
  int32_t limit = 0;    // the column's text limit
};

class GridInteraction : public GridGeometry {
 public:
  static constexpr int32_t kAutoScrollInterval = 25;  // ms

  using GridGeometry::GridGeometry;

  int32_t GetControlId() const { return controlId_; }
  void SetControlId(int32_t id) { controlId_ = id; }
  GridMouseMode GetMouseMode() const { return mouseMode_; }
  int32_t GetSortColumn() const { return sortColumn_; }
  bool GetSortAscending() const { return sortAscending_; }

  // Selection. SelectAllCells, SelectColumns, SelectRows and SelectCells select from
  // the selection start cell to `cell` (nothing when selection is off or the cell is
  // invalid); ExtendSelection runs the one of the mouse mode and notifies
  // GRIDN_SELCHANGED.
  void SelectAllCells();
  void SelectColumns(CCellID cell);
  void SelectRows(CCellID cell);
  void SelectCells(CCellID cell);
  void ExtendSelection(CCellID cell);
  // A whole row, the rest unselected and no focus; the first row of the last selected
  // range (-1 for none).
  void SelectRow(int32_t row);
  int32_t GetSelectedRow() const { return GetLastSelectedRange().minRow; }
  // The smallest range holding every selected cell; (row count, column count, -1, -1)
  // when none is.
  CCellRect GetSelectedCellRect() const;

  // Keys, with the modifiers held: false hands the key to the default handling.
  bool OnKeyDown(uint32_t key, bool shift, bool ctrl);
  // A typed character: opens the focus cell's editor with it as the first key.
  void OnChar(uint32_t character, bool ctrl);

  // The left mouse button and the pointer, in client coordinates.
  void OnLButtonDown(platform::Point point, bool shift, bool ctrl);
  void OnMouseMove(platform::Point point, bool leftButton);
  void OnLButtonUp(platform::Point point);
  void OnLButtonDblClk(platform::Point point);
  // The auto-scroll timer ticked while a selection is dragged.
  void OnAutoScrollTimer();

  // Headings: sorting (list mode) or selecting whole columns, rows or everything.
  virtual void OnFixedRowClick(CCellID cell);
  virtual void OnFixedColumnClick(CCellID cell);

  // Opens the column's editor over the cell (nothing for cells that cannot be edited).
  virtual void OnEditCell(int32_t row, int32_t col, uint32_t firstKey);
  // Stores an edited text, marking the cell modified when it changed.
  virtual void OnEndEditCell(int32_t row, int32_t col, std::string_view text);
  // An editor's record (see GridEditorRecord).
  virtual void OnEditorNotify(const GridEditorRecord& record);
  // Runs after a list or IEC editor ended and after a double click opened an editor.
  virtual void OnCellChanged(int32_t /*row*/, int32_t /*col*/) {}

  // The clipboard text of the selection (tab-separated fields, lines ended by "\n"
  // but the last); none without a selection.
  std::optional<std::string> CopySelectionText() const;
  // Empties every selected editable cell, each between LVN_BEGINLABELEDIT and
  // LVN_ENDLABELEDIT, and marks it modified.
  virtual void ClearSelectedCells();
  // Writes clipboard text from `start` on: lines down, fields right; targets outside
  // the grid, read-only or locked are skipped. False unless `start` is editable.
  virtual bool PasteClipboardText(CCellID start, std::string_view text);
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void OnEditSelectAll() { SelectAllCells(); }
  // Whether the commands can run now.
  bool CanCopy() const;
  bool CanCut() const { return CanCopy() && IsEditable(); }
  bool CanPaste() const;
  bool CanSelectAll() const { return IsSelectable(); }

 protected:
  // Hooks of a window; they do nothing here.
  // Posts a message to the owner window, when there is one.
  virtual void PostToOwner(uint32_t /*message*/, uintptr_t /*wParam*/, intptr_t /*lParam*/) {}
  // The value a posted WM_COMMAND carries for the grid window.
  virtual intptr_t WindowHandle() const { return 0; }
  virtual void OpenEditor(const GridEditorRequest& /*request*/) {}
  virtual void SetGridCursor(GridCursor /*cursor*/) {}
  virtual void SetMouseCapture(bool /*on*/) {}
  virtual bool HasMouseCapture() const { return false; }
  virtual void SetAutoScrollTimer(bool /*on*/) {}
  // The pointer in client coordinates.
  virtual platform::Point GetCursorClientPos() const { return platform::Point{}; }
  // Inverts a band of the client area (twice over the same band takes it away).
  virtual void InvertBand(const platform::Rect& /*band*/) {}
  virtual void ShowTitleTip(const platform::Rect& /*textRect*/, const std::string& /*text*/,
                            const platform::Rect& /*cellRect*/, const platform::Font& /*font*/) {}
  // Shows the wait cursor while a heading click sorts.
  virtual void SetWaitCursor(bool /*on*/) {}

 private:
  // The divider under the point as a mode, or MouseNothing.
  GridMouseMode DividerMode(platform::Point point) const;
  void BeginSizing(platform::Point point);
  // The band that shows a row or column size at the point.
  platform::Rect SizingBand(platform::Point point) const;
  // The point held right of (below) the sized column's (row's) origin.
  platform::Point HeldToSizing(platform::Point point) const;
  void PostEndEdit();
  void OnCellChangedNotify();
  bool PutOnClipboard(const std::string& text) const;

  int32_t controlId_ = 0;
  GridMouseMode mouseMode_ = MouseNothing;
  platform::Point lButtonDownPoint_;
  CCellID lButtonDownCell_;
  platform::Point lastMousePoint_;
  CCellID selectionStart_;
  platform::Point sizingOrigin_;
  bool typing_ = false;  // OnChar is opening an editor
  int32_t sortColumn_ = -1;
  bool sortAscending_ = true;
};
