// The project configuration sheet run from the dialog table: the page it opens on,
// what OK and Cancel hand back, a page that refuses, and its keys.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DPagedConfiguration.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_Variables.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/ProjectConfigurationDialogs.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/VariableConfigGridControl.h"
#include "qzstudio/docview/qt/DialogTable.h"

namespace {

// Each test starts with one variable, Pump, in the request. Message boxes and beeps go to handlers
// that record them, so nothing waits for a user.
class ConfigurationSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUiLanguage(kUiLanguageEnglish);
    GetWorkspaceState().SetTargetName("Kestrel");
    RegisterProjectConfigurationDialogs();
    previousHandler = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          boxes.push_back(text);
          // Read at each box, so a test can change the reply between two questions.
          return answer;
        });
    previousBeep = platform::SetBeepHandler([this](platform::BeepKind) { ++beeps; });
    AliasVariable v;
    v.tagName = "Pump";
    request.variables.AddItem(&v, 1);
    request.target = "Kestrel";
  }
  // The handlers capture this fixture, so the previous ones must be back before it is destroyed.
  // The dialogs, target name and language are reset too, as they are global and would reach the
  // next test.
  void TearDown() override {
    platform::SetMessageHandler(previousHandler);
    platform::SetBeepHandler(previousBeep);
    GetDialogTable().Unregister(kDialogProjectConfiguration);
    GetDialogTable().Unregister(kDialogVariableProperties);
    GetWorkspaceState().SetTargetName("");
    SetUiLanguage(kUiLanguageNone);
  }
  // Opens the sheet through the dialog table, as the program does, and plays the script on it. The
  // cast is unchecked: the modal dialog must be the sheet itself.
  int Run(const std::function<void(DPagedConfiguration&)>& script) {
    ScopedModalScript modal([&](QDialog& dialog) { script(static_cast<DPagedConfiguration&>(dialog)); });
    return GetDialogTable().Run(kDialogProjectConfiguration, nullptr, request);
  }
  static void Click(DialogControls& dialog, int id) {
    QTest::mouseClick(static_cast<QPushButton*>(dialog.GetControl(id)), Qt::LeftButton);
  }

  ProjectConfigurationRequest request;
  std::vector<std::string> boxes;
  int answer = platform::kAnswerOk;
  int beeps = 0;
  platform::MessageHandler previousHandler;
  platform::BeepHandler previousBeep;
};

// Both passes share one request, and Cancel goes first: its added variable is dropped and the
// count stays 1, so the OK pass again starts from 1 and ends with 2.
TEST_F(ConfigurationSheetTest, OkHandsBackTheEditsAndCancelNothing) {
  for (const bool ok : {false, true}) {
    request.pageCode = kPageVariables;
    const int result = Run([&](DPagedConfiguration& sheet) {
      EXPECT_EQ(sheet.windowTitle(), "Tarvex ARM(R) Configuration");
      EXPECT_EQ(sheet.GetPage(sheet.GetActivePageIndex())->GetTag(), kPageVariables);
      EXPECT_EQ(sheet.GetVariablesList().GetCount(), 1);
      Click(sheet.GetVariablesPage(), kIdVarAdd);
      Click(sheet, ok ? kIdSheetOk : kIdCancel);
    });
    EXPECT_EQ(result, ok ? kIdSheetOk : kIdCancel);
    ASSERT_EQ(request.variables.GetCount(), ok ? 2 : 1) << ok;
  }
  // Index 0 is still Pump; the added variable follows it, and its ordinal 2 shows that ordinals
  // count from 1.
  EXPECT_STREQ(request.variables.Get(1)->tagName.GetSafeString(), "Variable_0");
  EXPECT_EQ(request.variables.Get(1)->ordinal, 2);
}

// The sheet is built directly here, without the request, so its list does not hold Pump and the
// hook supplies the only variable.
TEST_F(ConfigurationSheetTest, ResetHandsTheWorkingListToTheDefaultsHook) {
  DPagedConfiguration sheet(nullptr, 0, kPageVariables);
  int calls = 0;
  sheet.SetDefaultVariablesHook([&](AliasVariableList& list) {
    ++calls;
    EXPECT_EQ(&list, &sheet.GetVariablesList());
    AliasVariable v;
    v.tagName = "Motor";
    v.ordinal = 1;
    list.AddItem(&v, 1);
  });
  sheet.show();
  sheet.EnsureInitialised();
  // Cancel is answered first, then OK: two questions are asked, but the hook runs once.
  for (const int reply : {platform::kAnswerCancel, platform::kAnswerOk}) {
    answer = reply;
    sheet.ResetVariables();
  }
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].rfind("Are you sure to delete all the variables", 0), 0u);
  EXPECT_EQ(calls, 1) << "Cancel asks only";
  // Row 0 is the heading, so one variable makes two rows and Motor stands in row 1.
  EXPECT_EQ(sheet.GetVariablesPage().Grid().GetRowCount(), 2);
  EXPECT_EQ(sheet.GetVariablesPage().Grid().GetItemText(1, kVarColName), "Motor");
}

// A page whose validation returns 0, which refuses OK.
class RefusingPage : public kQC_PropertyPage {
 public:
  RefusingPage() : kQC_PropertyPage(0) {}
  int ValidatePageData() override { return 0; }
};

TEST_F(ConfigurationSheetTest, APageThatRefusesKeepsTheSheetOpen) {
  DPagedConfiguration sheet(nullptr, 0, 0);
  sheet.AddPageWithTitle(new RefusingPage, "Refusing", 1);
  sheet.show();
  sheet.EnsureInitialised();
  // The default answer is OK, so the sheet stays open because of the page and not because a
  // question was cancelled.
  Click(sheet, kIdSheetOk);
  EXPECT_TRUE(sheet.isVisible());
}

// Follows the modifier bits through presses and releases: Ctrl is 1 and Alt is 2, so both held
// give 3. Each modifier is first tried alone with L, to show that neither is enough.
TEST_F(ConfigurationSheetTest, CtrlAltLSwitchesLearningOn) {
  DPagedConfiguration sheet(nullptr, 0, kPageVariables);
  int learning = 0;
  sheet.SetLearningHooks([&] { ++learning; }, {});
  sheet.show();
  sheet.EnsureInitialised();
  // Keys go to the widget that has the focus, as a user's would, so the sheet must also notice
  // keys pressed inside its controls. Without a focus widget they go to the sheet.
  QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &sheet;
  const auto press = [&](Qt::Key key) { QTest::keyPress(target, key); };
  const auto release = [&](Qt::Key key) { QTest::keyRelease(target, key); };
  press(Qt::Key_Control);
  press(Qt::Key_L);
  release(Qt::Key_L);
  release(Qt::Key_Control);
  press(Qt::Key_Alt);
  press(Qt::Key_L);
  EXPECT_EQ(learning, 0) << "Ctrl+L and Alt+L do nothing";
  // Alt is still held from the step before, so this press completes the pair.
  press(Qt::Key_Control);
  EXPECT_EQ(sheet.GetKeyState(), 3u);
  press(Qt::Key_L);
  EXPECT_EQ(learning, 1);
  EXPECT_EQ(beeps, 1);
  // The text is compared exactly, spelling included, and the single entry also proves that Ctrl+L
  // and Alt+L showed no box.
  EXPECT_EQ(boxes, std::vector<std::string>{"Learing mode is now ON"});
  release(Qt::Key_Alt);
  EXPECT_EQ(sheet.GetKeyState(), 1u) << "releasing Alt clears its bit";
  release(Qt::Key_Control);
  EXPECT_EQ(sheet.GetKeyState(), 0u);
}

}  // namespace
