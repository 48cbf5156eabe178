/*
 * Edits cells of a list in place and checks both the cell and the record its owner receives when
 * an edit ends. A double click opens an editor: a drop-down in a choice column, a text field
 * elsewhere. Enter stores the value and posts a record, while Escape leaves the cell alone but
 * still posts a record from a drop-down. Editors close through queued events, so the tests call
 * Settle before they look at the result.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <string>
#include <vector>

#include "platform/qt/tests/PostedMessageRecorder.h"
#include "qzstudio/controls/qt/CEditList.h"

namespace {

using platform::testing::PostedMessageRecorder;

// Keeps a copy of every end-of-edit record while it is handled.
class Owner : public PostedMessageRecorder {
 public:
  bool event(QEvent* event) override {
    if (event->type() == platform::PostedMessageEvent::EventType()) {
      const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
      if (m.message == USERMSG_EDITLIST_ENDEDIT) records.push_back(EditListEndEditEvent::Of(m));
    }
    return PostedMessageRecorder::event(event);
  }
  std::vector<EditListRecord> records;
};

// The festivities list: "Description" (text), "Day" and "Month" (choices).
class EditListTest : public ::testing::Test {
 protected:
  EditListTest() : list_(new CEditList(&page_, 77)) {
    page_.resize(420, 600);
    list_->setGeometry(0, 0, 420, 600);
    list_->setHeaderLabels({"Description", "Day", "Month"});
    list_->SetNotifyWindow(&owner_);
    // The answer 1 marks a column as a choice column; column 0 gets 0 and so a text edit.
    list_->SetChoiceColumnTest([](int column) { return column == 1 || column == 2 ? 1 : 0; });
    list_->AddColumnChoice(1, "*Not Used*", 0);
    // With the "*Not Used*" entry the day column has 1 + 31 = 32 choices, and each one's position
    // equals its key.
    for (int day = 1; day <= 31; ++day) list_->AddColumnChoice(1, std::to_string(day).c_str(), day);
    for (const auto& [month, key] : {std::pair{"*Not Used*", 0}, {"January", 1}, {"December", 12}}) {
      list_->AddColumnChoice(2, month, key);
    }
    for (int row = 0; row < 3; ++row) list_->SetCellText(row, 0, ("Holiday " + std::to_string(row)).c_str(), row);
    // Cells are set by key, not by text: 25 shows as "25" in the day column and 12 as "December"
    // in the month column.
    list_->SetItemChoice(1, 1, 25);
    list_->SetItemChoice(1, 2, 12);
    page_.show();
    page_.activateWindow();
    // Keyboard focus takes effect only in an active window, so waiting for exposure would not be
    // enough here.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&page_));
  }

  // The point is 10 pixels in from the column's left edge and halfway down the row, in the
  // viewport's coordinates, since the clicks go to the viewport.
  QPoint CellCentre(int row, int column) {
    QRect cell = list_->visualItemRect(list_->topLevelItem(row));
    return QPoint(list_->header()->sectionViewportPosition(column) + 10, cell.center().y());
  }
  void DoubleClick(int row, int column) {
    QTest::mouseDClick(list_->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(row, column));
    QCoreApplication::processEvents();
  }
  void Settle() {
    // One handler may post the next event, so several rounds are run. processEvents does not carry
    // out deleteLater requests made outside an event loop, so these are delivered explicitly.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QWidget page_;
  Owner owner_;
  CEditList* list_;
};

TEST_F(EditListTest, DayCellOpensTheDropDownAndChoosingPostsTheKey) {
  DoubleClick(1, 1);
  auto* combo = dynamic_cast<CComboItem*>(list_->Editor());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 32);
  EXPECT_EQ(combo->currentText(), "25");
  EXPECT_TRUE(combo->view()->isVisible());
  const int cellHeight = list_->visualItemRect(list_->topLevelItem(1)).height();
  // The open list and the cell together must span at least 30 rows, so that nearly all days show
  // without scrolling.
  EXPECT_GE(combo->view()->minimumHeight() + combo->height(), 30 * cellHeight);

  QTest::keyClick(combo->view(), Qt::Key_Home);
  // Home goes to entry 0, "*Not Used*", and twelve steps down reach entry 12, whose key and text
  // are both 12.
  for (int i = 0; i < 12; ++i) QTest::keyClick(combo->view(), Qt::Key_Down);
  QTest::keyClick(combo->view(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(list_->Editor(), nullptr);
  ASSERT_EQ(owner_.records.size(), 1u);
  EXPECT_EQ(owner_.records[0], (EditListRecord{EditListRecord::Kind::kChoice, 0, 1, 1, "", 12}));
  EXPECT_EQ(list_->GetCellText(1, 1), "12");
}

TEST_F(EditListTest, EscapeInTheDropDownPostsTheHighlightedKeyAndKeepsTheCell) {
  DoubleClick(1, 2);
  auto* combo = dynamic_cast<CComboItem*>(list_->Editor());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentText(), "December");
  QTest::keyClick(combo->view(), Qt::Key_Up);
  QTest::keyClick(combo->view(), Qt::Key_Escape);
  Settle();
  ASSERT_EQ(owner_.records.size(), 1u);
  EXPECT_EQ(owner_.records[0].kind, EditListRecord::Kind::kChoice);
  // Up moves from December to January, key 1, and Escape still posts that key although the cell
  // keeps "December". An owner therefore cannot take a record as proof that the cell changed.
  EXPECT_EQ(owner_.records[0].key, 1);
  EXPECT_EQ(list_->GetCellText(1, 2), "December");
}

TEST_F(EditListTest, DescriptionTakes64CharactersAndEnterPostsTheText) {
  DoubleClick(2, 0);
  auto* edit = dynamic_cast<CEditItem*>(list_->Editor());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "Holiday 2");
  EXPECT_EQ(edit->cursorPosition(), 0);
  edit->selectAll();
  // The old text is selected, so typing replaces it; of the 70 characters the edit keeps the first
  // 64.
  QTest::keyClicks(edit, QString(70, 'x'));
  EXPECT_EQ(edit->text().size(), 64);
  QTest::keyClick(edit, Qt::Key_Return);
  Settle();
  ASSERT_EQ(owner_.records.size(), 1u);
  // The record names row 2 and column 0; for a text edit the key stays 0.
  EXPECT_EQ(owner_.records[0], (EditListRecord{EditListRecord::Kind::kText, 0, 2, 0, std::string(64, 'x'), 0}));
  EXPECT_EQ(list_->GetCellText(2, 0), std::string(64, 'x'));
}

TEST_F(EditListTest, EscapeInTheTextEditLeavesTheCellAndTellsNothing) {
  DoubleClick(0, 0);
  auto* edit = dynamic_cast<CEditItem*>(list_->Editor());
  ASSERT_NE(edit, nullptr);
  // The caret starts at 0, so the edit holds "New Holiday 0" when Escape discards it.
  QTest::keyClicks(edit, "New ");
  QTest::keyClick(edit, Qt::Key_Escape);
  Settle();
  EXPECT_EQ(list_->Editor(), nullptr);
  EXPECT_TRUE(owner_.records.empty());
  EXPECT_EQ(list_->GetCellText(0, 0), "Holiday 0");
}

TEST_F(EditListTest, SetItemChoiceWithAnUnknownKeyEmptiesTheCell) {
  // Keys run from 0 to 31, so 40 has no text: the call still answers 1, and the cell becomes
  // empty.
  EXPECT_EQ(list_->SetItemChoice(0, 1, 40), 1);
  EXPECT_EQ(list_->GetCellText(0, 1), "");
  EXPECT_EQ(list_->AddColumnChoice(10, "x", 1), 0);
}

TEST_F(EditListTest, DeleteRemovesTheCurrentRowWithoutTellingTheOwner) {
  list_->setFocus();
  list_->SelectAndFocusRow(1);
  QTest::keyClick(list_, Qt::Key_Delete);
  Settle();
  EXPECT_EQ(list_->GetRowCount(), 2);
  // Three rows become two, and the old row 2 moves up to index 1.
  EXPECT_EQ(list_->GetCellText(1, 0), "Holiday 2");
  EXPECT_TRUE(owner_.received.empty());
  EXPECT_EQ(list_->GetRowStateImage(0), 0) << "rows carry a check box";
}

}  // namespace
