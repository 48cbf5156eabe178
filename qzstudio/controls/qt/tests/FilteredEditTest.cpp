/*
 * Types into the IDE's filtered edits and checks the text, the beeps, the colours and the messages
 * to the owner. Each key passes the filter of the current mode first: a refused one beeps and
 * leaves the text alone, and an accepted one may still turn the colours to the error pair. Some
 * messages are sent at once and others posted, so tests of posted ones read them through Told,
 * which processes events first. A simpler edit with its own filter and colours is tested at the
 * end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/qt/QtColor.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/PostedMessageRecorder.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/controls/qt/CEditEx.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/controls/qt/kQC_SpinCtrl.h"
#include "qzstudio/docview/qt/kQC_PropertyPage.h"

namespace ide {
namespace {

using platform::BeepKind;
using platform::testing::MatchesGolden;
using platform::testing::PostedMessageRecorder;
using platform::testing::TestDataPath;

constexpr int kEditId = 700;

// An edit on a window that records what it is told, with the beeps counted.
class FilteredEditTest : public ::testing::Test {
 protected:
  FilteredEditTest() : edit_(new kQC_EditEx(&owner_, kEditId)) {
    // The beep handler is global and this one captures the fixture, so the destructor has to put
    // the previous one back; a later beep would otherwise reach a destroyed object.
    previous_ = platform::SetBeepHandler([this](BeepKind kind) { beeps_.push_back(kind); });
    owner_.resize(200, 40);
    edit_->setGeometry(10, 10, 120, 22);
  }
  ~FilteredEditTest() override { platform::SetBeepHandler(previous_); }

  // What the owner was told, after the posted messages arrived.
  std::vector<platform::PostedMessage> Told(uint32_t message) {
    // Reading owner_ directly instead shows what has arrived without an event loop, which is how a
    // test tells sent from posted messages.
    QCoreApplication::processEvents();
    return owner_.Of(message);
  }
  QColor TextColor() const { return edit_->palette().color(QPalette::Text); }
  QColor BaseColor() const { return edit_->palette().color(QPalette::Base); }

  PostedMessageRecorder owner_;
  kQC_EditEx* edit_;
  std::vector<BeepKind> beeps_;
  platform::BeepHandler previous_;
};

TEST_F(FilteredEditTest, ARefusedCharacterIsStillReported) {
  edit_->SetNotifyChar(1);
  edit_->setText("ab");
  // The report means that a key was typed, not that the text changed: '!' is refused with a beep,
  // yet the owner is still told once.
  QTest::keyClick(edit_, '!');
  EXPECT_EQ(edit_->text(), "ab");
  EXPECT_EQ(beeps_, std::vector<BeepKind>{BeepKind::Simple});
  const auto told = Told(USERMSG_INPUT_CHANGED);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].wParam, static_cast<uintptr_t>(kEditId));
  EXPECT_EQ(told[0].lParam, 0);
  EXPECT_TRUE(owner_.allOnUiThread);
}

TEST_F(FilteredEditTest, EnterOnANameIsReportedAndOnAnotherTextRefused) {
  edit_->SetIdentifierMode(1);
  edit_->SetNotifyEnter(1);
  const struct {
    const char* text;
    bool posted;
  } kCases[] = {{"Motor_1", true}, {"1Motor", false}, {"", true}};
  // "1Motor" begins with a digit, so Enter beeps and posts nothing. The empty text passes, so an
  // owner has to expect Enter with no name.
  for (const auto& c : kCases) {
    owner_.received.clear();
    beeps_.clear();
    edit_->setText(c.text);
    QTest::keyClick(edit_, Qt::Key_Return);
    EXPECT_EQ(Told(USERMSG_EDIT_ENTER).size(), c.posted ? 1u : 0u) << c.text;
    EXPECT_EQ(beeps_.size(), c.posted ? 0u : 1u) << c.text;
  }
}

TEST_F(FilteredEditTest, ABadStartIsRefusedOrShownInTheErrorColours) {
  edit_->SetIdentifierMode(1);
  // With tolerance 0 the digit is dropped with a beep. With 1 it is kept without one, which is why
  // the beep count stays at 1 below, and the edit turns red on black.
  edit_->SetTolerateInvalidStart(0);
  QTest::keyClick(edit_, '1');
  EXPECT_EQ(edit_->text(), "");
  EXPECT_EQ(beeps_.size(), 1u);

  edit_->SetTolerateInvalidStart(1);
  QTest::keyClick(edit_, '1');
  EXPECT_EQ(edit_->text(), "1");
  EXPECT_EQ(beeps_.size(), 1u);
  EXPECT_EQ(TextColor(), QColor(255, 0, 0));
  EXPECT_EQ(BaseColor(), QColor(0, 0, 0));
  EXPECT_TRUE(MatchesGolden(edit_->grab().toImage(), TestDataPath("edit_error_colours.png"), {24, 12}));
  // Removing the digit leaves an empty text, which is no error in identifier mode, so the normal
  // colours return.
  QTest::keyClick(edit_, Qt::Key_Backspace);
  EXPECT_EQ(TextColor(), QColor(0, 0, 0));
  EXPECT_EQ(BaseColor(), QColor(255, 255, 255));
}

TEST_F(FilteredEditTest, DirectAddressMode) {
  edit_->SetDirectAddressMode(1);
  QTest::keyClicks(edit_, "%QW4");
  EXPECT_EQ(edit_->text(), "%QW4");
  EXPECT_EQ(BaseColor(), QColor(255, 255, 255));
  EXPECT_TRUE(beeps_.empty());
  // 'Z' cannot continue the address, so it is refused with a beep and the valid text keeps its
  // normal colours.
  QTest::keyClick(edit_, 'Z');
  EXPECT_EQ(edit_->text(), "%QW4");
  EXPECT_EQ(beeps_.size(), 1u);
  // Four steps remove all of "%QW4". Unlike in identifier mode, the empty text then counts as an
  // error and the background turns black.
  for (int i = 0; i < 4; ++i) QTest::keyClick(edit_, Qt::Key_Backspace);
  EXPECT_EQ(edit_->text(), "");
  EXPECT_EQ(BaseColor(), QColor(0, 0, 0));  // the empty text is no address
}

TEST_F(FilteredEditTest, ChangesAreSentAtOnceAndFocusLossPosted) {
  edit_->setText("x");
  // A change made by setText counts like typing: the owner is told, and the model is marked as
  // modified.
  ASSERT_EQ(owner_.Of(USERMSG_EDIT_CHANGED).size(), 1u);  // before any event loop ran
  EXPECT_EQ(owner_.Of(USERMSG_EDIT_CHANGED)[0].wParam, static_cast<uintptr_t>(kEditId));
  EXPECT_TRUE(edit_->Model().IsModified());

  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(edit_, &out);
  // Loss of focus is reported only after SetNotifyKillFocus(1), so the first event brings nothing
  // and the same event sent again brings one message.
  EXPECT_TRUE(Told(USERMSG_EDIT_KILLFOCUS).empty());
  edit_->SetNotifyKillFocus(1);
  QApplication::sendEvent(edit_, &out);
  EXPECT_EQ(Told(USERMSG_EDIT_KILLFOCUS).size(), 1u);
}

TEST_F(FilteredEditTest, FocusKeepsTheCaretWithoutASelection) {
  edit_->setText("Motor");
  edit_->selectAll();
  // Focus by Tab normally makes a QLineEdit select its whole text; this edit must come out of it
  // with no selection.
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(edit_, &in);
  EXPECT_FALSE(edit_->hasSelectedText());
}

// Whether the right button's menu opened (it is closed again at once).
bool OpensContextMenu(QWidget* widget) {
  bool opened = false;
  // The closing is queued before the menu is asked for, because a menu that runs its own event
  // loop would not return until closed. Without such a loop the timer fires in processEvents
  // below. It must have run before this function returns, since it refers to the local `opened`.
  QTimer::singleShot(0, [&opened] {
    if (QWidget* menu = QApplication::activePopupWidget()) {
      opened = true;
      menu->close();
    }
  });
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(widget, &menu);
  QCoreApplication::processEvents();
  return opened;
}

TEST_F(FilteredEditTest, ReadOnlyRefusesTypingClicksAndTheMenu) {
  owner_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner_));
  // The menu is first seen to open, so that its absence in the loop below is due to the read-only
  // flag.
  EXPECT_TRUE(OpensContextMenu(edit_));  // the edit's own menu, while it may be changed
  edit_->setText("Motor");
  edit_->setCursorPosition(0);
  const struct {
    int flag;
    bool clickMovesCaret;
  } kCases[] = {{1, false}, {2, true}};
  // Both flags refuse typing, Backspace and the menu, and do so without a beep. They differ in the
  // mouse: with 1 a click leaves the caret at 0, with 2 it moves it.
  for (const auto& c : kCases) {
    edit_->SetReadOnly(c.flag);
    edit_->setCursorPosition(0);
    QTest::keyClicks(edit_, "ab");
    QTest::keyClick(edit_, Qt::Key_Backspace);
    EXPECT_EQ(edit_->text(), "Motor") << c.flag;
    QTest::mouseClick(edit_, Qt::LeftButton, {}, QPoint(100, 11));
    EXPECT_EQ(edit_->cursorPosition() != 0, c.clickMovesCaret) << c.flag;
    EXPECT_FALSE(OpensContextMenu(edit_)) << c.flag;
  }
  EXPECT_TRUE(beeps_.empty());
}

TEST_F(FilteredEditTest, ASpinBuddyFollowsTheText) {
  kQC_PropertyPage page(0);
  auto* edit = new kQC_EditEx(&page, 710);
  auto* spin = new kQC_SpinCtrl(&page, 711);
  // The links are made by id, so both controls are registered on the page first: the spin takes
  // 710 as its buddy, and the edit takes 711 as its spin.
  page.AddControl(710, edit);
  page.AddControl(711, spin);
  spin->SetBuddyControl(710, &page);
  EXPECT_EQ(edit->SetSpinBuddyId(711), 1);
  edit->SetAllowedChars("0123456789.");
  // The value follows each key typed, so no Enter or loss of focus is needed before the spin reads
  // 12.5.
  QTest::keyClicks(edit, "12.5");
  EXPECT_DOUBLE_EQ(spin->GetValue(), 12.5);
}

TEST_F(FilteredEditTest, ColoursAreThePaletteOfTheEdit) {
  edit_->SetColors(0x00FF00, 0x202020);
  EXPECT_EQ(TextColor(), QColor(0, 255, 0));
  EXPECT_EQ(BaseColor(), QColor(0x20, 0x20, 0x20));
  // Colours are given with red in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue,
  // the reverse of the usual "#rrggbb" order.
  edit_->SetTextColor(0x0000FF);
  edit_->SetBackgroundColor(0xFF0000);
  EXPECT_EQ(TextColor(), QColor(255, 0, 0));
  EXPECT_EQ(BaseColor(), QColor(0, 0, 255));
  edit_->ResetColors();
  EXPECT_EQ(TextColor(), QColor(0, 0, 0));
  EXPECT_EQ(BaseColor(), QColor(255, 255, 255));
}

TEST_F(FilteredEditTest, SimpleEditTakesTargetNamesAndRefusesTheRest) {
  // This edit lives on the stack and is destroyed at the end of the test, before its parent
  // owner_, so it is not deleted twice.
  CEditEx edit(&owner_);
  QTest::keyClicks(&edit, "A-1.5/2");
  EXPECT_EQ(edit.text(), "A-1.5/2");
  EXPECT_TRUE(beeps_.empty());
  QTest::keyClick(&edit, '!');
  EXPECT_EQ(edit.text(), "A-1.5/2");
  // This class refuses with the Ok beep, where the filtered edit uses the Simple one.
  EXPECT_EQ(beeps_, std::vector<BeepKind>{BeepKind::Ok});
  edit.selectAll();
  QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);  // copy passes
  // End drops the selection and puts the caret last, so the paste appends and the text appears
  // twice instead of replacing itself.
  QTest::keyClick(&edit, Qt::Key_End);
  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);  // and paste
  EXPECT_EQ(edit.text(), "A-1.5/2A-1.5/2");
  EXPECT_EQ(beeps_.size(), 1u);
  EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(0, 240, 255));
  EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(0, 0, 0));
}

}  // namespace
}  // namespace ide
