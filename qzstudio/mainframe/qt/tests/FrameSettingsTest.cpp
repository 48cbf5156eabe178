// The main frame's settings and small commands: the project configuration sheet
// from its command and from the WorkSpace pane's variables item (OK brings the
// variables back and makes the chosen board the project's target, Cancel nothing),
// when the settings commands are allowed, the port sheet's OK rewriting config.xml
// even unchanged while Cancel leaves it, the variable names the component dialogs
// offer, Help, About, the clock and timer sheet's rule and the two inert buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "commons/xml/IdeGlobals.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DPagedConfiguration.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_Target.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_Variables.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"
#include "qzstudio/serialize/ConfigurationArchive.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/workspacepane/WorkSpaceTreeCtrl.h"

namespace {

namespace fs = std::filesystem;

// Runs the frame's settings commands against the global configuration, workspace, controller
// status and dialog table, and checks what each leaves there or in config.xml. Modal sheets are
// worked by a ScopedModalScript, which must be in place before the command that shows the sheet,
// because the command's results are checked as soon as it returns. The state is shared by the
// whole process, so the destructor puts the controller status and process mask back and removes
// the dialogs registered for the test. Most tests are tables of cases, each of which sets up the
// state it depends on.
class FrameSettingsTest : public ::testing::Test, protected qztest::FrameFixture {
 protected:
  FrameSettingsTest() {
    EXPECT_EQ(created_, 0);
    RegisterConfigurationDialogs();
  }
  ~FrameSettingsTest() override {
    GetPLCStatus().runState = PLCStatus::kStopped;
    GetPLCStatus().connectState = 0;
    GetPLCStatus().online = 0;
    RunningProcessMask_Set(0);
    // The next test's frame finds the dialog table as this one found it.
    for (const int id : GetDialogTable().Ids()) {
      // Only ids missing from the snapshot are removed: with 1 and 2 before and 1, 2 and 3 now,
      // only 3 goes.
      if (std::find(dialogsBefore_.begin(), dialogsBefore_.end(), id) == dialogsBefore_.end())
        GetDialogTable().Unregister(id);
    }
  }
  // The names come in list order, and the tests use their number to see whether a variable was
  // added.
  static std::vector<std::string> VariableNames() {
    std::vector<std::string> names;
    for (int i = 0; i < GetProjectVariables().GetCount(); ++i)
      names.emplace_back(GetProjectVariables().Get(i)->tagName.GetSafeString());
    return names;
  }

  // Member initialisers run before the constructor's body, so this snapshot is taken before
  // RegisterConfigurationDialogs adds its ids.
  const std::vector<int> dialogsBefore_ = GetDialogTable().Ids();
};

TEST_F(FrameSettingsTest, ConfigurationSheetOkBringsBackTheVariablesAndTheBoard) {
  ASSERT_FALSE(OpenSample("counter").empty());
  const struct {
    bool fromTree;  // the WorkSpace pane's variables item, else command kCmdConfiguration
    int page;
    bool ok;
  } cases[] = {{false, kPageTarget, false},
               {false, kPageTarget, true},
               {true, kPageVariables, false},
               {true, kPageVariables, true}};
  for (const auto& c : cases) {
    // An OK round leaves Osprey as the target, the workspace modified and one more variable, so
    // every round resets the names and the flag and takes the variable list afresh.
    GetConfigurationArchive().TargetName() = "Kestrel";
    GetWorkspaceState().SetTargetName("Kestrel");
    GetWorkspaceManager().SetModified(0);
    const std::vector<std::string> before = VariableNames();
    int shownPage = 0;
    ScopedModalScript script([&](QDialog& dialog) {
      auto& sheet = dynamic_cast<DPagedConfiguration&>(dialog);
      // The page is identified by its tag, not by its position in the sheet.
      shownPage = sheet.GetPage(sheet.GetActivePageIndex())->GetTag();
      EXPECT_EQ(sheet.GetVariablesList().GetCount(), static_cast<int>(before.size()));
      auto* boards = static_cast<QListWidget*>(sheet.GetTargetPage().GetControl(kIdTargetList));
      // A failed ASSERT inside the lambda leaves only the lambda, not the test.
      ASSERT_EQ(boards->count(), 2);
      boards->setCurrentRow(1);  // Osprey
      // Board and variable are changed in the Cancel rounds too, which shows that edits stay in
      // the sheet until OK.
      QTest::mouseClick(static_cast<QPushButton*>(sheet.GetVariablesPage().GetControl(kIdVarAdd)), Qt::LeftButton);
      sheet.OnCommand(c.ok ? kIdSheetOk : kIdCancel);
    });
    if (c.fromTree) {
      frame_->Send(kCmdVariables, 0, 0);
    } else {
      ASSERT_EQ(frame_->ExecuteCommand(kCmdConfiguration), 1);
    }
    EXPECT_EQ(shownPage, c.page);
    // With n variables before, OK must give n + 1 and Cancel n.
    EXPECT_EQ(VariableNames().size(), before.size() + (c.ok ? 1 : 0)) << c.page << c.ok;
    EXPECT_STREQ(GetConfigurationArchive().TargetName().GetSafeString(), c.ok ? "Osprey" : "Kestrel");
    EXPECT_EQ(GetWorkspaceManager().IsModified() != 0, c.ok);
    if (c.ok) {
      EXPECT_STREQ(GetWorkspaceState().GetTargetName().GetSafeString(), "Osprey");
      EXPECT_STREQ(GetIDEConfiguration().ideOptions.active_target.GetSafeString(), "Osprey");
    }
  }
  // The last round ends with OK, so the workspace state would otherwise keep Osprey.
  GetWorkspaceState().SetTargetName("Kestrel");
}

TEST_F(FrameSettingsTest, SettingsCommandsWaitForTheControllerAndTheProcesses) {
  // The two commands are blocked by different things. The configuration is disabled by run state
  // 'R' but not by a running build; the port is disabled by live control or an auto test but not
  // by 'R'. The last row shows that a mask being nonzero is not enough to block the port:
  // 0x80000000 leaves it enabled.
  const struct {
    uint16_t command;
    uint32_t mask;
    char runState;
    bool enabled;
  } cases[] = {
      {kCmdConfiguration, 0, 'S', true},           {kCmdConfiguration, RUNNING_BUILD, 'S', true},
      {kCmdConfiguration, 0, 'R', false},          {kCmdPort, 0, 'R', true},
      {kCmdPort, RUNNING_LIVECONTROL, 'S', false}, {kCmdPort, RUNNING_AUTOTEST, 'S', false},
      {kCmdPort, 0x80000000u, 'S', true},
  };
  for (const auto& c : cases) {
    RunningProcessMask_Set(c.mask);
    GetPLCStatus().runState = c.runState;
    EXPECT_EQ(frame_->IsCommandEnabled(c.command), c.enabled) << c.command << " " << c.mask << " " << c.runState;
  }
}

TEST_F(FrameSettingsTest, PortOkRewritesTheSettingsEvenUnchangedAndCancelLeavesThem) {
  const std::string config = UserConfigPath();
  // A file time a full day back makes any rewrite show, even one that writes the same bytes or
  // falls within the file system's time resolution.
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (const int button : {kIdCancel, kIdOk}) {
    // The time is set back in each round, so a write in one round cannot count for the next.
    fs::last_write_time(config, past);
    const std::string before = qztest::ReadWholeFile(config);
    // The button is pressed with nothing edited, so a new file time after OK comes from the OK
    // itself.
    ScopedModalScript script([&](QDialog& dialog) { dynamic_cast<kQC_PropertySheet&>(dialog).OnCommand(button); });
    ASSERT_EQ(frame_->ExecuteCommand(kCmdPort), 1);
    const bool rewritten = fs::last_write_time(config) != past;
    EXPECT_EQ(rewritten, button == kIdOk);
    if (button == kIdCancel) {
      EXPECT_EQ(qztest::ReadWholeFile(config), before);
    }
  }
}

TEST_F(FrameSettingsTest, ResourceBrowsingListHoldsTheVariablesInListOrder) {
  // Pump before Alarm would expose a sorted list, and the shorter and empty rounds would expose
  // names left over from the round before.
  const std::vector<std::vector<std::string>> rounds = {{"Pump", "Alarm", "Valve_2"}, {"Level"}, {}};
  for (const auto& names : rounds) {
    GetProjectVariables().RemoveAllItems();
    for (const std::string& name : names) {
      AliasVariable v;
      v.tagName = name.c_str();
      GetProjectVariables().AddItem(&v, true);
    }
    ASSERT_EQ(frame_->RebuildResourceBrowsingList(), 1);
    std::vector<std::string> offered;
    const ResourceBrowsingList& list = frame_->GetResourceBrowsingList();
    for (int i = 0; i < list.GetCount(); ++i) offered.emplace_back(list.Get(i)->GetSafeString());
    EXPECT_EQ(offered, names);
  }
}

TEST_F(FrameSettingsTest, HelpOpensTheIndexPageOfTheHelpFolder) {
  // The slash at the end matters, since the expected page path is made by appending MAIN_INDEX.htm
  // directly.
  const std::string help = folder_.path() + "help/";
  GetIDEConfiguration().directories.help = help.c_str();
  std::vector<std::string> opened;
  bool answer = true;
  // The opener captures answer and opened by reference, so each case below can choose its reply
  // and count its calls without installing it again.
  const HelpTool::DocumentOpener previous = HelpTool::SetHelpOpener([&](const std::string& path) {
    opened.push_back(path);
    return answer;
  });
  EXPECT_EQ(frame_->FindAction(kCmdHelp)->shortcut(), QKeySequence(Qt::Key_F1));
  const std::string failed = "Failed to open help file " + help + "MAIN_INDEX.htm";
  // Without the page the opener is not called at all: 0 calls, one box, result 0. With the page it
  // is called once, and its reply decides between result 1 with no box and result 0 with the same
  // box.
  const struct {
    bool present;
    bool opens;
    int result;
    std::size_t opened;
    std::vector<std::string> boxes;
  } cases[] = {
      {false, true, 0, 0, {failed}},
      {true, true, 1, 1, {}},
      {true, false, 0, 1, {failed}},
  };
  for (const auto& c : cases) {
    // The folder is removed in every round, so a page written for one case cannot serve the next.
    fs::remove_all(help);
    if (c.present) {
      fs::create_directories(help);
      qztest::WriteWholeFile(help + "MAIN_INDEX.htm", "<html></html>");
    }
    answer = c.opens;
    opened.clear();
    shown_.clear();
    EXPECT_EQ(frame_->Help().OnHelpCommand(), c.result);
    EXPECT_EQ(opened.size(), c.opened);
    if (!opened.empty()) {
      EXPECT_EQ(opened[0], help + "MAIN_INDEX.htm");
    }
    EXPECT_EQ(shown_, c.boxes);
  }
  frame_->activateWindow();
  opened.clear();
  // The last case left the page in place and answer false, so F1 reaches the opener and is judged
  // by the call, not by its success.
  QTest::keyClick(frame_, Qt::Key_F1);
  EXPECT_EQ(opened.size(), 1u) << "F1";
  HelpTool::SetHelpOpener(previous);
}

TEST_F(FrameSettingsTest, AboutTheClockSheetsRuleAndTheInertButtons) {
  std::string caption;
  {
    // The runner receives the text passed to the About dialog and keeps it for the check, without
    // showing a window.
    ScopedDialog about(kDialogAbout, DialogTable::Runner<kQC_String>([&](QWidget*, kQC_String& text) {
                         caption = text.GetSafeString();
                         return 1;
                       }));
    EXPECT_EQ(frame_->ExecuteCommand(kCmdAbout), 1);
    EXPECT_EQ(caption, "About ...");
  }
  // The menu entry needs both values set: 1 and 0, or 0 and 1, leave it disabled, while the other
  // two commands are enabled in all four rows.
  const struct {
    int32_t connectState;
    int32_t online;
    bool menuEntry;  // kCmdRtcWeekTimer; kCmdRtcTest and kCmdRtcWeekTimerAlt stay enabled
  } cases[] = {{0, 0, false}, {1, 0, false}, {0, 1, false}, {1, 1, true}};
  for (const auto& c : cases) {
    GetPLCStatus().connectState = c.connectState;
    GetPLCStatus().online = c.online;
    EXPECT_EQ(frame_->IsCommandEnabled(kCmdRtcWeekTimer), c.menuEntry) << c.connectState << c.online;
    EXPECT_TRUE(frame_->IsCommandEnabled(kCmdRtcTest));
    EXPECT_TRUE(frame_->IsCommandEnabled(kCmdRtcWeekTimerAlt));
  }
  for (const uint16_t id : {kCmdWatchSectionsEdit, kCmdMonitoring}) {
    // The file is read before the command and compared after it, to show that the button runs,
    // returning 1, yet writes no setting, shows no box and does not stay checked.
    const std::string config = qztest::ReadWholeFile(UserConfigPath());
    EXPECT_TRUE(frame_->IsCommandEnabled(id)) << id;
    EXPECT_EQ(frame_->ExecuteCommand(id), 1) << id;
    EXPECT_TRUE(shown_.empty());
    ASSERT_NE(frame_->FindAction(id), nullptr);
    EXPECT_FALSE(frame_->FindAction(id)->isChecked());
    EXPECT_EQ(qztest::ReadWholeFile(UserConfigPath()), config);
  }
}

}  // namespace
