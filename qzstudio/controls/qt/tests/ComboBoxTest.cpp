/*
 * Checks how the IDE's combo box finds items by their data value and whom it tells about input.
 * Two recording windows keep the routes apart: selection changes are posted to the notify window
 * with a record, while Enter is sent straight to the parent without one. Selections made by the
 * program are reported to neither. The last test runs this class beside the global one of the same
 * name.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <vector>

#include "platform/qt/tests/PostedMessageRecorder.h"
#include "propdialogs/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"

namespace ide {
namespace {

using platform::testing::PostedMessageRecorder;

constexpr int kComboId = 923;

// Records the notifications and a copy of each selection record while it is handled.
class NotifyWindow : public PostedMessageRecorder {
 public:
  bool event(QEvent* event) override {
    if (event->type() == platform::PostedMessageEvent::EventType()) {
      const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
      // lParam is the address of a ComboSelection after a selection change and 0 after Enter, so
      // it is tested before it is followed. The record is copied here and the address is not kept.
      if (m.message == USERMSG_CONTROL_NOTIFY && m.lParam != 0) {
        selections.push_back(*reinterpret_cast<const ComboSelection*>(m.lParam));
      }
    }
    return PostedMessageRecorder::event(event);
  }
  std::vector<ComboSelection> selections;
};

class ComboBoxTest : public ::testing::Test {
 protected:
  ComboBoxTest() : combo_(new kQC_ComboBox(&parent_, kComboId)) {
    const struct {
      const char* text;
      uint32_t data;
    } kItems[] = {{"Decimal", 0x1000}, {"Hex", 0x2000}, {"Decimal/10", 0x3000}, {"Hex again", 0x2000}};
    // Items 1 and 3 share the data 0x2000, so that a search has to choose between them.
    for (const auto& item : kItems) combo_->AddItem(item.text, item.data);
    combo_->SetNotifyWindow(&notify_);
  }

  NotifyWindow parent_;
  NotifyWindow notify_;
  kQC_ComboBox* combo_;
};

TEST_F(ComboBoxTest, SelectionByData) {
  EXPECT_EQ(combo_->count(), 4);
  EXPECT_EQ(combo_->AddItem("Decimal/1000", 0x4000), 4);
  const struct {
    uint32_t data;
    int answer;
    int selected;
  } kCases[] = {{0x3000, 2, 2}, {0x2000, 1, 1}, {0x9999, -1, 1}, {0x4000, 4, 4}, {0x1000, 0, 0}};
  // The cases build on each other. 0x2000 finds item 1 and not its duplicate at 3; 0x9999 finds
  // nothing, answers -1 and leaves item 1 from the case before selected.
  for (const auto& c : kCases) {
    EXPECT_EQ(combo_->SelectByData(c.data), c.answer) << c.data;
    EXPECT_EQ(combo_->currentIndex(), c.selected) << c.data;
  }
  int none = -1;
  EXPECT_EQ(combo_->GetSelectedData(&none), 0x1000u);
  EXPECT_EQ(none, 0);
  // Change notifications are posted, so the queue is emptied first; without this the list would be
  // empty even if one had been on its way.
  QCoreApplication::processEvents();
  EXPECT_TRUE(notify_.received.empty());  // selections by the program are not reported
}

TEST_F(ComboBoxTest, NothingSelectedGivesZeroAndTheFlag) {
  combo_->setCurrentIndex(-1);
  int none = 0;
  // A result of 0 could also be an item's data, so the flag is what tells that nothing is
  // selected. The argument may be left out.
  EXPECT_EQ(combo_->GetSelectedData(&none), 0u);
  EXPECT_EQ(none, 1);
  EXPECT_EQ(combo_->GetSelectedData(), 0u);
}

TEST_F(ComboBoxTest, EachChangeCarriesItsOwnRecord) {
  combo_->setCurrentIndex(0);
  QTest::keyClick(combo_, Qt::Key_Down);
  // Both changes happen before the owner handles the first. A record shared between them would
  // show item 2 twice; here the first must still say item 1 with 0x2000.
  QTest::keyClick(combo_, Qt::Key_Down);
  EXPECT_TRUE(notify_.received.empty());  // posted: the owner has not run yet
  QCoreApplication::processEvents();
  ASSERT_EQ(notify_.selections.size(), 2u);
  EXPECT_EQ(notify_.selections[0], (ComboSelection{kComboId, 1, 0x2000}));
  EXPECT_EQ(notify_.selections[1], (ComboSelection{kComboId, 2, 0x3000}));
  const auto told = notify_.Of(USERMSG_CONTROL_NOTIFY);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].wParam, 1u);
  EXPECT_EQ(told[1].wParam, 2u);
  EXPECT_TRUE(parent_.received.empty());
}

TEST_F(ComboBoxTest, EnterTellsTheParentWithoutARecord) {
  // An editable combo box contains a line edit of its own, so both forms are tried; each must
  // report Enter exactly once.
  for (bool editable : {false, true}) {
    parent_.received.clear();
    combo_->setEditable(editable);
    QTest::keyClick(combo_, Qt::Key_Return);
    const auto told = parent_.Of(USERMSG_CONTROL_NOTIFY);  // sent: no event loop needed
    ASSERT_EQ(told.size(), 1u) << editable;
    EXPECT_EQ(told[0].wParam, 0u);
    EXPECT_EQ(told[0].lParam, 0);
  }
  EXPECT_TRUE(parent_.selections.empty());
}

TEST_F(ComboBoxTest, ControlHeight) {
  EXPECT_EQ(combo_->SetControlHeight(22), 1);
  EXPECT_EQ(combo_->height(), 22);
}

// The property dialogs' combo box (a global class of the same name) lives in the
// same program as the IDE's.
TEST(ComboBoxes, BothKindsRunInOneProgram) {
  QWidget host;
  ::kQC_ComboBox dialogCombo;
  QWidget* window = dialogCombo.CreateWindow(&host);
  ASSERT_EQ(dialogCombo.Attach(window), 1);
  // The global class makes its window editable and limits the text when it attaches, whereas the
  // IDE's class below stays a plain list. The leading :: is needed because this code is inside
  // namespace ide.
  EXPECT_EQ(static_cast<QComboBox*>(window)->lineEdit()->maxLength(), ::kQC_ComboBox::kAttachedTextLimit);

  kQC_ComboBox ideCombo(&host, 924);
  ideCombo.AddItem("Hex", 0x2000);
  EXPECT_EQ(ideCombo.SelectByData(0x2000), 0);
  EXPECT_FALSE(ideCombo.isEditable());
}

}  // namespace
}  // namespace ide
