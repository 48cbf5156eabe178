/*
 * Drives the grid's clipboard commands, its handling of finished cell editors and its row
 * selection through TestGrid, which keeps a log of the notes and posts sent out. The fixture puts
 * an in-memory clipboard in place of the system one for the length of a test. A test then selects
 * or focuses cells, calls a command and compares texts, cell states and the log. The log also
 * holds what the preparation caused, so it has to be cleared just before the call under test.
 * Every cell starts with its own row and column digits as text, which makes a misplaced value easy
 * to spot.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "qzstudio/controls/grid/tests/TestGrid.h"
#include "testsupport/Mutate.h"

namespace {

// Five rows and four columns, one fixed row and column, texts "rc" in every cell.
class Interaction : public ::testing::Test {
 protected:
  Interaction() : grid(5, 4, 1, 1) {
    grid.Layout(20, 60, 400, 200);
    for (int32_t row = 0; row < 5; ++row) {
      for (int32_t col = 0; col < 4; ++col) grid.SetItemText(row, col, platform::Format("%d%d", row, col));
    }
    // Keeps the clipboard that was in use, for the destructor to put back.
    previous = platform::SetSystemClipboard(&clipboard);
  }
  // The destructor's body runs before the members are destroyed, so the system clipboard never
  // points to a dead object.
  ~Interaction() override { platform::SetSystemClipboard(previous); }

  // Adds to the selection and clears nothing, so a test that needs an exact selection must empty
  // it first.
  void Select(std::vector<CCellID> cells) {
    for (CCellID cell : cells) grid.SetItemState(cell.row, cell.col, CELLSTATE_SELECTED);
  }
  std::string ClipboardText() {
    clipboard.Open();
    const std::string text = clipboard.GetText().value_or("<none>");
    clipboard.Close();
    return text;
  }
  void SetClipboardText(const std::string& text) {
    clipboard.Open();
    clipboard.Empty();
    clipboard.SetText(text);
    clipboard.Close();
  }

  TestGrid grid;
  platform::MemoryClipboard clipboard;
  platform::Clipboard* previous = nullptr;
};

TEST_F(Interaction, CopiedTextHasAFieldForEveryCellOfTheSelectionsBounds) {
  struct Case {
    std::vector<CCellID> selected;
    std::string emptied;  // a selected cell's text made empty, "" for none
    std::string text;
  };
  // The bounds of (1,1) and (2,2) take in two unselected cells, which become empty fields. A
  // selected cell with an empty text becomes a single blank instead, so the two stay
  // distinguishable. In the last case row 2 has no selected cell but still gets its two tabs.
  const Case cases[] = {
      {{{1, 1}}, "", "11"},
      {{{1, 1}, {2, 2}}, "", "11\t\n\t22"},
      {{{1, 1}, {2, 2}}, "22", "11\t\n\t "},
      {{{1, 1}, {1, 3}, {3, 2}}, "", "11\t\t13\n\t\t\n\t32\t"},
  };
  for (const Case& c : cases) {
    // A default range is not a valid one and clears what the case before had selected.
    grid.SetSelectedRange(CCellRect());
    Select(c.selected);
    // Turns the digits of the text into its cell: "22" is row 2, column 2.
    if (!c.emptied.empty()) grid.SetItemText(c.emptied[0] - '0', c.emptied[1] - '0', "");
    EXPECT_TRUE(grid.CanCopy());
    grid.OnEditCopy();
    EXPECT_EQ(ClipboardText(), c.text);
    if (!c.emptied.empty()) grid.SetItemText(c.emptied[0] - '0', c.emptied[1] - '0', c.emptied);
  }
  grid.SetSelectedRange(CCellRect());
  EXPECT_FALSE(grid.CanCopy());
  // With nothing selected there is no text at all, which is not the same as an empty text.
  EXPECT_FALSE(grid.CopySelectionText().has_value());
}

TEST_F(Interaction, PastedLinesAndFieldsFillCellsFromTheStart) {
  struct Case {
    std::string text;
    CCellID start;
    std::vector<std::string> rows;  // rows 1..4, columns 1..3 after the paste
  };
  // Each expected row joins its three cells with blanks, so the leading blank of " 32 33" stands
  // for an emptied cell (3,1). Cells for which the text has no field keep their old value.
  const Case cases[] = {
      // Two lines of three fields at the second-to-last column: four written, two skipped.
      {"a\tb\tc\nd\te\tf", {1, 2}, {"11 a b", "21 d e", "31 32 33", "41 42 43"}},
      // Runs of separators count as one; commas separate too; blanks are trimmed.
      {" x \t\t,y\r", {1, 1}, {"x y 13", "21 22 23", "31 32 33", "41 42 43"}},
      // An empty line ended by a line feed still empties its first cell.
      {"p\n\nq\n", {2, 1}, {"11 12 13", "p 22 23", " 32 33", "q 42 43"}},
      // Lines below the grid are skipped.
      {"1\n2\n3", {3, 3}, {"11 12 13", "21 22 23", "31 32 1", "41 42 2"}},
  };
  for (const Case& c : cases) {
    // Each case pastes over the same grid, so the texts are renewed first.
    for (int32_t row = 1; row < 5; ++row) {
      for (int32_t col = 1; col < 4; ++col) grid.SetItemText(row, col, platform::Format("%d%d", row, col));
    }
    SetClipboardText(c.text);
    // The paste command takes no cell: it starts at the focus.
    grid.SetFocusCell(c.start);
    EXPECT_TRUE(grid.CanPaste());
    grid.OnEditPaste();
    for (int32_t row = 1; row < 5; ++row) {
      const std::string cells =
          grid.GetItemText(row, 1) + " " + grid.GetItemText(row, 2) + " " + grid.GetItemText(row, 3);
      EXPECT_EQ(cells, c.rows[row - 1]) << c.text << " row " << row;
    }
  }
}

TEST_F(Interaction, PasteSkipsReadOnlyAndLockedTargetsAndNeedsAnEditableStart) {
  // Two separate ways to refuse a write: a read-only state on (2,2) and a lock on (1,3).
  grid.SetItemState(2, 2, CELLSTATE_READONLY);
  GridItemInfo lock;
  lock.row = 1;
  lock.col = 3;
  lock.mask = GIF_LOCK;
  lock.lockValue = 1;
  grid.SetCellInfo(&lock);
  grid.notes.clear();
  // The fields aim at (1,2), (1,3), (2,2) and (2,3). A refused cell still uses up its field, so
  // "d" lands in (2,3) and does not move left into a free cell.
  EXPECT_TRUE(grid.PasteClipboardText(CCellID(1, 2), "a\tb\nc\td"));
  EXPECT_EQ(grid.GetItemText(1, 2), "a");
  EXPECT_EQ(grid.GetItemText(1, 3), "13");
  EXPECT_EQ(grid.GetItemText(2, 2), "22");
  EXPECT_EQ(grid.GetItemText(2, 3), "d");
  EXPECT_TRUE(grid.GetModified(2, 3));
  EXPECT_FALSE(grid.GetModified(2, 2));
  // Each written cell sends -105 and then -106; the refused cells send nothing.
  EXPECT_EQ(grid.notes, (std::vector<std::string>{"-105 1,2", "-106 1,2", "-105 2,3", "-106 2,3"}));

  // A read-only cell inside the area is only skipped, but as the start it refuses the whole paste.
  EXPECT_FALSE(grid.PasteClipboardText(CCellID(2, 2), "z"));
  grid.SetEditable(false);
  EXPECT_FALSE(grid.PasteClipboardText(CCellID(1, 1), "z"));
  EXPECT_EQ(grid.GetItemText(1, 1), "11");
}

TEST_F(Interaction, CutEmptiesEditableSelectedCellsAndKeepsTheFocusMark) {
  grid.SetFocusCell(1, 1);
  Select({{1, 1}, {1, 2}, {2, 2}});
  // Selected yet read-only: its text is copied but must not be emptied.
  grid.SetItemState(1, 2, CELLSTATE_SELECTED | CELLSTATE_READONLY);
  grid.notes.clear();
  grid.OnEditCut();
  EXPECT_EQ(ClipboardText(), "11\t12\n\t22");
  EXPECT_EQ(grid.GetItemText(1, 1), "");
  EXPECT_EQ(grid.GetItemText(2, 2), "");
  EXPECT_EQ(grid.GetItemText(1, 2), "12");
  // Compares the whole state, so the selected mark must be gone while the focus mark stays.
  EXPECT_EQ(grid.GetItemState(1, 1), CELLSTATE_FOCUSED | CELLSTATE_MODIFIED);
  EXPECT_EQ(grid.GetItemState(2, 2), CELLSTATE_MODIFIED);
  // Two cells were emptied, with two notes for each.
  EXPECT_EQ(grid.notes.size(), 4u);

  // Not editable: nothing is cut, nothing put on the clipboard.
  SetClipboardText("kept");
  Select({{3, 3}});
  grid.SetEditable(false);
  EXPECT_FALSE(grid.CanCut());
  grid.OnEditCut();
  EXPECT_EQ(grid.GetItemText(3, 3), "33");
  EXPECT_EQ(ClipboardText(), "kept");
}

TEST_F(Interaction, EditorRecordsStoreTheTextAndTellTheOwner) {
  struct Case {
    int32_t id;
    intptr_t lParam;
    std::vector<std::string> notes;
    std::vector<std::string> posts;
  };
  // The posted value packs the row into the low 16 bits and the column above them: row 2, column 3
  // gives 2 + 3 * 65536 = 196610.
  const std::string endEdit = platform::Format("%u 0 %d", USERMSG_GRID_ENDEDIT, 2 | (3 << 16));
  // The edit and list records only post the end of editing. The IDC_INPLACE_1131 records send a
  // note as well, and with VK_RETURN they leave out the post.
  const Case cases[] = {
      {IDC_INPLACE_EDIT, VK_ESCAPE, {}, {endEdit}},
      {IDC_INPLACE_LIST, 77, {}, {endEdit}},
      {IDC_INPLACE_1131, 0, {"32000 0,0"}, {endEdit}},
      {IDC_INPLACE_1131, VK_RETURN, {"32000 0,0"}, {}},
      {IDC_INPLACE_1131, VK_ESCAPE, {"32000 0,0"}, {endEdit}},
  };
  for (const Case& c : cases) {
    // Clears the marks left by the case before, so the modified check below proves this record's
    // own effect.
    grid.SetModified(false);
    grid.SetFocusCell(2, 3);
    grid.notes.clear();
    grid.posts.clear();
    grid.OnEditorNotify(GridEditorRecord{GridEditorRecord::Kind::kEndEdit, c.id, 2, 3, "new", c.lParam});
    EXPECT_EQ(grid.GetItemText(2, 3), "new");
    EXPECT_TRUE(grid.GetModified(2, 3));
    // Only the list's lParam is stored as the cell's data. For the other editors it is a key code
    // or 0 and must not end up there.
    EXPECT_EQ(grid.GetItemData(2, 3), c.id == IDC_INPLACE_LIST ? 77 : 0);
    EXPECT_EQ(grid.notes, c.notes) << c.id << " " << c.lParam;
    EXPECT_EQ(grid.posts, c.posts) << c.id << " " << c.lParam;
    // Puts the old text back, as "new" would otherwise count as unchanged in the next case.
    grid.SetItemText(2, 3, "23");
    grid.SetItemData(2, 3, 0);
  }
  // An unchanged text leaves the cell unmarked.
  grid.SetModified(false);
  grid.OnEditorNotify(GridEditorRecord{GridEditorRecord::Kind::kEndEdit, IDC_INPLACE_EDIT, 2, 3, "23", 0});
  EXPECT_FALSE(grid.GetModified(2, 3));
}

TEST_F(Interaction, MutatedClipboardTextsPasteWithinTheGrid) {
  const std::string seed = "a\tb\tc\n\nd,e\r\n\t\tf  \n g \n";
  // A fixed seed gives the same sequence in every run, so a failure can be repeated.
  std::mt19937 rng(58);
  // The grid is not reset between rounds, so the checks must hold on top of whatever earlier
  // pastes left behind.
  for (int i = 0; i < 500; ++i) {
    const std::string text = qztest::Mutated(seed, rng, 6);
    // The start cell is editable, so the paste must succeed whatever the text holds.
    ASSERT_TRUE(grid.PasteClipboardText(CCellID(2, 1), text));
    ASSERT_EQ(grid.GetRowCount(), 5);
    ASSERT_EQ(grid.GetColumnCount(), 4);
    // Nothing outside the pasted area changes, and no text keeps a blank at its ends.
    ASSERT_EQ(grid.GetItemText(1, 1), "11");
    // Left of the start column, as (1,1) is above the start row.
    ASSERT_EQ(grid.GetItemText(2, 0), "20");
    for (int32_t row = 2; row < 5; ++row) {
      for (int32_t col = 1; col < 4; ++col) {
        const std::string cell = grid.GetItemText(row, col);
        // The test for empty comes first because front() and back() need at least one character.
        ASSERT_TRUE(cell.empty() || (cell.front() != ' ' && cell.back() != ' ')) << text;
      }
    }
  }
}

TEST_F(Interaction, SelectRowSelectsTheWholeRowAndDropsTheFocus) {
  grid.SetFocusCell(1, 1);
  // A selection elsewhere, which selecting row 2 has to replace.
  Select({{4, 3}});
  grid.SelectRow(2);
  EXPECT_EQ(grid.GetSelectedRow(), 2);
  // The selection takes in the fixed column 0 too.
  EXPECT_EQ(grid.GetSelectedCellRect(), CCellRect(2, 0, 2, 3));
  EXPECT_FALSE(grid.IsValid(grid.GetFocusCell()));
  grid.ResetSelectedRange();
  EXPECT_EQ(grid.GetSelectedRow(), -1);
  // An empty selection gives an inverted rectangle: its top left is the row and column count, its
  // bottom right is -1, so no cell lies inside.
  EXPECT_EQ(grid.GetSelectedCellRect(), CCellRect(5, 4, -1, -1));
}

}  // namespace
