/*
 * Exercises the dialog, page and sheet bases with real Qt widgets, mostly without showing a
 * window. Controls are registered by id and reached through that id, so a typical test creates a
 * widget, registers it, calls a helper and reads the widget back. The page tests add small pages
 * that append to a shared log, and the order of its entries is what gets compared. Texts depend on
 * a global UI language, which the fixture sets before each test and resets afterwards. Posted
 * notifications arrive only once the event queue is processed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/tests/PostedMessageRecorder.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"
#include "qzstudio/docview/qt/kQC_PropertyPage.h"
#include "qzstudio/docview/qt/kQC_PropertySheet.h"

namespace {

std::string Text(QWidget* w) { return GetWidgetText(w); }

using RecordingWindow = platform::testing::PostedMessageRecorder;

class DialogBasesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUiLanguage(kUiLanguageEnglish); }
  // The language is global and one test switches it to 1, so it is reset here and no choice
  // outlives its test.
  void TearDown() override { SetUiLanguage(kUiLanguageNone); }
};

// A text that begins with "@" gives way to the text of the control's own id, and what follows the
// "@" does not matter: "@@info" with id 87 becomes "No". Other texts, and controls never
// registered, stay as they are.
TEST_F(DialogBasesTest, PlaceholdersTakeTheTextsOfTheirIds) {
  kQC_DialogBase dialog(313, nullptr);
  dialog.setWindowTitle("resource caption");
  auto* at = new QLabel("@", &dialog);
  auto* info = new QLabel("@@info", &dialog);
  auto* plain = new QLabel("Text", &dialog);
  auto* group = new QGroupBox("@TA@", &dialog);
  // Lies inside the group, not directly in the dialog, and is still translated: registration
  // counts, not the parent.
  auto* button = new QPushButton("@docname", group);
  auto* unregistered = new QLabel("@free", &dialog);
  dialog.AddControl(86, at);
  dialog.AddControl(87, info);
  dialog.AddControl(219, plain);
  dialog.AddControl(216, group);
  dialog.AddControl(62100, button);
  EXPECT_EQ(dialog.TranslateTexts(313), 1);
  EXPECT_EQ(dialog.windowTitle(), "Add/Create new variable");
  EXPECT_EQ(Text(at), "Yes");
  EXPECT_EQ(Text(info), "No");
  EXPECT_EQ(Text(plain), "Text");
  EXPECT_EQ(Text(group), " Summary Block ");
  // An id without a text yields this message with the id and the language number; the placeholder
  // does not stay.
  EXPECT_EQ(Text(button), "MSG CODE=62100 IS MISSING FOR LANGUAGE=2");
  EXPECT_EQ(Text(unregistered), "@free");

  kQC_PropertyPage page(29);
  auto* label = new QLabel("@", &page);
  page.AddControl(30, label);
  page.TranslateTexts(29);
  EXPECT_EQ(page.windowTitle(), "Variables");
  EXPECT_EQ(Text(label), "Colors");

  // In language 1 the lookup of 12 gives an empty text, and the caption is overwritten with it all
  // the same.
  SetUiLanguage(1);
  kQC_DialogBase silent(12, nullptr);
  silent.setWindowTitle("kept?");
  silent.TranslateTexts(12);
  EXPECT_EQ(silent.windowTitle(), "");
}

// Two outcomes must stay apart: a combo box without a matching item gives -1, while an id with no
// control, or with one of another kind, gives 0. As 0 is also the index of the first item,
// HasControl is what tells an absent control.
TEST_F(DialogBasesTest, HelpersOnPresentAndMissingControls) {
  kQC_DialogBase dialog(100, nullptr);
  auto* edit = new QLineEdit(&dialog);
  auto* combo = new QComboBox(&dialog);
  auto* check = new QPushButton(&dialog);
  check->setCheckable(true);
  dialog.AddControl(10, edit);
  dialog.AddControl(11, combo);
  dialog.AddControl(12, check);

  EXPECT_EQ(dialog.SelectComboItemByData(11, 5), -1);  // empty combo
  EXPECT_EQ(dialog.GetComboSelectedData(11), 0);
  EXPECT_EQ(dialog.GetComboSelection(11), -1);
  EXPECT_EQ(dialog.FindComboString(11, "a"), -1);
  for (int missing : {99, 10}) {  // no control, and a control of another kind
    EXPECT_EQ(dialog.SelectComboItemByData(missing, 5), 0);
    EXPECT_EQ(dialog.GetComboSelectedData(missing), 0);
    EXPECT_EQ(dialog.GetComboSelection(missing), 0);
    EXPECT_EQ(dialog.FindComboString(missing, "a"), 0);
    EXPECT_EQ(dialog.AddComboItem(missing, "x", 1), 0);
    EXPECT_EQ(dialog.SetComboSelection(missing, 0), 0);
  }
  // The result is a success flag, not the new index: the three items land at 0, 1 and 2, yet each
  // call gives 1.
  EXPECT_EQ(dialog.AddComboItem(11, "Kestrel", 40), 1);
  EXPECT_EQ(dialog.AddComboItem(11, "Quenby IV", 41), 1);
  EXPECT_EQ(dialog.AddComboString(11, "Caf\xE9"), 1);
  EXPECT_EQ(dialog.SelectComboItemByData(11, 41), 1);
  EXPECT_EQ(dialog.GetComboSelectedData(11), 41);
  // The search ignores case and accepts the beginning of an item: "quen" finds "Quenby IV" at
  // index 1.
  EXPECT_EQ(dialog.FindComboString(11, "quen"), 1);
  kQC_String item;
  EXPECT_EQ(dialog.GetComboItemText(11, 2, item), 1);
  EXPECT_STREQ(item.GetSafeString(), "Caf\xE9");
  // The items run from 0 to 2, so index 3 fails and empties the string. GetControlTextString
  // differs: when it fails below, the string keeps its content.
  EXPECT_EQ(dialog.GetComboItemText(11, 3, item), 0);
  EXPECT_STREQ(item.GetSafeString(), "");
  dialog.ResetComboContent(11);
  EXPECT_EQ(combo->count(), 0);

  // The literal is split because a hex escape takes in every hex digit after it, and C is one.
  // Byte 0xB0 is the degree sign in Windows-1252 and reaches the widget as U+00B0.
  EXPECT_EQ(dialog.SetControlText(10,
                                  "Motor \xB0"
                                  "C"),
            1);
  EXPECT_EQ(edit->text(), QString::fromUtf8("Motor \u00B0C"));
  char buffer[6] = "xxxxx";
  // Six bytes hold five characters and the terminator, so the eight characters of the field are
  // cut to "Motor".
  dialog.GetControlTextBuffer(10, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Motor");
  dialog.GetControlTextBuffer(99, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Motor");
  kQC_String text("kept");
  EXPECT_EQ(dialog.GetControlTextString(99, text), 0);
  EXPECT_STREQ(text.GetSafeString(), "kept");
  EXPECT_STREQ(dialog.GetControlTextCopy(10).GetSafeString(),
               "Motor \xB0"
               "C");
  EXPECT_EQ(dialog.SetControlText(99, "x"), 0);
  // Comes after the text checks, since QLineEdit shortens its text to a new maximum length.
  EXPECT_EQ(dialog.SetControlTextLimit(10, 3), 1);
  EXPECT_EQ(edit->maxLength(), 3);
  EXPECT_EQ(dialog.SetReadOnly(10, 1), 1);
  EXPECT_TRUE(edit->isReadOnly());
  EXPECT_EQ(dialog.SetReadOnly(11, 1), 0);

  EXPECT_EQ(dialog.SetCheck(12, 1), 1);
  EXPECT_EQ(dialog.GetCheck(12), 1);
  EXPECT_EQ(dialog.SetCheck(99, 1), 0);
  EXPECT_EQ(dialog.GetCheck(99), 0);
  dialog.EnableControl(12, 0);
  EXPECT_FALSE(check->isEnabled());
  EXPECT_EQ(dialog.HasControl(12), 1);
  EXPECT_EQ(dialog.HasControl(99), 0);
  EXPECT_EQ(dialog.AddToolTip(check, "Apply now"), 1);
  EXPECT_EQ(check->toolTip(), "Apply now");
  EXPECT_EQ(dialog.AddToolTip(nullptr, "x"), 0);
}

// A group is named by the id of its first button, and the index counts from 0: index 2 from id 20
// is c, registered as 22. With no button checked the index is -1.
TEST_F(DialogBasesTest, RadioGroupsRunFromTheFirstButton) {
  kQC_PropertyPage page(0);
  auto* box = new QGroupBox(&page);
  auto* a = new QRadioButton("a", box);
  auto* b = new QRadioButton("b", box);
  auto* c = new QRadioButton("c", box);
  // A child of the page, not of the box: Qt makes radio buttons exclusive among siblings, so this
  // one stays outside the group.
  auto* other = new QRadioButton("other", &page);
  page.AddControl(20, a);
  page.AddControl(21, b);
  page.AddControl(22, c);
  page.AddControl(30, other);
  EXPECT_EQ(page.GetRadioIndex(20), -1);
  EXPECT_EQ(page.SetRadioIndex(20, 2), 1);
  EXPECT_EQ(page.GetRadioIndex(20), 2);
  EXPECT_TRUE(c->isChecked());
  EXPECT_FALSE(other->isChecked());
  page.SetRadioIndex(20, 0);
  EXPECT_TRUE(a->isChecked());
  EXPECT_FALSE(c->isChecked());
  EXPECT_EQ(page.GetRadioIndex(21), -1);  // the group from b on holds no checked button
  page.ShowControl(22, 0);
  // The page was never shown, so isVisible would be false anyway; isHidden tells whether the
  // control itself was hidden.
  EXPECT_TRUE(c->isHidden());
}

TEST_F(DialogBasesTest, NotificationsArePostedToParentAndOwner) {
  RecordingWindow parent;
  RecordingWindow owner;
  kQC_DialogBase dialog(77, &parent);
  EXPECT_EQ(dialog.NotifyParent(), 1);
  kQC_PropertySheet sheet("Sheet", &parent, 0, 0);
  sheet.SetNotifyValue(5400);
  // No owner window is set yet, so this message goes to the parent; the two sent after
  // SetOwnerWindow go to the owner.
  sheet.OnApplyNow();
  sheet.SetOwnerWindow(&owner);
  EXPECT_EQ(sheet.NotifyOwner(), 1);
  static_cast<QPushButton*>(sheet.GetControl(kIdApply))->click();
  // Posted messages wait in the event queue; without this call both lists would still be empty.
  QCoreApplication::processEvents();
  ASSERT_EQ(parent.received.size(), 2u);
  EXPECT_EQ(parent.received[0].message, USERMSG_PAGE_APPLIED);
  EXPECT_EQ(parent.received[0].wParam, reinterpret_cast<uintptr_t>(&dialog));
  // A plain dialog sends its own id as lParam, a sheet the value given to SetNotifyValue.
  EXPECT_EQ(parent.received[0].lParam, 77);
  EXPECT_EQ(parent.received[1].message, USERMSG_PAGE_APPLY_NOW);
  EXPECT_EQ(parent.received[1].lParam, 5400);
  ASSERT_EQ(owner.received.size(), 2u);
  EXPECT_EQ(owner.received[0].message, USERMSG_PAGE_APPLIED);
  EXPECT_EQ(owner.received[0].wParam, reinterpret_cast<uintptr_t>(&sheet));
  EXPECT_EQ(owner.received[1].message, USERMSG_PAGE_APPLY_NOW);
}

// A page that records the protocol calls and can refuse its values.
class ProtocolPage : public kQC_PropertyPage {
 public:
  // The log is held by reference, so it has to outlive the page; the tests declare it before the
  // sheet.
  ProtocolPage(std::vector<std::string>& log, const char* name, int valid)
      : kQC_PropertyPage(0), log_(log), name_(name), valid_(valid) {}
  int OnInitDialog() override { return Log("init"); }
  int LoadPageData() override {
    // Notes the sheet's active index at the moment of loading, which proves that the page was made
    // active first.
    log_.push_back(name_ + ":load@" + std::to_string(GetSheet()->GetActivePageIndex()));
    return 1;
  }
  int SavePageData() override { return Log("save"); }
  // The comma operator logs first and then returns the verdict, 0 for a page that refuses.
  int ValidatePageData() override { return Log("validate"), valid_; }
  int ClosePageData() override { return Log("close"); }

 private:
  int Log(const char* what) {
    log_.push_back(name_ + ":" + what);
    return 1;
  }
  std::vector<std::string>& log_;
  std::string name_;
  int valid_;
};

TEST_F(DialogBasesTest, SheetRunsThePageProtocolInIndexOrder) {
  std::vector<std::string> log;
  kQC_PropertySheet sheet("Configuration", nullptr, 0, 7);
  sheet.AddPageWithTitle(new ProtocolPage(log, "a", 1), "Target", 3);
  sheet.AddPageWithTitle(new ProtocolPage(log, "b", 0), nullptr, 7);
  sheet.AddPageWithTitle(new ProtocolPage(log, "c", 1), "MODBUS", 9);
  EXPECT_EQ(sheet.GetPage(1)->GetIndex(), 1);
  EXPECT_EQ(sheet.GetPage(2)->GetSheet(), &sheet);
  EXPECT_EQ(sheet.GetTabControl()->tabText(0), "Target");
  sheet.SetPageTitle(1, "Variables");
  EXPECT_EQ(sheet.GetTabControl()->tabText(1), "Variables");
  EXPECT_EQ(sheet.ActivateAllPages(), 1);
  EXPECT_EQ(sheet.LoadAllPages(), 1);
  EXPECT_EQ(sheet.GetActivePageIndex(), 0);
  // Page b returns 0, so c is not asked. Saving and closing below run regardless of this result,
  // so a caller has to stop by itself, as OwnOkSheet does.
  EXPECT_EQ(sheet.ValidateAllPages(), 0);
  EXPECT_EQ(sheet.SaveAllPages(), 1);
  EXPECT_EQ(sheet.CloseAllPages(), 1);
  const std::vector<std::string> expected = {"a:init",   "b:init",     "c:init",     "a:load@0", "b:load@1",
                                             "c:load@2", "a:validate", "b:validate", "a:save",   "b:save",
                                             "c:save",   "a:close",    "b:close",    "c:close"};
  EXPECT_EQ(log, expected);
  // The start tag is 7, the tag of the second page, hence index 1.
  EXPECT_EQ(sheet.FindPageByTag(sheet.GetStartTag()), 1);
  EXPECT_EQ(sheet.FindPageByTag(42), -1);
  EXPECT_EQ(sheet.GetActivePageIndex(), 0);
  EXPECT_EQ(sheet.ArePagesReady(), 0);
  sheet.SetPagesReady();
  EXPECT_EQ(sheet.ArePagesReady(), 1);
}

// A page that records when it is entered and left, and may refuse to be left.
class ActivationPage : public kQC_PropertyPage {
 public:
  // The flag is a reference shared by both pages, so the test can turn acceptance into refusal
  // while the sheet is alive.
  ActivationPage(std::vector<std::string>& log, const char* name, bool& leaves)
      : kQC_PropertyPage(0), log_(log), name_(name), leaves_(leaves) {}
  int OnSetActive() override { return log_.push_back(name_ + ":enter"), 1; }
  int OnKillActive() override { return log_.push_back(name_ + ":leave"), leaves_ ? 1 : 0; }

 private:
  std::vector<std::string>& log_;
  std::string name_;
  bool& leaves_;
};

// From the initialisation on, making a page active leaves the active one first; a
// page that refuses keeps the sheet on it; a page being destroyed stops it all.
TEST_F(DialogBasesTest, PagesAreEnteredAndLeftFromTheInitialisationOn) {
  std::vector<std::string> log;
  bool leaves = true;
  // Held by pointer so that the sheet can be destroyed before the log is checked for the last
  // time.
  auto sheet = std::make_unique<kQC_PropertySheet>("Configuration", nullptr, 0, 0);
  sheet->AddPageWithTitle(new ActivationPage(log, "a", leaves), "A", 0);
  sheet->AddPageWithTitle(new ActivationPage(log, "b", leaves), "B", 0);
  sheet->SetActivePage(1);  // before the initialisation: no page is entered or left
  sheet->SetActivePage(0);
  EXPECT_TRUE(log.empty());
  // Enters page 0, the first entry in the log; the two page changes above left none.
  sheet->OnInitDialog();
  sheet->SetActivePage(1);
  leaves = false;
  // Page b is asked and logs its leaving, but its 0 keeps index 1 active, and a is not entered.
  sheet->SetActivePage(0);
  EXPECT_EQ(sheet->GetActivePageIndex(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:leave", "b:enter", "b:leave"}));
  log.clear();
  // The page goes while the sheet lives on, so the sheet has to drop its pointer or later passes
  // would use a deleted page.
  delete sheet->GetPage(0);
  EXPECT_EQ(sheet->GetPageCount(), 1);
  sheet.reset();
  EXPECT_TRUE(log.empty());
}

struct ButtonRects {
  QRect ok, cancel, apply;
};

// Flags 11 are 1 + 2 + 8: no system menu, no Apply, and an OK with its own id. If both buttons
// were 80 wide, OK would start at 500 - 80 - 6 = 414 and Cancel at 414 - 6 - 80 = 328.
TEST_F(DialogBasesTest, ArrangeButtonsElevenHidesApplyAndMakesOkPlain) {
  kQC_PropertySheet sheet("Environment Configuration", nullptr, 0, 0);
  sheet.resize(500, 400);
  // Looked up before arranging, because flag 8 moves OK from id 1 to 28671 and the old id then
  // finds nothing.
  QWidget* ok = sheet.GetControl(kIdOk);
  QWidget* cancel = sheet.GetControl(kIdCancel);
  QWidget* apply = sheet.GetControl(kIdApply);
  EXPECT_EQ(sheet.ArrangeButtons(11), 1);
  EXPECT_FALSE(sheet.windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_EQ(ok->x(), 500 - ok->width() - 6);
  EXPECT_EQ(ok->y(), 400 - ok->height() - 6);
  EXPECT_EQ(cancel->x(), ok->x() - 6 - cancel->width());
  EXPECT_EQ(cancel->y(), 400 - cancel->height() - 6);
  EXPECT_FALSE(cancel->isHidden());
  EXPECT_TRUE(apply->isHidden());
  EXPECT_EQ(sheet.GetControl(kIdSheetOk), ok);
  EXPECT_EQ(sheet.GetControl(kIdOk), nullptr);
  EXPECT_FALSE(static_cast<QPushButton*>(ok)->isDefault());
}

// A hidden Cancel leaves no gap: Apply moves up to 6 pixels left of OK. Without flag 8, OK keeps
// id 1 and stays the default button.
TEST_F(DialogBasesTest, ArrangeButtonsFourPutsApplyNextToOk) {
  kQC_PropertySheet sheet("Sheet", nullptr, 0, 0);
  sheet.resize(420, 300);
  QWidget* ok = sheet.GetControl(kIdOk);
  QWidget* cancel = sheet.GetControl(kIdCancel);
  QWidget* apply = sheet.GetControl(kIdApply);
  sheet.ArrangeButtons(4);
  EXPECT_TRUE(cancel->isHidden());
  EXPECT_FALSE(cancel->isEnabled());
  EXPECT_FALSE(apply->isHidden());
  EXPECT_TRUE(apply->isEnabled());
  EXPECT_EQ(apply->x(), ok->x() - 6 - apply->width());
  EXPECT_EQ(sheet.GetControl(kIdOk), ok);
  EXPECT_TRUE(static_cast<QPushButton*>(ok)->isDefault());
  EXPECT_FALSE(sheet.windowFlags() & Qt::CustomizeWindowHint);  // the system menu stays
  sheet.EnableApplyButton(0);
  EXPECT_FALSE(apply->isEnabled());
}

// A sheet whose own OK ends it with 28671 after validating, saving and closing.
class OwnOkSheet : public kQC_PropertySheet {
 public:
  OwnOkSheet() : kQC_PropertySheet("Own", nullptr, 0, 0) {}
  // A refusing page ends the handling before anything is saved, and the sheet stays open. Since
  // done comes last, the result 28671 tells that the pages were validated, saved and closed.
  void OnCommand(int id) override {
    if (id != kIdSheetOk) return kQC_PropertySheet::OnCommand(id);
    if (ValidateAllPages() == 0) return;
    SaveAllPages();
    CloseAllPages();
    done(kIdSheetOk);
  }
};

TEST_F(DialogBasesTest, EnterInASheetFieldKeepsItOpen) {
  OwnOkSheet sheet;
  auto* page = new kQC_PropertyPage(0);
  auto* edit = new QLineEdit(page);
  page->AddControl(948, edit);
  sheet.AddPageWithTitle(page, "Page", 0);
  sheet.ArrangeButtons(8);
  sheet.show();
  edit->setFocus();
  // Return is the main key and Enter the one on the keypad; each goes to the field and to the
  // sheet itself.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    QTest::keyClick(edit, key);
    QTest::keyClick(&sheet, key);
  }
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(sheet.result(), 0);
  static_cast<QPushButton*>(sheet.GetControl(kIdSheetOk))->click();
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_EQ(sheet.result(), kIdSheetOk);
}

// The result is the button's id, so Cancel gives 2 and not QDialog::Rejected, which is 0. A sheet
// that has ended can be shown again.
TEST_F(DialogBasesTest, PlainSheetEndsWithTheButtonId) {
  kQC_PropertySheet sheet("Plain", nullptr, 0, 0);
  sheet.show();
  static_cast<QPushButton*>(sheet.GetControl(kIdCancel))->click();
  EXPECT_EQ(sheet.result(), kIdCancel);
  sheet.show();
  static_cast<QPushButton*>(sheet.GetControl(kIdOk))->click();
  EXPECT_EQ(sheet.result(), kIdOk);
}

// A frame made after the controls it surrounds lies below them once the dialog
// shows, the larger of two frames lowest; the caret starts in the first field that
// takes typing (not a read-only one), unless the dialog chose a control itself.
TEST_F(DialogBasesTest, FramesLieBelowTheirControlsAndTheFirstFieldTakesTheCaret) {
  kQC_DialogBase dialog(313, nullptr);
  dialog.resize(300, 200);
  auto* button = new QPushButton("Browse", &dialog);
  button->setGeometry(200, 20, 80, 24);
  auto* shown = new QLineEdit("shown", &dialog);
  shown->setReadOnly(true);
  shown->setGeometry(20, 20, 160, 22);
  auto* name = new QLineEdit(&dialog);
  name->setGeometry(20, 60, 160, 22);
  // Qt stacks later siblings on top, so without restacking these two frames would cover the fields
  // made before them.
  auto* inner = new QGroupBox("inner", &dialog);
  inner->setGeometry(10, 50, 180, 40);
  auto* outer = new QGroupBox("outer", &dialog);
  outer->setGeometry(4, 4, 290, 190);
  dialog.show();
  EXPECT_EQ(dialog.childAt(name->geometry().center()), name);
  EXPECT_EQ(dialog.childAt(button->geometry().center()), button);
  // The point lies in both frames but left of the name field, which starts at x = 20.
  EXPECT_EQ(dialog.childAt(QPoint(12, 52)), inner);  // the inner frame over the outer one
  // focusWidget names the dialog's focus child even if its window is not the active one, so the
  // check does not hang on window activation.
  EXPECT_EQ(dialog.focusWidget(), name);

  kQC_DialogBase chosen(313, nullptr);
  auto* first = new QLineEdit(&chosen);
  auto* list = new QComboBox(&chosen);
  list->setFocus();
  chosen.show();
  EXPECT_EQ(chosen.focusWidget(), list);
  EXPECT_NE(chosen.focusWidget(), first);
}

// A sheet shows every tab's whole title: it grows as wide as its tabs need, and its
// buttons keep their place at the bottom right corner.
TEST_F(DialogBasesTest, ASheetGrowsToShowItsTabsWhole) {
  kQC_PropertySheet sheet("Sheet", nullptr, 0, 0);
  // A fixed size sets minimum and maximum alike, so the sheet has to grow past a maximum width of
  // 200.
  sheet.setFixedSize(200, 160);
  for (const char* title : {"Communication Parameters", "LAN Settings", "Slave Address"}) {
    sheet.AddPageWithTitle(new kQC_PropertyPage(0), title, 0);
  }
  sheet.ArrangeButtons(0);
  QWidget* ok = sheet.GetControl(kIdOk);
  // bottomRight is the last pixel inside the button, so a margin of 6 reads as 7: in a width of
  // 200 the button ends at 193.
  const QPoint fromCorner = QPoint(sheet.width(), sheet.height()) - ok->geometry().bottomRight();
  sheet.show();
  QApplication::processEvents();
  const QTabBar* tabs = sheet.GetTabControl();
  EXPECT_GT(sheet.width(), 200);
  for (int index = 0; index < tabs->count(); ++index) {
    // Containment shows that no tab is scrolled out of the bar; the width check after it, that
    // each title has room.
    EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(index))) << index;
    EXPECT_GE(tabs->tabRect(index).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(index))) << index;
  }
  EXPECT_EQ(QPoint(sheet.width(), sheet.height()) - ok->geometry().bottomRight(), fromCorner);
}

}  // namespace
