/*
 * Drives a kQC_ListCtrl with synthetic mouse and key events and checks what it reports to its
 * notify window, how its row and column calls behave, and how a selected row is painted. The
 * fixture fills three rows and attaches a window that records sent and posted messages in order of
 * arrival. Take() empties that record, so an expectation covers only what happened since the
 * previous Take(). The recorder's answer is what Send returns to the list, which lets a test steer
 * how the list goes on with a click. The painting test needs no messages and uses a subclass that
 * supplies colours.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <vector>

#include "qzstudio/controls/qt/kQC_ListCtrl.h"

namespace {

// The sent flag keeps the two routes apart, so a comparison also fails when the right message is
// posted instead of sent.
struct Message {
  bool sent;
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
  bool operator==(const Message&) const = default;
};

class RecordingWindow : public MessageWindow {
 public:
  void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    messages.push_back({false, message, wParam, lParam});
  }
  intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    messages.push_back({true, message, wParam, lParam});
    return answer;
  }
  // The exchange moves the record out and leaves an empty vector behind, ready for the next step
  // of a test.
  std::vector<Message> Take() { return std::exchange(messages, {}); }
  std::vector<Message> messages;
  intptr_t answer = 0;
};

class ListCtrlTest : public ::testing::Test {
 protected:
  // The control id 4711 and the notify id 77 differ on purpose: the expected messages show which
  // of the two ends up in wParam.
  ListCtrlTest() : list_(nullptr, 4711) {
    list_.setColumnCount(2);
    list_.setColumnWidth(0, 300);
    // Using the current row count as the row index appends, so the texts land in rows 0, 1 and 2,
    // each with row data 10.
    for (const char* text : {"alpha", "beta", "gamma"}) list_.SetCellText(list_.GetRowCount(), 0, text, 10);
    list_.SetNotifyWindow(&window_);
    list_.SetNotifyId(77);
    list_.resize(500, 300);
    list_.show();
  }
  QPoint Label(int row) const { return list_.visualItemRect(list_.topLevelItem(row)).topLeft() + QPoint(6, 5); }
  // 250 pixels in is still inside the 300 pixel wide column 0, but well past the end of the short
  // text.
  QPoint Beside(int row) const { return list_.visualItemRect(list_.topLevelItem(row)).topLeft() + QPoint(250, 5); }
  QPoint Empty() const { return QPoint(20, 250); }

  // Declared before list_, so it is destroyed after it and the pointer given to SetNotifyWindow
  // holds for the list's whole life.
  RecordingWindow window_;
  kQC_ListCtrl list_;
};

TEST_F(ListCtrlTest, ClicksAndTheirNotifications) {
  QWidget* port = list_.viewport();
  const struct {
    Qt::MouseButton button;
    bool dbl;
    QPoint at;
    std::vector<Message> expected;
  } cases[] = {
      {Qt::LeftButton, false, Label(1), {{true, USERMSG_LIST_SELECT, 77, 1}}},
      {Qt::LeftButton, false, Beside(2), {}},
      {Qt::LeftButton, false, Empty(), {{true, USERMSG_LIST_SELECT, 0, 0xFFFF}}},
      {Qt::RightButton, false, Label(2), {{true, USERMSG_LIST_RCLICK, 0, 2}}},
      {Qt::RightButton, false, Empty(), {{true, USERMSG_LIST_RCLICK_EMPTY, 0, 0xFFFF}}},
      {Qt::LeftButton, true, Label(0), {{true, USERMSG_LIST_SELECT, 77, 0}, {true, USERMSG_LIST_DBLCLK, 4711, 0}}},
  };
  for (const auto& c : cases) {
    QTest::mouseClick(port, c.button, {}, c.at);
    // The double click follows a plain click, so one Take() yields the select message first and
    // the double click message second.
    if (c.dbl) QTest::mouseDClick(port, c.button, {}, c.at);
    EXPECT_EQ(window_.Take(), c.expected) << c.at.x() << "," << c.at.y();
  }
  // Both values come from the last table entry, the double click on row 0, so moving that entry
  // changes what is expected here.
  EXPECT_EQ(list_.GetLastDoubleClickedRow(), 0);
  EXPECT_EQ(list_.GetClickPoint(), Label(0));
}

TEST_F(ListCtrlTest, AnswerThousandSkipsTheListsOwnClickHandling) {
  QWidget* port = list_.viewport();
  QTest::mouseClick(port, Qt::LeftButton, {}, Label(0));
  ASSERT_EQ(list_.currentItem(), list_.topLevelItem(0));
  // With this answer the list still records row 2 as selected but leaves its current item on row
  // 0. The two getters below tell these states apart.
  window_.answer = kListClickHandled;
  QTest::mouseClick(port, Qt::LeftButton, {}, Label(2));
  EXPECT_EQ(list_.currentItem(), list_.topLevelItem(0));
  EXPECT_EQ(list_.GetSelectedRow(), 2);
  window_.answer = 0;
  QTest::mouseClick(port, Qt::LeftButton, {}, Label(2));
  EXPECT_EQ(list_.currentItem(), list_.topLevelItem(2));
}

// There is no window to ask for an answer here, and the click must still update both the stored
// and the current selection.
TEST_F(ListCtrlTest, ClickWithoutNotifyWindowStillSelects) {
  list_.SetNotifyWindow(nullptr);
  QTest::mouseClick(list_.viewport(), Qt::LeftButton, {}, Label(1));
  EXPECT_EQ(list_.GetStoredSelectedRow(), 1);
  EXPECT_EQ(list_.GetSelectedRow(), 1);
  EXPECT_TRUE(window_.Take().empty());
}

// The key message is posted, not sent, and carries the row that was left: moving from row 0 to row
// 1 reports 0. Selecting row 0 by code adds no message of its own.
TEST_F(ListCtrlTest, KeyboardNotifyPostsTheRowBeforeTheMove) {
  list_.SetKeyboardNotify(true);
  list_.SelectAndFocusRow(0);
  list_.setFocus();
  QTest::keyClick(&list_, Qt::Key_Down);
  EXPECT_EQ(window_.Take(), (std::vector<Message>{{false, USERMSG_LIST_SELECT, 4711, 0}}));
  EXPECT_EQ(list_.GetSelectedRow(), 1);
  list_.SetKeyboardNotify(false);
  QTest::keyClick(&list_, Qt::Key_Down);
  EXPECT_TRUE(window_.Take().empty());
}

TEST_F(ListCtrlTest, RowOperations) {
  // A row index equal to the row count appends a row. Index 5 with four rows is beyond that, and
  // the call changes nothing.
  list_.SetCellText(3, 0, "delta", 9);
  ASSERT_EQ(list_.GetRowCount(), 4);
  EXPECT_EQ(list_.GetRowData(3), 9);
  list_.SetCellText(5, 1, "nowhere", 1);
  EXPECT_EQ(list_.GetRowCount(), 4);
  list_.SetCellText(1, 1, "second", 0);
  EXPECT_EQ(list_.FindRowByText(1, "second"), 1);
  // The text search respects case: row 1 holds "beta", yet "Beta" gives -1.
  EXPECT_EQ(list_.FindRowByText(0, "Beta"), -1);
  list_.SetRowData(2, 30);
  EXPECT_EQ(list_.FindRowByData(30), 2);
  EXPECT_EQ(list_.FindRowByDataAtLeast(20), 2);
  // No row holds 100 or more, so the last row, 3, is returned instead of -1. Only an empty list
  // gives -1, as the last line of this test shows.
  EXPECT_EQ(list_.FindRowByDataAtLeast(100), 3);
  // Preset to 1 so that the 0 written for the missing row 9 is noticed; the returned 0 alone could
  // also be real row data.
  int ok = 1;
  EXPECT_EQ(list_.GetRowData(9, &ok), 0);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(list_.SetRowCheck(0, true), 1);
  EXPECT_EQ(list_.GetRowStateImage(0), 1);
  EXPECT_EQ(list_.topLevelItem(0)->checkState(0), Qt::Checked);
  list_.SetRowCheck(0, false);
  EXPECT_EQ(list_.GetRowStateImage(0), 0);
  // Deleting the last of four rows moves the selection up to row 2. Deleting row 0 afterwards
  // keeps index 0 selected, which now holds "beta".
  list_.DeleteRowAndSelectNext(3);
  EXPECT_EQ(list_.GetSelectedRow(), 2);
  list_.DeleteRowAndSelectNext(0);
  EXPECT_EQ(list_.GetSelectedRow(), 0);
  EXPECT_EQ(list_.GetCellText(0, 0), "beta");
  list_.DeleteRowAndSelectNext(0);
  list_.DeleteRowAndSelectNext(0);
  EXPECT_EQ(list_.GetSelectedRow(), -1);
  EXPECT_EQ(list_.FindRowByDataAtLeast(0), -1);
}

TEST_F(ListCtrlTest, SimulatedClickSelectsLikeAUserClick) {
  list_.SimulateClick(Label(2));
  EXPECT_EQ(window_.Take(), (std::vector<Message>{{true, USERMSG_LIST_SELECT, 77, 2}}));
  EXPECT_EQ(list_.GetSelectedRow(), 2);
  EXPECT_EQ(list_.currentItem(), list_.topLevelItem(2));
}

TEST_F(ListCtrlTest, ImagesStateImagesAndDeletingColumns) {
  list_.SetItemImage(1, 5, 99);
  EXPECT_EQ(list_.GetRowImage(1), 5);
  list_.SetRowStateImage(2, 3);
  EXPECT_EQ(list_.GetRowStateImageIndex(2), 3);
  // The check mark and the state image share one value, so checking the row replaces image 3 with
  // 1.
  list_.SetRowCheck(2, true);
  EXPECT_EQ(list_.GetRowStateImageIndex(2), 1);
  list_.DeleteAllColumns();
  EXPECT_EQ(list_.GetColumnCount(), 0);
  // Removing the columns kept the rows, so the old text of row 0 is back once there are columns
  // again.
  list_.setColumnCount(2);
  list_.SetCellText(0, 1, "kept", 0);
  EXPECT_EQ(list_.GetCellText(0, 0), "alpha");
  list_.DeleteAllRowsAndColumns();
  EXPECT_EQ(list_.GetRowCount(), 0);
  EXPECT_EQ(list_.GetColumnCount(), 0);
  list_.setColumnCount(1);
  list_.SetCellText(0, 0, "again", 1);
  list_.ResetAll();
  EXPECT_EQ(list_.GetRowCount(), 0);
  EXPECT_EQ(list_.GetColumnCount(), 0);
}

}  // namespace

namespace {

// Colours row 0 green on black; other rows keep the defaults.
class ColouredList : public kQC_ListCtrl {
 public:
  ColouredList() : kQC_ListCtrl(nullptr, 1) {}
  int GetCellColors(int row, int, platform::Color* background, platform::Color* text) override {
    // Returning 0 leaves both output colours unset, and the row is painted with the list's own
    // colours.
    if (row != 0) return 0;
    *background = 0x00FF00;
    *text = 0x000000;
    return 1;
  }
};

TEST(ListCtrlColours, SuppliedColoursReplaceTheHighlightOthersKeepIt) {
  ColouredList list;
  list.setColumnCount(1);
  list.SetCellText(0, 0, "coloured", 0);
  list.SetCellText(1, 0, "plain", 0);
  list.resize(200, 120);
  list.show();
  list.DisableCustomDraw(false);
  // Both rows must be selected at once, one with supplied colours and one without, to compare them
  // in a single image.
  list.setSelectionMode(QAbstractItemView::MultiSelection);
  list.topLevelItem(0)->setSelected(true);
  list.topLevelItem(1)->setSelected(true);
  const QImage image = list.viewport()->grab().toImage();
  const QRect first = list.visualItemRect(list.topLevelItem(0));
  const QRect second = list.visualItemRect(list.topLevelItem(1));
  // Three pixels from the right edge lies beyond the short text, so the sample is pure background.
  EXPECT_EQ(image.pixelColor(first.right() - 3, first.center().y()), QColor(0, 255, 0));
  EXPECT_EQ(image.pixelColor(second.right() - 3, second.center().y()), list.palette().color(QPalette::Highlight));
}

}  // namespace
