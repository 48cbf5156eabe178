/*
 * Checks the grid model through its public calls: build a grid, change it, then read back counts,
 * cells, states and return values. Tests that need just the data use GridModel, while those that
 * depend on measured text or on what gets invalidated use TestGrid, which supplies measurements
 * and logs the invalidations. Rows and columns count from 0 and fixed ones come first, so the
 * lists the tests compare include the headings. The tests share two variables, the traced text and
 * the colour scheme, and the tests using them set them to a known value before relying on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DrawTextFormat.h"
#include "qzstudio/controls/grid/GridModel.h"
#include "qzstudio/controls/grid/tests/TestGrid.h"
#include "qzstudio/core/OutputChannels.h"

namespace {

// Reads from row 0, so a fixed heading row is part of the result and the expected lists have to
// name it.
std::vector<std::string> Column(const GridModel& grid, int32_t col) {
  std::vector<std::string> texts;
  for (int32_t row = 0; row < grid.GetRowCount(); ++row) texts.push_back(grid.GetItemText(row, col));
  return texts;
}

// Does not enlarge the grid. SetItemText refuses a row outside it and the result is not looked at
// here, so the caller must have made enough rows beforehand.
void FillColumn(GridModel& grid, int32_t col, const std::vector<std::string>& texts) {
  for (std::size_t row = 0; row < texts.size(); ++row) grid.SetItemText(static_cast<int32_t>(row), col, texts[row]);
}

TEST(GridModel, CountsAndDefaultSizes) {
  GridModel grid;
  EXPECT_EQ(grid.GetRowCount(), 0);
  EXPECT_EQ(grid.GetColumnCount(), 0);
  EXPECT_TRUE(grid.SetRowCount(3));
  EXPECT_TRUE(grid.SetColumnCount(2));
  for (int32_t row = 0; row < 3; ++row) EXPECT_EQ(grid.GetRowHeight(row), grid.GetDefaultCellHeight());
  for (int32_t col = 0; col < 2; ++col) EXPECT_EQ(grid.GetColumnWidth(col), grid.GetDefaultCellWidth());
  EXPECT_EQ(grid.GetDefaultCellHeight(), 10);
  EXPECT_EQ(grid.GetDefaultCellWidth(), 30);
  EXPECT_NE(grid.GetCell(2, 1), nullptr);
  // The rectangle holds the first and last row and column, both inclusive: 3 rows by 2 columns end
  // at (2, 1).
  EXPECT_EQ(grid.GetCellRange(), CCellRect(0, 0, 2, 1));
  // Negative counts are refused rather than taken as 0, and the row count read at the end is still
  // 3.
  EXPECT_FALSE(grid.SetRowCount(-1));
  EXPECT_FALSE(grid.SetColumnCount(-2));
  EXPECT_FALSE(grid.SetFixedRowCount(-1));
  EXPECT_FALSE(grid.SetFixedColumnCount(-1));
  EXPECT_EQ(grid.GetRowCount(), 3);
}

TEST(GridModel, FontMetricsGiveTheDefaultSizes) {
  // The recording context: a height of 11 draws characters 5 wide, a blank is the margin.
  TestGrid grid;
  grid.SetGridFont(platform::Font{"Verdana", 11});
  EXPECT_EQ(grid.GetMargin(), 5);
  EXPECT_EQ(grid.GetDefaultCellHeight(), 11 + 2 * 5);
  // Twelve characters of 5 and a margin on either side: 60 + 10 = 70.
  EXPECT_EQ(grid.GetDefaultCellWidth(), 12 * 5 + 2 * 5);
  // The rows are made after the font is set, so they start with the new default height of 21.
  grid.SetRowCount(2);
  grid.SetColumnCount(1);
  EXPECT_EQ(grid.GetRowHeight(1), 21);
  EXPECT_EQ(grid.GetItemFont(1, 0).face, "Verdana");
  // Without a device context the sizes stay as they were.
  grid.measuring = false;
  // A font of height 30 would give other sizes if it could be measured; 21 shows that the old ones
  // were kept.
  grid.SetGridFont(platform::Font{"Verdana", 30});
  EXPECT_EQ(grid.GetDefaultCellHeight(), 21);
  EXPECT_EQ(grid.GetTextExtent("abc", false), platform::Size{});
}

TEST(GridModel, ShrinkingLowersFixedCountsAndDropsTheFocus) {
  // The fixed count becomes the smaller of itself and the new row count: 3 fixed rows cut to 2
  // rows leave 2. The focus survives when its row is below the new count, so row 2 stays with 3
  // rows and row 3 does not.
  const struct {
    int32_t rows, fixedRows, focusRow, newRows;
    int32_t fixedAfter;
    bool focusKept;
  } cases[] = {
      {6, 3, 4, 2, 2, false},  // below the fixed rows, past the focus
      {6, 1, 2, 3, 1, true},
      {6, 1, 3, 3, 1, false},  // the focus row itself goes
      {6, 0, -1, 0, 0, false},
  };
  for (const auto& c : cases) {
    GridModel grid(c.rows, 3, c.fixedRows, 1);
    if (c.focusRow >= 0) grid.SetFocusCell(c.focusRow, 2);
    EXPECT_TRUE(grid.SetRowCount(c.newRows));
    EXPECT_EQ(grid.GetFixedRowCount(), c.fixedAfter) << c.newRows;
    // In the case without a focus this compares with (-1, 2), which does not equal an unset focus
    // cell, so focusKept is false there as well.
    EXPECT_EQ(grid.GetFocusCell() == CCellID(c.focusRow, 2), c.focusKept) << c.newRows;
    EXPECT_EQ(grid.GetRowCount(), c.newRows);
  }
  GridModel grid(3, 4, 1, 2);
  grid.SetFocusCell(2, 3);
  // Columns follow the same rule: 2 fixed columns cut to 1 leave 1, and the focus in column 3 goes
  // with its column.
  grid.SetColumnCount(1);
  EXPECT_EQ(grid.GetFixedColumnCount(), 1);
  EXPECT_FALSE(grid.GetFocusCell().IsValid());
  // A focus cell that becomes fixed is dropped; a larger fixed count raises the count.
  GridModel fixed(4, 4);
  // With two fixed rows, row 1 belongs to the headings, and a heading may not hold the focus.
  fixed.SetFocusCell(1, 1);
  EXPECT_TRUE(fixed.SetFixedRowCount(2));
  EXPECT_FALSE(fixed.GetFocusCell().IsValid());
  EXPECT_TRUE(fixed.SetFixedColumnCount(6));
  EXPECT_EQ(fixed.GetColumnCount(), 6);
}

TEST(GridModel, NewCellsTakeTheFormatOfTheCellAbove) {
  GridModel grid(2, 2);
  grid.SetItemFormat(1, 1, platform::DT_RIGHT);
  grid.SetItemFormat(0, 0, platform::DT_CENTER);
  // The new row 2 looks at row 1, directly above it. Cell (2, 1) therefore gets DT_RIGHT, while
  // (2, 0) gets the 0 of (1, 0) and not the DT_CENTER further up in row 0.
  grid.SetRowCount(3);
  EXPECT_EQ(grid.GetItemFormat(2, 1), platform::DT_RIGHT);
  EXPECT_EQ(grid.GetItemFormat(2, 0), 0u);
  GridModel fresh(1, 2);
  EXPECT_EQ(fresh.GetItemFormat(0, 1), 0u);
  // The defaults of a cell nobody has touched: -1 for no image, CLR_DEFAULT for both colours and
  // the grid's own font.
  const CGridCell& cell = *fresh.GetCell(0, 0);
  EXPECT_EQ(cell.image, -1);
  EXPECT_EQ(cell.bkColor, CLR_DEFAULT);
  EXPECT_EQ(cell.fgColor, CLR_DEFAULT);
  EXPECT_EQ(cell.font, fresh.GetGridFont());
}

TEST(GridModel, SelectedStateKeepsOneMapEntry) {
  GridModel grid(4, 4);
  // The column goes into the upper 16 bits and the row into the lower ones: row 3, column 2 gives
  // 2 * 65536 + 3 = 131075.
  const uint32_t key = SelectionKey(3, 2);
  EXPECT_EQ(key, (2u << 16) | 3u);
  EXPECT_TRUE(grid.SetItemState(3, 2, CELLSTATE_SELECTED));
  // Selecting a selected cell again must not add a second entry, even when another flag arrives in
  // the same call.
  EXPECT_TRUE(grid.SetItemState(3, 2, CELLSTATE_SELECTED | CELLSTATE_READONLY));
  ASSERT_EQ(grid.GetSelectionMap().size(), 1u);
  EXPECT_EQ(grid.GetSelectionMap().at(key), CCellID(3, 2));
  EXPECT_TRUE(grid.IsCellReadOnly(3, 2));
  EXPECT_FALSE(grid.IsCellEditable(3, 2));
  // SetItemState replaces the whole state. Passing CELLSTATE_READONLY alone takes
  // CELLSTATE_SELECTED away, and the map entry has to go with it.
  EXPECT_TRUE(grid.SetItemState(3, 2, CELLSTATE_READONLY));
  EXPECT_TRUE(grid.GetSelectionMap().empty());
  // A deleted cell leaves the map.
  grid.SetItemState(1, 1, CELLSTATE_SELECTED);
  grid.SetRowCount(1);
  EXPECT_TRUE(grid.GetSelectionMap().empty());
}

TEST(GridModel, CellInfoTransfersTheMaskedFields) {
  GridModel grid(2, 2);
  GridItemInfo in;
  in.row = 1;
  in.col = 1;
  // The mask decides what is copied. The extra1 and format fields are filled in below but have no
  // flag here, so the cell must keep its own values for them.
  in.mask = GIF_TEXT | GIF_PARAM | GIF_LOCK | GIF_EXTRA2 | GIF_STATE;
  in.text = "abc";
  in.data = 42;
  in.lockValue = 7;
  in.extra1 = "not taken";
  in.extra2 = "kept";
  in.state = CELLSTATE_SELECTED;
  in.format = platform::DT_RIGHT;
  EXPECT_TRUE(grid.SetCellInfo(&in));
  EXPECT_EQ(grid.GetItemText(1, 1), "abc");
  EXPECT_EQ(grid.GetItemData(1, 1), 42);
  EXPECT_EQ(grid.GetItemLock(1, 1), 7);
  // The lock value of 7 that was just stored makes the cell count as locked.
  EXPECT_TRUE(grid.IsCellLocked(1, 1));
  EXPECT_EQ(grid.GetItemFormat(1, 1), 0u);
  EXPECT_EQ(grid.GetCell(1, 1)->extra1, "");
  // A state that arrives by SetCellInfo reaches the selection map just as one set by SetItemState
  // does.
  EXPECT_EQ(grid.GetSelectionMap().size(), 1u);

  GridItemInfo out;
  out.row = 1;
  out.col = 1;
  out.mask = GIF_TEXT | GIF_LOCK | GIF_EXTRA2 | GIF_PARAM;
  // A marker that differs from the stored 7, so that a write to this field would show.
  out.lockValue = -5;
  EXPECT_TRUE(grid.GetCellInfo(&out));
  EXPECT_EQ(out.text, "abc");
  EXPECT_EQ(out.extra2, "kept");
  EXPECT_EQ(out.data, 42);
  EXPECT_EQ(out.lockValue, -5);  // the lock value is never read out

  out.row = 5;
  EXPECT_FALSE(grid.GetCellInfo(&out));
  EXPECT_FALSE(grid.SetCellInfo(nullptr));
  EXPECT_FALSE(grid.GetCellInfo(nullptr));
}

TEST(GridModel, IndexesOutsideTheGridAreRefused) {
  GridModel grid(2, 2);
  // One step past each of the four edges of a 2 by 2 grid, and one cell far beyond both.
  const CCellID outside[] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {100000, 100000}};
  // Setters return false and getters a neutral value: an empty text, 0, -1 for the image, the
  // grid's font. Callers that must tell a missing cell from an empty one need IsValid or GetCell.
  for (const CCellID c : outside) {
    EXPECT_EQ(grid.GetCell(c.row, c.col), nullptr);
    EXPECT_FALSE(grid.SetItemText(c.row, c.col, "x"));
    EXPECT_EQ(grid.GetItemText(c.row, c.col), "");
    EXPECT_EQ(grid.GetItemInt(c.row, c.col), 0);
    EXPECT_FALSE(grid.SetItemState(c.row, c.col, CELLSTATE_SELECTED));
    EXPECT_EQ(grid.GetItemState(c.row, c.col), 0u);
    EXPECT_EQ(grid.GetItemImage(c.row, c.col), -1);
    EXPECT_EQ(grid.GetItemData(c.row, c.col), 0);
    EXPECT_EQ(grid.GetItemBkColour(c.row, c.col), 0u);
    EXPECT_EQ(grid.GetItemFont(c.row, c.col), grid.GetGridFont());
    EXPECT_FALSE(grid.IsValid(c));
    EXPECT_TRUE(grid.IsCellEditable(c));  // a missing cell is not read-only
  }
  // A missing row or column reports -1. It can't be mistaken for a stored size, because the
  // setters refuse -1.
  EXPECT_EQ(grid.GetRowHeight(2), -1);
  EXPECT_EQ(grid.GetColumnWidth(-1), -1);
  EXPECT_FALSE(grid.SetRowHeight(2, 5));
  EXPECT_FALSE(grid.SetRowHeight(0, -1));
  EXPECT_FALSE(grid.SetColumnWidth(0, -1));
  EXPECT_FALSE(grid.DeleteRow(2));
  EXPECT_FALSE(grid.DeleteColumn(-1));
  // Position 2 is just past the end and is refused, not taken as an append. Appending means
  // leaving the position out, as the insert tests below do.
  EXPECT_EQ(grid.InsertRow("x", 2), -1);
  EXPECT_EQ(grid.InsertColumn("x", 0, 5), -1);
  EXPECT_FALSE(grid.SetColumnSortFlags(2, GRIDSORT_NUMERIC));
  EXPECT_FALSE(grid.IsValid(CCellRect(0, 0, 2, 1)));
  // The first corner must not lie beyond the last one, even when both are cells of the grid.
  EXPECT_FALSE(grid.IsValid(CCellRect(1, 1, 0, 0)));
  EXPECT_TRUE(grid.IsValid(CCellRect(0, 0, 1, 1)));
  EXPECT_EQ(grid.GetRowCount(), 2);
  EXPECT_EQ(grid.GetColumnCount(), 2);
}

TEST(GridModel, ModifiedFlags) {
  GridModel grid(4, 6, 1, 1);
  grid.SetModified(true, 2, 3);
  EXPECT_TRUE(grid.GetModified(2, 3));
  EXPECT_TRUE(grid.GetModified());
  grid.SetModified(false, 2, 3);
  EXPECT_FALSE(grid.GetModified(2, 3));
  EXPECT_TRUE(grid.GetModified());  // the grid-wide flag stays

  // Row or column 0 address the whole grid.
  GridModel other(4, 6, 1, 1);
  // Column 5 is ignored here: the grid-wide flag is set, and neither the heading (0, 5) nor the
  // cell (1, 5) below it is marked.
  other.SetModified(true, 0, 5);
  EXPECT_TRUE(other.GetModified());
  EXPECT_FALSE(other.GetModified(1, 5));
  EXPECT_EQ(other.GetItemState(0, 5) & CELLSTATE_MODIFIED, 0u);

  // These are the first and the last non-fixed cell of the grid, so a clearing loop that missed
  // either end would be noticed. The call with -1 has to clear the cell flags together with the
  // grid-wide one.
  other.SetModified(true, 1, 1);
  other.SetModified(true, 3, 5);
  other.SetModified(false, -1, -1);
  EXPECT_FALSE(other.GetModified());
  EXPECT_FALSE(other.GetModified(1, 1));
  EXPECT_FALSE(other.GetModified(3, 5));
}

TEST(GridModel, ColumnTypesAndTheirAttributes) {
  GridModel empty;
  EXPECT_FALSE(empty.SetColumnType(5, GRIDEDIT_TEXT, "abc", 8));

  GridModel grid(1, 8);
  // Set before the type on purpose: SetColumnType puts the sort flags back to 0, so numeric
  // sorting has to be asked for after the type.
  EXPECT_TRUE(grid.SetColumnSortFlags(5, GRIDSORT_NUMERIC));
  EXPECT_TRUE(grid.SetColumnType(5, GRIDEDIT_IDENT1131, "xyz", 16));
  EXPECT_EQ(grid.GetColumnType(5), GRIDEDIT_IDENT1131);
  EXPECT_EQ(grid.GetColumnAllowedChars(5), "xyz");
  EXPECT_EQ(grid.GetColumnTextLimit(5), 16);
  EXPECT_EQ(grid.GetColumnSortFlags(5), 0u);
  // Giving column 5 its attributes must leave the columns before it at their empty defaults.
  for (int32_t col = 0; col < 5; ++col) EXPECT_EQ(grid.GetColumnAllowedChars(col), "");
  EXPECT_TRUE(grid.SetColumnType(5, GRIDEDIT_LIST, nullptr, 0));
  EXPECT_EQ(grid.GetColumnAllowedChars(5), "xyz");  // no text given: the old one stays
  // Eight columns end at index 7. A negative type is refused as well, whereas a large type number
  // is not.
  EXPECT_FALSE(grid.SetColumnType(8, GRIDEDIT_TEXT, "", 0));
  EXPECT_FALSE(grid.SetColumnType(2, -1, "", 0));
  EXPECT_TRUE(grid.SetColumnType(2, 8, "", 0));  // stored, opens nothing
  EXPECT_EQ(grid.GetColumnType(2), 8);
}

TEST(GridModel, AttributesMoveWithInsertedAndDeletedColumns) {
  GridModel grid(2, 3);
  grid.SetColumnType(0, GRIDEDIT_TEXT, "a", 1);
  grid.SetColumnType(1, GRIDEDIT_LIST, "b", 2);
  grid.SetColumnType(2, GRIDEDIT_BUTTON, "c", 3);
  // The new column starts without attributes and pushes the later ones right: text, none, list,
  // button.
  EXPECT_EQ(grid.InsertColumn("new", 0, 1), 1);
  EXPECT_EQ(grid.GetColumnType(1), GRIDEDIT_NONE);
  EXPECT_EQ(grid.GetColumnAllowedChars(1), "");
  EXPECT_EQ(grid.GetColumnType(2), GRIDEDIT_LIST);
  EXPECT_EQ(grid.GetColumnAllowedChars(2), "b");
  EXPECT_EQ(grid.GetColumnTextLimit(3), 3);
  EXPECT_EQ(grid.GetItemText(0, 1), "new");
  // Removing column 0 shifts all attributes left by one: none, list, button. The column appended
  // next adds another none at index 3.
  EXPECT_TRUE(grid.DeleteColumn(0));
  EXPECT_EQ(grid.GetColumnType(0), GRIDEDIT_NONE);
  EXPECT_EQ(grid.GetColumnType(1), GRIDEDIT_LIST);
  EXPECT_EQ(grid.GetColumnAllowedChars(2), "c");
  EXPECT_EQ(grid.InsertColumn("end", 0), 3);
  EXPECT_EQ(grid.GetColumnType(3), GRIDEDIT_NONE);

  // Deleting everything keeps the attributes for the next columns made.
  grid.DeleteAllItems();
  EXPECT_EQ(grid.GetColumnCount(), 0);
  EXPECT_EQ(grid.GetRowCount(), 0);
  // The list left from before is none, list, button, none, and the three new columns take its
  // first three entries.
  grid.SetColumnCount(3);
  EXPECT_EQ(grid.GetColumnType(1), GRIDEDIT_LIST);
  EXPECT_EQ(grid.GetColumnType(2), GRIDEDIT_BUTTON);
}

TEST(GridModel, InsertAndDeleteRows) {
  TestGrid grid;  // measures headings: 5 units a character, margins of 0
  EXPECT_EQ(grid.InsertRow("first"), 0);
  EXPECT_EQ(grid.GetColumnCount(), 1);  // a grid without columns gets one
  EXPECT_EQ(grid.GetItemText(0, 0), "first");
  EXPECT_EQ(grid.GetRowHeight(0), 11);  // the heading's height
  EXPECT_EQ(grid.InsertColumn("heading", platform::DT_CENTER), 1);
  EXPECT_EQ(grid.GetColumnWidth(1), 7 * 5);
  EXPECT_EQ(grid.GetItemFormat(0, 1), platform::DT_CENTER);
  EXPECT_EQ(grid.InsertRow("third"), 1);
  // A given position puts the row before the one that is there: "second" takes index 1 and "third"
  // moves to 2.
  EXPECT_EQ(grid.InsertRow("second", 1), 1);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"first", "second", "third"}));
  // The centring given to the heading in column 1 also reaches the row inserted below it.
  EXPECT_EQ(grid.GetItemFormat(1, 1), platform::DT_CENTER);

  // Inserting and deleting clear the selection and the focus.
  grid.SetFixedRowCount(1);
  grid.SetFocusCell(2, 1);
  grid.SetSelectedRange(1, 0, 2, 1);
  // Rows 1 to 2 by columns 0 to 1, both ends included, are 4 cells.
  EXPECT_EQ(grid.GetSelectionMap().size(), 4u);
  // The deleted row is the fixed one, so the fixed count falls from 1 to 0 instead of turning
  // "second" into a heading.
  EXPECT_TRUE(grid.DeleteRow(0));
  EXPECT_TRUE(grid.GetSelectionMap().empty());
  EXPECT_FALSE(grid.GetFocusCell().IsValid());
  EXPECT_EQ(grid.GetFixedRowCount(), 0);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"second", "third"}));

  GridModel rows(5, 2, 2, 0);
  EXPECT_TRUE(rows.DeleteNonFixedRows());
  EXPECT_EQ(rows.GetRowCount(), 2);
  GridModel columnless;
  EXPECT_EQ(columnless.InsertColumn("only", 0), 0);
  EXPECT_EQ(columnless.GetRowCount(), 1);  // a column insert into a grid without rows makes one
  EXPECT_EQ(columnless.GetItemText(0, 0), "only");
}

TEST(GridModel, NextItemByDirection) {
  GridModel grid(5, 5, 1, 1);
  const CCellID selected[] = {{2, 3}, {3, 1}, {4, 4}, {1, 2}};
  for (const CCellID c : selected) grid.SetItemState(c.row, c.col, CELLSTATE_SELECTED);
  // Column 3 is chosen because a search upwards from (2, 3) would run into this cell if fixed rows
  // were not left out.
  grid.SetItemState(0, 3, CELLSTATE_SELECTED);  // a heading is never found
  grid.SetItemState(2, 1, CELLSTATE_MODIFIED);
  // A start of (-1, -1) stands before the first cell. The cases with 0x0E00 go row by row and left
  // to right, and the start itself is not returned: (1, 2), (2, 3), (3, 1), (4, 4), then none. Of
  // several state flags one is enough, as (1, 2) is selected but not modified. With below and
  // right combined, the search from (1, 3) passes over (2, 3), which is below but not to the
  // right, and finds (4, 4).
  const struct {
    CCellID start;
    uint32_t flags;
    CCellID found;
  } cases[] = {
      {{-1, -1}, 0x0E00 | CELLSTATE_SELECTED, {1, 2}},
      {{1, 2}, 0x0E00 | CELLSTATE_SELECTED, {2, 3}},
      {{2, 3}, 0x0E00 | CELLSTATE_SELECTED, {3, 1}},
      {{4, 4}, 0x0E00 | CELLSTATE_SELECTED, {-1, -1}},
      {{-1, -1}, 0x0E00 | CELLSTATE_MODIFIED | CELLSTATE_SELECTED, {1, 2}},
      {{-1, -1}, 0x0E00 | CELLSTATE_MODIFIED, {2, 1}},
      {{-1, -1}, 0x0E00, {-1, -1}},  // no state flag: nothing matches
      {{1, 2}, GRIDNEXT_BELOW | GRIDNEXT_TORIGHT | CELLSTATE_SELECTED, {2, 3}},
      {{1, 3}, GRIDNEXT_BELOW | GRIDNEXT_TORIGHT | CELLSTATE_SELECTED, {4, 4}},
      {{4, 3}, GRIDNEXT_ABOVE | CELLSTATE_SELECTED, {2, 3}},
      {{2, 3}, GRIDNEXT_ABOVE | CELLSTATE_SELECTED, {-1, -1}},  // row 0 is fixed
      {{0, 4}, GRIDNEXT_BELOW | CELLSTATE_SELECTED, {4, 4}},
      {{3, 4}, GRIDNEXT_TOLEFT | CELLSTATE_SELECTED, {3, 1}},
      {{2, 0}, GRIDNEXT_TORIGHT | CELLSTATE_SELECTED, {2, 3}},
      {{-1, -1}, GRIDNEXT_ABOVE | CELLSTATE_SELECTED, {-1, -1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(grid.GetNextItem(c.start, c.flags), c.found)
        << c.start.row << "," << c.start.col << " flags " << std::hex << c.flags;
  }
}

TEST(GridModel, SortsByCharacterCodesAndValues) {
  // Text order goes by character code, so capitals come before small letters and "B" before the
  // longer "Beta". In numeric order "x" counts as 0 and lands between -3 and 9, while "10" comes
  // after "9", which text order would reverse.
  const struct {
    bool numeric;
    bool ascending;
    std::vector<std::string> texts;
    std::vector<std::string> sorted;
  } cases[] = {
      {false, true, {"h", "b", "Beta", "alpha", "B"}, {"h", "B", "Beta", "alpha", "b"}},
      {false, false, {"h", "b", "Beta", "alpha", "B"}, {"h", "b", "alpha", "Beta", "B"}},
      {true, true, {"h", "10", "9", "-3", "x"}, {"h", "-3", "x", "9", "10"}},
      {true, false, {"h", "10", "9", "-3", "100"}, {"h", "100", "10", "9", "-3"}},
  };
  for (const auto& c : cases) {
    // The one fixed row keeps "h" on top in both directions.
    GridModel grid(5, 2, 1, 1);
    FillColumn(grid, 1, c.texts);
    if (c.numeric) grid.SetColumnSortFlags(1, GRIDSORT_NUMERIC);
    EXPECT_TRUE(grid.SortColumn(1, c.ascending));
    EXPECT_EQ(Column(grid, 1), c.sorted) << c.texts[1];
  }
}

TEST(GridModel, SortingKeepsRowsTogetherAndNeverExchangesEqualKeys) {
  GridModel grid(6, 2, 1, 0);
  // Five equal keys, numbered in the second column. An exchange of equal rows would leave column 0
  // looking the same but disturb the numbers.
  FillColumn(grid, 0, {"h", "k", "k", "k", "k", "k"});
  FillColumn(grid, 1, {"h", "1", "2", "3", "4", "5"});
  grid.SetRowHeight(3, 33);
  EXPECT_TRUE(grid.SortTextItems(0, true, 1));
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"h", "1", "2", "3", "4", "5"}));

  // The rows are now c1, a2, b3, e4, d5. Sorted by letter they become a2, b3, c1, d5, e4, which
  // gives the second column its order 2, 3, 1, 5, 4.
  FillColumn(grid, 0, {"h", "c", "a", "b", "e", "d"});
  EXPECT_TRUE(grid.SortTextItems(0, true, 1));
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"h", "a", "b", "c", "d", "e"}));
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"h", "2", "3", "1", "5", "4"}));
  EXPECT_EQ(grid.GetRowHeight(2), 33);  // the height went with its row

  // One row, or a column outside the grid: false, nothing changed.
  EXPECT_FALSE(grid.SortTextItems(0, false, 3, 3));
  EXPECT_FALSE(grid.SortTextItems(2, false, 1));
  EXPECT_FALSE(grid.SortNumericItems(0, false, 4, 2));
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"h", "a", "b", "c", "d", "e"}));
}

TEST(GridModel, SortItemsComparesDataValues) {
  GridModel grid(5, 1, 1, 0);
  const intptr_t data[] = {0, 30, 10, 40, 20};
  for (int32_t row = 0; row < 5; ++row) grid.SetItemData(row, 0, data[row]);
  // Sorting moves rows away from their numbers, so the focus set here has to be gone afterwards.
  grid.SetFocusCell(2, 0);
  // Compares instead of subtracting, since a difference of two intptr_t values need not fit the
  // int32_t result. The sign is multiplied by the user value, which is 1 in both sorts: the order
  // turns through the ascending flag alone, and a user value that got lost as 0 would make all
  // rows equal.
  const auto byValue = [](intptr_t a, intptr_t b, intptr_t user) -> int32_t {
    return static_cast<int32_t>(user * (a < b ? -1 : (a > b ? 1 : 0)));
  };
  EXPECT_TRUE(grid.SortItems(byValue, 0, true, 1));
  EXPECT_FALSE(grid.GetFocusCell().IsValid());
  std::vector<intptr_t> order;
  for (int32_t row = 1; row < 5; ++row) order.push_back(grid.GetItemData(row, 0));
  EXPECT_EQ(order, (std::vector<intptr_t>{10, 20, 30, 40}));
  EXPECT_TRUE(grid.SortItems(byValue, 0, false, 1));
  order.clear();
  for (int32_t row = 1; row < 5; ++row) order.push_back(grid.GetItemData(row, 0));
  EXPECT_EQ(order, (std::vector<intptr_t>{40, 30, 20, 10}));
  EXPECT_FALSE(grid.SortItems(nullptr, 0, true, 0));
}

TEST(GridModel, FocusAndSelectionStates) {
  TestGrid grid(5, 5, 1, 1);
  grid.Layout(10, 20, 200, 200);
  // SetFocusCell returns the cell that had the focus before, here none.
  EXPECT_EQ(grid.SetFocusCell(2, 2), CCellID());
  EXPECT_EQ(grid.GetItemState(2, 2), CELLSTATE_FOCUSED);
  EXPECT_EQ(grid.SetFocusCell(3, 2), CCellID(2, 2));
  EXPECT_EQ(grid.GetItemState(2, 2), 0u);
  EXPECT_EQ(grid.GetItemState(3, 2), CELLSTATE_FOCUSED);

  grid.SetSelectedRange(1, 1, 2, 2);
  EXPECT_EQ(grid.GetSelectionMap().size(), 4u);
  EXPECT_EQ(grid.GetLastSelectedRange(), CCellRect(1, 1, 2, 2));
  // Cells held from before stay selected beside a new range, unless only rows are selected.
  grid.PreviousSelectionMap() = grid.GetSelectionMap();
  // The 4 held cells and the new one make 5. With single row selection on, the same call leaves
  // just the new cell.
  grid.SetSelectedRange(4, 4, 4, 4);
  EXPECT_EQ(grid.GetSelectionMap().size(), 5u);
  grid.SetSingleRowSelection(true);
  grid.SetSelectedRange(4, 4, 4, 4);
  EXPECT_EQ(grid.GetSelectionMap().size(), 1u);
  grid.EnableSelection(false);
  // With selection disabled the call changes nothing: neither the old cell is dropped nor the new
  // range added.
  grid.SetSelectedRange(1, 1, 4, 4);
  EXPECT_EQ(grid.GetSelectionMap().size(), 1u);
  grid.EnableSelection(true);
  grid.PreviousSelectionMap().clear();
  // Takes the focus away together with the selection, so the state of (3, 2) is back to 0.
  grid.ResetSelectedRange();
  EXPECT_TRUE(grid.GetSelectionMap().empty());
  EXPECT_FALSE(grid.GetFocusCell().IsValid());
  EXPECT_EQ(grid.GetItemState(3, 2), 0u);
}

TEST(GridModel, FocusRepaintsTheCellsAndTheirHeadings) {
  TestGrid grid(5, 5, 1, 1);
  grid.Layout(10, 20, 200, 200);
  grid.SetFocusCell(3, 2);
  // Drops what the first focus change and the layout logged, so that the list holds the move
  // alone.
  grid.ClearLog();
  grid.SetFocusCell(4, 2);  // same column: its heading stays as it is
  // Rows are 10 high and columns 20 wide, so cell (3, 2) starts at x 2 * 20 = 40 and y 3 * 10 =
  // 30. The order counts too: the old cell first, then the new one, each followed by its row
  // heading.
  const std::vector<platform::Rect> repainted = {
      {40, 30, 60, 40},  // the old cell (3, 2)
      {0, 30, 20, 40},   // the heading of row 3
      {40, 40, 60, 50},  // the new cell (4, 2)
      {0, 40, 20, 50},   // the heading of row 4
  };
  EXPECT_EQ(grid.invalidated, repainted);
  grid.ClearLog();
  EXPECT_TRUE(grid.RedrawRow(2));
  EXPECT_EQ(grid.invalidated.size(), 5u);
  // Columns 0 and 1 fill 0 to 40, column 2 is cut at 50 and column 3 would start at 60. RedrawRow
  // reports false when part of the row can't be repainted, while column 1 is still in view.
  grid.SetClientSize(50, 200);  // columns 3 and 4 are out of sight
  EXPECT_FALSE(grid.RedrawRow(2));
  EXPECT_TRUE(grid.RedrawColumn(1));
}

// Gathers the text of all trace lines in order. It outlives the receiver, so a test clears it
// first.
std::string traced;

// Keeps trace lines and ignores ordinary messages, which are not what the redraw test compares.
class TraceReceiver : public OutputReceiver {
 public:
  void AddMessage(char, const char*) override {}
  void AddTraceLine(char, const char* text) override { traced += text; }
};

TEST(GridModel, SetRedrawInvalidatesOnceWhenSwitchedOn) {
  TraceReceiver receiver;
  SetOutputWnd(&receiver);
  TestGrid grid(3, 3);
  grid.ClearLog();
  traced.clear();
  // Repeated calls are traced each time, but the grid is invalidated just once, on the change from
  // off to on.
  grid.SetRedraw(false);
  grid.SetRedraw(false);
  EXPECT_EQ(grid.gridInvalidations, 0);
  grid.SetRedraw(true);
  grid.SetRedraw(true);
  EXPECT_EQ(grid.gridInvalidations, 1);
  EXPECT_EQ(traced,
            "CGridCtrl: Setting redraw to FALSE\nCGridCtrl: Setting redraw to FALSE\n"
            "CGridCtrl: Setting redraw to TRUE\nCGridCtrl: Setting redraw to TRUE\n");
  // The receiver is a local object, so it must be unregistered before the test ends and leaves the
  // pointer dangling.
  SetOutputWnd(nullptr);
}

// 0 means the default scheme. Another value becomes the window colour, and one more than it the
// button face.
platform::Color darkScheme = 0;

// Handed to the grid as its source of system colours. It reads darkScheme at each call, so a test
// changes the variable and then calls OnSysColorChange to play a change of scheme.
platform::Color SwitchableColors(int index) {
  if (darkScheme != 0 && index == platform::kColorWindow) return darkScheme;
  if (darkScheme != 0 && index == platform::kColorButtonFace) return darkScheme + 1;
  return platform::DefaultSysColor(index);
}

TEST(GridModel, SystemColourChangesFollowOnlyDefaultColours) {
  darkScheme = 0;
  GridModel grid(1, 1, 0, 0, SwitchableColors);
  EXPECT_EQ(grid.GetTextBkColor(), platform::DefaultSysColor(platform::kColorWindow));
  EXPECT_EQ(grid.GetBkColor(), platform::DefaultSysColor(platform::kColorButtonShadow));
  EXPECT_EQ(grid.GetGridColor(), platform::MakeColor(192, 192, 192));
  // A colour that no longer equals the system's counts as the user's own and must survive both
  // scheme changes below.
  grid.SetFixedBkColor(0xFFFFFF);  // set by its user
  darkScheme = 0x202020;
  grid.OnSysColorChange();
  EXPECT_EQ(grid.GetTextBkColor(), 0x202020u);
  EXPECT_EQ(grid.GetFixedBkColor(), 0xFFFFFFu);
  darkScheme = 0x303030;
  grid.OnSysColorChange();
  EXPECT_EQ(grid.GetTextBkColor(), 0x303030u);  // follows again: it still is the system's
  // Put back because the variable is shared by the whole file.
  darkScheme = 0;
}

}  // namespace
