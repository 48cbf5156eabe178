// The import questions, the renaming of colliding names and the new-variable dialog,
// offscreen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DAlterTagName.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DVarImpOptions.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DlgVarProps.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/VarMapListCtrl.h"
#include "qzstudio/docview/qt/DialogTable.h"

namespace {

// The dialogs are created directly, without the dialog table, and addressed by control id. Message
// boxes are recorded and answered OK, so a refused input can be checked without blocking. Handler
// and language are global and are put back in TearDown.
class VariableDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUiLanguage(kUiLanguageEnglish);
    // The lambda writes into this fixture's boxes, so it must not stay installed after the fixture
    // ends.
    previousHandler = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          boxes.push_back(text);
          return platform::kAnswerOk;
        });
  }
  void TearDown() override {
    platform::SetMessageHandler(previousHandler);
    SetUiLanguage(kUiLanguageNone);
  }
  static void Click(DialogControls& dialog, int id) {
    QTest::mouseClick(static_cast<QAbstractButton*>(dialog.GetControl(id)), Qt::LeftButton);
  }
  static std::string Text(DialogControls& dialog, int id) {
    std::string text;
    dialog.GetControlText(id, text);
    return text;
  }

  std::vector<std::string> boxes;
  platform::MessageHandler previousHandler;
};

TEST_F(VariableDialogsTest, ImportQuestionsAnswerTheCheckedRadio) {
  // The two dialogs number their answers differently. The import options count from 1: radio 0
  // gives 1, and the state as opened gives 2. The duplicates question counts from 0: it opens with
  // 0, and radio 1 gives 1.
  const struct {
    bool duplicates;
    int radio;  // index in the group, -1 as opened
    int option;
  } cases[] = {{false, -1, 2}, {false, 0, 1}, {true, -1, 0}, {true, 1, 1}};
  for (const auto& c : cases) {
    DVarImpOptions options(nullptr);
    DVarImpDup duplicates(nullptr);
    // The cast gives both arms the common base type; without it the two dialog classes would have
    // no common type for the conditional.
    kQC_DialogBase& dialog = c.duplicates ? static_cast<kQC_DialogBase&>(duplicates) : options;
    // Id of the first radio in the group, from which the index in the table is counted.
    const int first = c.duplicates ? 622 : 616;
    // Has to be in place before ExecModal, which does not return until the dialog is closed; the
    // click on button 1 closes it as accepted.
    ScopedModalScript script([&](QDialog&) {
      if (c.radio >= 0) dialog.SetRadioIndex(first, c.radio);
      Click(dialog, 1);
    });
    ASSERT_EQ(ExecModal(dialog), QDialog::Accepted);
    EXPECT_EQ(c.duplicates ? duplicates.GetOption() : options.GetOption(), c.option);
  }
  DVarImpOptions options(nullptr);
  options.EnsureInitialised();
  EXPECT_EQ(options.windowTitle(), "Variable Import Options");
  EXPECT_EQ(Text(options, 618), "Keep existing variables and add imported");
}

// Builds a list in the order of the names, which the tests below rely on when they read items by
// index.
AliasVariableList Named(std::initializer_list<const char*> names) {
  AliasVariableList list;
  for (const char* name : names) {
    AliasVariable v;
    v.tagName = name;
    // v ends with each turn of the loop while the list lives on, so the list must hold its own
    // copy of the item.
    list.AddItem(&v, 1);
  }
  return list;
}

TEST_F(VariableDialogsTest, AlterTagNameAppliesUntilNoConflictIsLeft) {
  AliasVariableList existing = Named({"A", "B"});
  AliasVariableList imported = Named({"A", "B", "C"});
  DAlterTagName dialog(nullptr);
  // The lists go in before the dialog is initialised, so it opens with a conflict already on
  // display. A and B collide and C does not, hence 2 to fix, and B is offered before A.
  dialog.SetLists(&existing, &imported);
  dialog.show();
  dialog.EnsureInitialised();
  EXPECT_EQ(Text(dialog, 628), "B");
  EXPECT_EQ(Text(dialog, 631), "B");
  EXPECT_EQ(Text(dialog, 632), "WARNING: This tag name is duplicated! 2 tag(s) to fix");
  EXPECT_FALSE(dialog.GetControl(1)->isEnabled());
  EXPECT_FALSE(dialog.GetControl(626)->isEnabled());

  auto* edit = static_cast<ide::kQC_EditEx*>(dialog.GetControl(631));
  edit->setFocus();
  // The key presses turn "B" into "B2" as a user would, so the dialog hears of the change through
  // the edit itself.
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClicks(edit, "2");
  // Lets notifications that are still queued arrive before the message is read.
  QCoreApplication::processEvents();
  // Still 2: a free name only unlocks Apply, and the count goes down once it has been applied.
  EXPECT_EQ(Text(dialog, 632), "This tag name is OK, press <Apply> to continue, 2 tag(s) to fix");
  EXPECT_TRUE(dialog.GetControl(626)->isEnabled());
  Click(dialog, 626);
  EXPECT_EQ(Text(dialog, 631), "A");
  // The second round sets the text and calls the handler directly, so it does not depend on the
  // button's state.
  dialog.SetControlText(631, "A2");
  dialog.OnApply();
  EXPECT_EQ(Text(dialog, 632), "No more duplicated ... press OK");
  EXPECT_TRUE(dialog.GetControl(1)->isEnabled());
  EXPECT_FALSE(dialog.GetControl(631)->isEnabled());
  // The imported list is changed in place through the pointer given to SetLists, and the items
  // keep their order.
  EXPECT_STREQ(imported.Get(0)->tagName.GetSafeString(), "A2");
  EXPECT_STREQ(imported.Get(1)->tagName.GetSafeString(), "B2");
}

// The dialog is shown without a modal loop, so the tests act on it directly. A test fills
// request.usage first, then calls Open, because Open hands the list to the dialog.
class VariablePropertiesDialogTest : public VariableDialogsTest {
 protected:
  void Open(uint32_t attributes, const char* address) {
    request.variable.tagName = "Motor";
    request.variable.dataType = 9;
    request.variable.flags = attributes;
    request.variable.address = address;
    // The dialog gets the variable before it is initialised, so its controls open with these
    // values.
    dialog.Variable() = request.variable;
    dialog.SetUsageList(request.usage);
    // Only sheet 2 has a name; the others give an empty string.
    dialog.SetSheetNames([](uint16_t sheet) { return sheet == 2 ? std::string("Main") : std::string(); });
    dialog.show();
    dialog.EnsureInitialised();
  }
  void Choose(int id, int index) {
    auto* combo = static_cast<QComboBox*>(dialog.GetControl(id));
    combo->setCurrentIndex(index);
    // Setting the index in code does not emit activated, which Qt keeps for the user's choice, so
    // it is emitted by hand.
    emit combo->activated(index);
  }

  VariablePropertiesRequest request;
  DlgVarProps dialog{nullptr};
};

TEST_F(VariablePropertiesDialogTest, DelayedLocksBoolAndGlobalUnlocks) {
  Open(0x2000, "");
  EXPECT_EQ(dialog.windowTitle(), "Add/Create new variable");
  EXPECT_EQ(dialog.GetComboSelectedData(792), 9);
  EXPECT_EQ(dialog.GetComboSelectedData(790), 0x2000);
  EXPECT_FALSE(dialog.GetControl(798)->isEnabled()) << "the compiler's address by default";
  // The third attribute forces type 1 in place of 9 and locks the type list; going back to the
  // first one unlocks it.
  Choose(790, 2);
  EXPECT_EQ(dialog.GetComboSelectedData(792), 1);
  EXPECT_FALSE(dialog.GetControl(792)->isEnabled());
  Choose(790, 0);
  EXPECT_TRUE(dialog.GetControl(792)->isEnabled());
}

TEST_F(VariablePropertiesDialogTest, AnUnknownAttributeOpensWithNoneAndSavesZero) {
  // The value contains 0x2000, which is a known attribute, yet nothing is selected: the whole
  // number is compared, not single bits. With no selection, OK stores 0.
  Open(0x10002000, "%MW3");
  EXPECT_EQ(dialog.GetComboSelection(790), -1);
  dialog.SetControlText(800, "note");
  Click(dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Variable().flags, 0u);
  EXPECT_STREQ(dialog.Variable().address.GetSafeString(), "") << "automatic address saves empty";
  EXPECT_STREQ(dialog.Variable().description.GetSafeString(), "note");
}

TEST_F(VariablePropertiesDialogTest, UsesOfTheTypedAddressAndABadAddress) {
  // Two of the three uses share the address typed below, so the list must show exactly those. The
  // one of kind 'd' shows the name of its sheet, the one of kind 'v' the table.
  const struct {
    const char* address;
    char kind;
    uint16_t sheet;
  } uses[] = {{"%MW10", 'd', 2}, {"%MW10", 'v', 0}, {"%MW12", 'd', 2}};
  for (const auto& u : uses) {
    AliasVariable v;
    v.address = u.address;
    v.kind = u.kind;
    v.sheet = u.sheet;
    request.usage.AddItem(&v, 1);
  }
  Open(0x2000, "");
  // The address edit opens locked, and this click unlocks it for typing.
  Click(dialog, 805);
  EXPECT_TRUE(dialog.GetControl(798)->isEnabled());
  auto* address = static_cast<ide::kQC_EditEx*>(dialog.GetControl(798));
  address->setFocus();
  QTest::keyClicks(address, "%MW10");
  QCoreApplication::processEvents();
  ASSERT_EQ(dialog.UsageList().GetRowCount(), 2);
  EXPECT_EQ(dialog.UsageList().GetCellText(0, 1), "Main");
  EXPECT_EQ(dialog.UsageList().GetCellText(1, 1), ">TABLE<");

  // An area without a number is no complete address: OK reports it and the dialog stays open.
  dialog.SetControlText(798, "%MW");
  Click(dialog, 1);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(boxes, std::vector<std::string>{"Invalid IEC 1131-3 Address"});
}

}  // namespace
