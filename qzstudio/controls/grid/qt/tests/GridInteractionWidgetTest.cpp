/*
 * Drives a shown grid with simulated keys, mouse events and a clipboard kept in memory, then reads
 * back its focus, selection, texts, editors and title tip. Tables of cases mostly build a new
 * window for each row, so no state carries over. The owner's log is shared by the window's set-up
 * and the step under test, so tests that compare it whole clear it just before that step. Posted
 * messages reach the log only when the event loop runs, hence the processEvents calls before many
 * of the checks.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "platform/Clipboard.h"
#include "qzstudio/controls/grid/qt/CTitleTip.h"
#include "qzstudio/controls/grid/qt/tests/GridEditingTest.h"

namespace {

using gridtest::Window;

// Both notifications are expected with cell 0,0 whichever cell was touched, so one constant serves
// all the tests.
const std::string kSelChanged = platform::Format("notify %d 0,0", GRIDN_SELCHANGED);
const std::string kCellChanged = platform::Format("notify %d 0,0", GRIDN_CELLCHANGED);

// The row sits in the low 16 bits and the column above them: cell 3,2 gives 3 + 131072 = 131075.
std::string EndEdit(int32_t row, int32_t col) {
  return platform::Format("post %u 0 %d", USERMSG_GRID_ENDEDIT, row | (col << 16));
}

TEST(GridKeys, TabMovesAlongRowsAndWrapsToTheNextRow) {
  struct Case {
    CCellID from;
    bool shift;
    CCellID to;
  };
  // With one fixed row and one fixed column, the cells the focus can reach are rows 1 to 6 and
  // columns 1 to 7.
  const Case cases[] = {
      {{1, 1}, false, {1, 2}}, {{1, 7}, false, {2, 1}},
      {{2, 1}, true, {1, 7}},  {{1, 1}, true, {1, 1}},  // the first cell: nowhere to go
      {{6, 7}, false, {6, 7}},                          // the last cell: nowhere to go
  };
  for (const Case& c : cases) {
    Window w(7, 8);
    w.grid->SetFocusCell(c.from);
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, so the backward cases send that
    // instead of Key_Tab.
    w.Press(c.shift ? Qt::Key_Backtab : Qt::Key_Tab, c.shift ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(w.grid->GetFocusCell(), c.to) << c.from.row << "," << c.from.col;
  }
}

TEST(GridKeys, TabOnTheLastCellLeavesTheGridAndAWrapScrollsBackLeft) {
  Window w(30, 12);
  // Gives the focus somewhere to go when the grid lets a Tab through.
  QLineEdit other(&w.owner);
  // This is below the owner's 230 pixels, so it covers no cell, yet a shown widget can still take
  // the focus.
  other.move(0, 400);
  other.show();
  w.grid->setFocus();
  QCoreApplication::processEvents();
  // Twelve columns of 80 pixels make 960 in a window 420 wide, so there is something to scroll.
  ASSERT_TRUE(w.grid->GetScrollBarRange(GridScrollBar::kHorizontal).enabled);

  // Tab from the last column of a row: the first non-fixed column of the next row,
  // the view back at its left edge.
  w.grid->SetFocusCell(3, 11);
  // Scrolls the view to the right first; otherwise the later check for position 0 would hold
  // without any scrolling back.
  w.grid->EnsureVisible(3, 11);
  ASSERT_GT(w.grid->GetScrollPos32(GridScrollBar::kHorizontal), 0);
  w.Press(Qt::Key_Tab);
  EXPECT_EQ(w.grid->GetFocusCell(), CCellID(4, 1));
  EXPECT_EQ(w.grid->GetScrollPos32(GridScrollBar::kHorizontal), 0);
  EXPECT_TRUE(w.grid->IsCellVisible(4, 1));

  // Tab from the very last cell is the default handling: the focus goes on.
  w.grid->SetFocusCell(29, 11);
  w.Press(Qt::Key_Tab);
  EXPECT_EQ(w.grid->GetFocusCell(), CCellID(29, 11));
  EXPECT_EQ(QApplication::focusWidget(), &other);
}

TEST(GridKeys, ArrowsMoveTheFocusAndSelectionAndDeleteChangesNothing) {
  struct Case {
    Qt::Key key;
    CCellID to;
  };
  // Home and End stay in the column: from 3,3 they go to row 1, the first row that is not fixed,
  // and to row 6, the last.
  const Case cases[] = {
      {Qt::Key_Left, {3, 2}}, {Qt::Key_Right, {3, 4}}, {Qt::Key_Up, {2, 3}},     {Qt::Key_Down, {4, 3}},
      {Qt::Key_Home, {1, 3}}, {Qt::Key_End, {6, 3}},   {Qt::Key_Delete, {3, 3}},
  };
  for (const Case& c : cases) {
    Window w(7, 6);
    // The column can be edited, so Delete leaving the text alone is not just the effect of a
    // column without an editor.
    w.grid->SetColumnType(3, GRIDEDIT_TEXT, nullptr, 0);
    w.grid->SetFocusCell(3, 3);
    w.owner.log.clear();
    w.Press(c.key);
    EXPECT_EQ(w.grid->GetFocusCell(), c.to) << c.key;
    EXPECT_EQ(w.grid->GetItemText(3, 3), "R3 C3");
    if (c.key == Qt::Key_Delete) {
      EXPECT_TRUE(w.owner.log.empty());
      EXPECT_FALSE(w.grid->GetModified());
    } else {
      EXPECT_EQ(w.grid->GetItemState(c.to.row, c.to.col), CELLSTATE_FOCUSED | CELLSTATE_SELECTED);
      // For keys the selection change comes first, then -100 with the cell left and -101 with the
      // cell entered. A mouse press gives another order.
      EXPECT_EQ(w.owner.log, (std::vector<std::string>{kSelChanged, "notify -100 3,3",
                                                       platform::Format("notify -101 %d,%d", c.to.row, c.to.col)}));
    }
  }
}

TEST(GridKeys, ACharacterOpensTheColumnsEditorOnly) {
  struct Case {
    int32_t type;
    bool opens;
  };
  const Case cases[] = {{GRIDEDIT_NONE, false}, {GRIDEDIT_LIST, true}};
  for (const Case& c : cases) {
    Window w(7, 6);
    w.grid->SetColumnType(2, c.type, nullptr, 0);
    w.grid->SetFocusCell(2, 2);
    // The key goes to the grid itself. In a column without an editor type it opens nothing, and in
    // both cases the focus cell stays.
    w.Press(Qt::Key_X);
    EXPECT_EQ(w.Open<CInPlaceList>() != nullptr, c.opens) << c.type;
    EXPECT_EQ(w.grid->GetFocusCell(), CCellID(2, 2));
  }
}

TEST(GridMouse, PressOnTheFocusCellOpensItsEditorOnRelease) {
  Window w(7, 6);
  w.grid->SetColumnType(2, GRIDEDIT_LIST, nullptr, 0);
  // The cell must have the focus before the press; a press on any other cell moves the focus and
  // starts a selection instead.
  w.grid->SetFocusCell(2, 2);
  QTest::mousePress(w.grid->viewport(), Qt::LeftButton, Qt::NoModifier, w.Centre(2, 2));
  EXPECT_EQ(w.grid->GetMouseMode(), MousePrepareEdit);
  EXPECT_EQ(w.Open<CInPlaceList>(), nullptr);
  QTest::mouseRelease(w.grid->viewport(), Qt::LeftButton, Qt::NoModifier, w.Centre(2, 2));
  EXPECT_NE(w.Open<CInPlaceList>(), nullptr);
  EXPECT_EQ(w.grid->GetMouseMode(), MouseNothing);
  QCoreApplication::processEvents();
  // The release after a press on a cell tells the owner of a click.
  EXPECT_EQ(w.owner.Starting(platform::Format("post %u 0 ", WM_COMMAND)).size(), 1u);
}

TEST(GridMouse, PressOnAnotherCellMovesTheFocusAndStartsASelection) {
  Window w(7, 6);
  w.grid->SetFocusCell(2, 2);
  w.owner.log.clear();
  QTest::mousePress(w.grid->viewport(), Qt::LeftButton, Qt::NoModifier, w.Centre(4, 3));
  EXPECT_EQ(w.grid->GetFocusCell(), CCellID(4, 3));
  EXPECT_EQ(w.grid->GetMouseMode(), MouseSelectCells);
  // Here the selection change comes last, after the focus has left 2,2 and entered 4,3; the arrow
  // keys report it first.
  EXPECT_EQ(w.owner.log, (std::vector<std::string>{"notify -100 2,2", "notify -101 4,3", kSelChanged}));
  // Dragging extends the selection from where the press was.
  QTest::mouseMove(w.grid->viewport(), w.Centre(5, 4));
  QTest::mouseRelease(w.grid->viewport(), Qt::LeftButton, Qt::NoModifier, w.Centre(5, 4));
  // The rectangle runs from the pressed cell 4,3 to the release cell 5,4, and the focus follows
  // the pointer to its far corner.
  EXPECT_EQ(w.grid->GetSelectedCellRect(), CCellRect(4, 3, 5, 4));
  EXPECT_EQ(w.grid->GetFocusCell(), CCellID(5, 4));
  EXPECT_EQ(w.grid->GetMouseMode(), MouseNothing);
}

TEST(GridMouse, CtrlPressKeepsTheEarlierSelectionUnlessOneRowIsSelected) {
  struct Case {
    bool singleRow;
    CCellRect after;
    std::size_t selected;
  };
  // In list mode a click selects the five movable cells of its row. Keeping rows 2 and 4 gives 10
  // cells, while their bounding rectangle 2,1 to 4,5 also spans the unselected row 3; the count
  // tells this from a full block of 15.
  const Case cases[] = {{false, CCellRect(2, 1, 4, 5), 10}, {true, CCellRect(4, 1, 4, 5), 5}};
  for (const Case& c : cases) {
    Window w(7, 6);
    w.grid->SetListMode(true);
    w.grid->SetSingleRowSelection(c.singleRow);
    w.Click(2, 2);
    w.Click(4, 3, Qt::ControlModifier);
    EXPECT_EQ(w.grid->GetSelectedCellRect(), c.after) << c.singleRow;
    EXPECT_EQ(w.grid->GetSelectionMap().size(), c.selected) << c.singleRow;
  }
}

TEST(GridMouse, HeadingClicksInListModeSortAscendingThenDescending) {
  Window w(5, 4);
  const char* names[] = {"", "delta", "alpha", "charlie", "bravo"};
  for (int32_t row = 1; row < 5; ++row) {
    w.grid->SetItemText(row, 1, names[row]);
    // Gives 9, 8, 7, 6 beside delta, alpha, charlie, bravo, so sorting by this column yields an
    // order of names that neither direction of column 1 would. Single digits sort alike as text
    // and as numbers.
    w.grid->SetItemText(row, 2, platform::Format("%d", 10 - row));
  }
  w.grid->SetListMode(true);
  const auto column = [&](int32_t col) {
    std::string texts;
    for (int32_t row = 1; row < 5; ++row) texts += w.grid->GetItemText(row, col) + " ";
    return texts;
  };
  struct Step {
    int32_t heading;
    std::string column1;
  };
  // The steps build on each other in one window. A second click on the same heading reverses the
  // order, and a click on another heading starts ascending again even after a descending sort.
  const Step steps[] = {
      {1, "alpha bravo charlie delta "},
      {1, "delta charlie bravo alpha "},
      {2, "bravo charlie alpha delta "},  // ascending by the second column
  };
  for (const Step& step : steps) {
    w.owner.log.clear();
    w.Click(0, step.heading);
    EXPECT_EQ(column(1), step.column1) << step.heading;
    EXPECT_EQ(w.owner.Starting(kSelChanged).size(), 1u);
  }
  EXPECT_EQ(column(2), "6 7 8 9 ");
  EXPECT_TRUE(w.grid->GetSortAscending());
}

TEST(GridMouse, DraggingAColumnDividerSizesTheColumn) {
  Window w(5, 4);
  platform::Rect heading;
  w.grid->GetCellRect(0, 2, &heading);
  const QPoint divider(heading.right + 1, 10);
  // The move without a button comes first, so that the grid is seen to recognise the divider
  // before it is pressed.
  QTest::mouseMove(w.grid->viewport(), divider);
  EXPECT_EQ(w.grid->GetMouseMode(), MouseOverColDivide);
  QTest::mousePress(w.grid->viewport(), Qt::LeftButton, Qt::NoModifier, divider);
  EXPECT_EQ(w.grid->GetMouseMode(), MouseSizingCol);
  QTest::mouseMove(w.grid->viewport(), divider + QPoint(30, 0));
  QTest::mouseRelease(w.grid->viewport(), Qt::LeftButton, Qt::NoModifier, divider + QPoint(30, 0));
  // The starting 80 pixels plus the 30 dragged.
  EXPECT_EQ(w.grid->GetColumnWidth(2), 110);
  EXPECT_EQ(w.grid->GetMouseMode(), MouseNothing);
}

TEST(GridMouse, DoubleClickingAColumnDividerSizesTheColumnToItsTexts) {
  Window w(5, 4);
  w.grid->SetItemText(3, 1, "A text that is much wider than eighty pixels");
  platform::Rect heading;
  w.grid->GetCellRect(0, 1, &heading);
  QTest::mouseDClick(w.grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(heading.right, 10));
  EXPECT_GT(w.grid->GetColumnWidth(1), 200);
  // Only the column left of the divider is fitted to its texts; its neighbour keeps the 80 pixels
  // it had.
  EXPECT_EQ(w.grid->GetColumnWidth(2), 80);
}

TEST(GridEditors, AListEditStoresTheDataThenTellsTheOwnerTheCellChanged) {
  Window w(7, 6);
  w.grid->choices = {{"Alpha", 11}, {"Bravo", 22}, {"Charlie", 33}};
  w.grid->SetColumnType(2, GRIDEDIT_LIST, nullptr, 0);
  w.grid->SetItemText(3, 2, "br");
  w.grid->SetFocusCell(3, 2);
  w.Click(3, 2);
  CInPlaceList* list = w.Open<CInPlaceList>();
  ASSERT_NE(list, nullptr);
  // "br" matches "Bravo", entry 1. One Down then moves to "Charlie", whose text and data 33 the
  // cell must hold after Return.
  EXPECT_EQ(list->currentRow(), 1);  // begins with the cell's text, ignoring case
  // Delivers what the opening click posted, so that clearing the log leaves only the entries of
  // the edit's end.
  QCoreApplication::processEvents();
  w.owner.log.clear();
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_FALSE(list->isVisible());
  QCoreApplication::processEvents();
  EXPECT_EQ(w.grid->GetItemText(3, 2), "Charlie");
  EXPECT_EQ(w.grid->GetItemData(3, 2), 33);
  EXPECT_TRUE(w.grid->GetModified(3, 2));
  // The owner gets the end of the edit after the grid's own handling.
  EXPECT_EQ(w.owner.log, (std::vector<std::string>{kCellChanged, "OnCellChanged 3,2", EndEdit(3, 2)}));
  EXPECT_EQ(w.Open<CInPlaceList>(), nullptr);
}

TEST(GridEditors, AListClosedWithoutAChoiceReportsTheCellsTextAndNoData) {
  Window w(7, 6);
  w.grid->choices = {{"Alpha", 11}, {"Bravo", 22}};
  w.grid->SetColumnType(2, GRIDEDIT_LIST, nullptr, 0);
  w.grid->SetItemText(2, 2, "zulu");
  // A value other than 0, so that the check at the end can tell stored data from data never
  // touched.
  w.grid->SetItemData(2, 2, 5);
  w.grid->SetFocusCell(2, 2);
  w.Click(2, 2);
  CInPlaceList* list = w.Open<CInPlaceList>();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->selectedItems().isEmpty());
  QCoreApplication::processEvents();
  w.owner.log.clear();
  QTest::keyClick(list, Qt::Key_Escape);
  QCoreApplication::processEvents();
  // The grid gets the end of the edit first and the changed cell second, the reverse of the order
  // in which the owner hears of them.
  EXPECT_EQ(w.grid->codes, (std::vector<int32_t>{-106, 1}));
  // The record holds the list's identifier 7, the cell's own text and 0 for the data. That 0
  // replaces the 5, while the cell stays unmodified.
  EXPECT_EQ(w.grid->records, (std::vector<std::string>{"7 zulu 0"}));
  EXPECT_EQ(w.grid->GetItemText(2, 2), "zulu");
  EXPECT_EQ(w.grid->GetItemData(2, 2), 0);
  EXPECT_FALSE(w.grid->GetModified(2, 2));
  EXPECT_EQ(w.owner.log, (std::vector<std::string>{kCellChanged, "OnCellChanged 2,2", EndEdit(2, 2)}));
}

// The direction depends on the room that all entries would need at 20 pixels each. From row 1,
// twelve entries need 240 pixels: too many in a grid 210 high, although the five shown would fit,
// but not in one 400 high. From row 8, which starts near 160, even three entries run past 210.
TEST(GridEditors, AListNearTheBottomOpensUpwardAndShowsAtMostFiveRows) {
  struct Case {
    int32_t row;
    int entries;
    int height;  // of the grid
    bool upward;
  };
  // All entries count for the direction, the five shown only for the size.
  const Case cases[] = {
      {1, 3, 210, false}, {8, 3, 210, true}, {1, 12, 210, true}, {1, 12, 400, false}, {9, 12, 400, true},
  };
  const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  for (const Case& c : cases) {
    Window w(10, 4, 420, c.height);
    for (int i = 0; i < c.entries; ++i) w.grid->choices.emplace_back(platform::Format("Choice %d", i), i);
    w.grid->SetColumnType(1, GRIDEDIT_LIST, nullptr, 0);
    w.grid->SetFocusCell(c.row, 1);
    w.Click(c.row, 1);
    CInPlaceList* list = w.Open<CInPlaceList>();
    ASSERT_NE(list, nullptr);
    platform::Rect cell;
    w.grid->GetCellRect(c.row, 1, &cell);
    const int shown = std::min(c.entries, CInPlaceList::kVisibleRows);
    if (c.upward) {
      // The list rises by one row less than it shows: 40 pixels above the cell for three entries,
      // 80 for five.
      EXPECT_EQ(list->geometry().top(), cell.top - (shown - 1) * 20) << c.row << " " << c.entries;
      EXPECT_EQ(list->geometry().bottom() + 1, cell.bottom + 1 + 20 - 2);
    } else {
      EXPECT_EQ(list->geometry().top(), cell.top) << c.row << " " << c.entries;
      // A list opening downward covers the cell, the shown rows and the extent of a scroll bar,
      // even when no vertical bar is needed.
      EXPECT_EQ(list->geometry().bottom() + 1, cell.bottom + 1 + shown * 20 + bar);
    }
    EXPECT_EQ(list->count(), c.entries);
    QCoreApplication::processEvents();
    // Three entries fit in the five visible rows; twelve do not.
    EXPECT_EQ(list->verticalScrollBar()->isVisible(), c.entries == 12);
  }
}

TEST(GridEditors, AnEditorOfADestroyedGridReportsNothing) {
  Window w(7, 6);
  w.grid->choices = {{"Alpha", 11}};
  w.grid->SetColumnType(2, GRIDEDIT_LIST, nullptr, 0);
  w.grid->SetFocusCell(2, 2);
  w.Click(2, 2);
  ASSERT_NE(w.Open<CInPlaceList>(), nullptr);
  QCoreApplication::processEvents();
  w.owner.log.clear();
  // The editor is a child of the viewport and goes with the grid. The guarded pointer becomes
  // null, so the window's destructor then deletes nothing.
  delete w.grid;
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.owner.log.empty());
}

TEST(GridClipboard, CtrlCCopiesTheSelectionAndCtrlVPastesAtTheFocus) {
  // Declared before the window, so it outlives the grid that uses it. The previous clipboard is
  // put back at the end, as the setting is global.
  platform::MemoryClipboard clipboard;
  platform::Clipboard* previous = platform::SetSystemClipboard(&clipboard);
  Window w(6, 5);
  w.grid->SetItemText(2, 2, "");
  w.Click(1, 1);
  w.Click(2, 2, Qt::ControlModifier);
  w.Press(Qt::Key_C, Qt::ControlModifier);
  clipboard.Open();
  // The copy spans the rectangle 1,1 to 2,2. The unselected cells 1,2 and 2,1 come out empty,
  // whereas the selected but empty cell 2,2 comes out as a blank.
  EXPECT_EQ(clipboard.GetText().value_or("<none>"), "R1 C1\t\n\t ");
  clipboard.Empty();
  // Three columns by two rows pasted at 3,3: the grid ends at column 4, so "c" and "f" have no
  // cell to go to.
  clipboard.SetText("a\tb\tc\nd\te\tf");
  clipboard.Close();
  w.grid->SetItemState(4, 4, CELLSTATE_READONLY);
  w.grid->SetFocusCell(3, 3);
  w.Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(w.grid->GetItemText(3, 3), "a");
  EXPECT_EQ(w.grid->GetItemText(3, 4), "b");
  EXPECT_EQ(w.grid->GetItemText(4, 3), "d");
  EXPECT_EQ(w.grid->GetItemText(4, 4), "R4 C4");  // read-only: kept
  platform::SetSystemClipboard(previous);
}

// A grid whose cell (2,2) holds a text far wider than its cell.
struct TipWindow : Window {
  TipWindow() : Window(6, 5) {
    grid->SetItemText(2, 2, "A text much wider than its cell");
    tip = &grid->TitleTip();
  }
  void Hover(int32_t row, int32_t col) {
    // Stops in the corner heading first, so the second move enters the target cell from a
    // different one.
    QTest::mouseMove(grid->viewport(), QPoint(1, 1));
    QTest::mouseMove(grid->viewport(), Centre(row, col));
  }
  CTitleTip* tip;
};

TEST(GridTitleTip, ShowsOnlyATextWiderThanItsCell) {
  struct Case {
    int32_t row;
    int32_t col;
    bool shown;
  };
  // "R2 C3" and the heading "R0 C2" fit in 80 pixels; only the long text of 2,2 does not.
  const Case cases[] = {{2, 2, true}, {2, 3, false}, {0, 2, false}};
  for (const Case& c : cases) {
    TipWindow w;
    w.Hover(c.row, c.col);
    EXPECT_EQ(w.tip->isVisible(), c.shown) << c.row << "," << c.col;
  }
  TipWindow w;
  w.grid->SetTitleTips(false);
  w.Hover(2, 2);
  EXPECT_FALSE(w.tip->isVisible());
}

TEST(GridTitleTip, ASecondShowChangesNothing) {
  TipWindow w;
  w.Hover(2, 2);
  ASSERT_TRUE(w.tip->isVisible());
  const QRect shown = w.tip->geometry();
  // A rectangle 10 pixels wide would need a tip for this text, so only the tip already showing
  // keeps it from moving.
  w.tip->Show(QRect(0, 0, 10, 10), "Another text, just as much too wide");
  EXPECT_EQ(w.tip->geometry(), shown);
}

TEST(GridTitleTip, AClickOrAKeyHidesItAndReachesTheGrid) {
  {
    TipWindow w;
    w.Hover(2, 2);
    ASSERT_TRUE(w.tip->isVisible());
    w.Click(2, 2);
    EXPECT_FALSE(w.tip->isVisible());
    EXPECT_EQ(w.grid->GetFocusCell(), CCellID(2, 2));
  }
  {
    TipWindow w;
    w.grid->SetFocusCell(2, 2);
    w.Hover(2, 2);
    ASSERT_TRUE(w.tip->isVisible());
    w.Press(Qt::Key_Down);
    // The tip may have posted the key instead of letting it pass, so the queue has to run. Ending
    // on row 3 also shows that the key arrived only once.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.tip->isVisible());
    EXPECT_EQ(w.grid->GetFocusCell(), CCellID(3, 2));
  }
}

TEST(GridTitleTip, HidesOnTheNextMessageWhenNoWindowHasTheFocus) {
  TipWindow w;
  w.Hover(2, 2);
  ASSERT_TRUE(w.tip->isVisible());
  w.grid->clearFocus();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  // The event means nothing to the owner. It serves to pass through the tip's filter on the
  // application, whose default case checks the focus.
  QEvent any(QEvent::User);
  QCoreApplication::sendEvent(&w.owner, &any);
  EXPECT_FALSE(w.tip->isVisible());
}

}  // namespace
