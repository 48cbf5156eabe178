// The main frame's backups: Ctrl+Alt+B packs the open sample into its "bck" folder
// (and a restore into an empty folder gives its files back byte for byte), a
// missing project configuration file leaves no archive, nothing is packed without
// a workspace, and Ctrl+Alt+C runs the recovery dialog over the backup folder once
// one is registered: the real one lists the files of the newest archive.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <filesystem>

#include "commons/streams/RaiseError.h"
#include "commons/text/datetime.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/dialogs/qt/DProjectCrashRecover.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"
#include "qzstudio/workspace/BackupManager.h"

namespace {

namespace fs = std::filesystem;

// Tests act through the frame's commands or its backup object and judge the outcome by what then
// lies in the "bck" folder next to the workspace and by the error codes gathered in `raised`. The
// constructor swaps in a raise handler that records codes, so an expected failure is checked as a
// value and an unexpected one shows as a non-empty list. The recovery tests first decide what is
// registered for the dialog's id, then refresh the command states, and only then run the command.
class FrameBackupTest : public ::testing::Test, protected qztest::FrameFixture {
 protected:
  FrameBackupTest() {
    previousRaise_ = SetRaiseErrorHandler([this](const RaiseErrorReport& r) { raised.push_back(r.code); });
  }
  // The installed handler captures `this`, so the previous one has to be back in place before the
  // fixture is gone.
  ~FrameBackupTest() override { SetRaiseErrorHandler(previousRaise_); }

  // The archives of the folder's "bck" folder.
  static std::vector<std::string> Archives(const std::string& folder) {
    std::vector<std::string> found;
    // Without this check a folder that was never created would make directory_iterator throw; here
    // it counts as holding no archive.
    if (!fs::exists(folder + "bck")) return found;
    for (const auto& entry : fs::directory_iterator(folder + "bck")) found.push_back(entry.path().string());
    return found;
  }
  // Qt matches a window's shortcuts only while that window is active, hence the activation before
  // the key.
  void PressKeys(Qt::Key key) {
    frame_->activateWindow();
    QTest::keyClick(frame_, key, Qt::ControlModifier | Qt::AltModifier);
  }

  std::vector<int> raised;
  RaiseErrorHandler previousRaise_;
};

TEST_F(FrameBackupTest, CtrlAltBPacksTheWorkspaceThatARestoreGivesBack) {
  const std::string workspace = OpenSample("start_stop");
  ASSERT_FALSE(workspace.empty());
  const std::string folder = fs::path(workspace).parent_path().string() + "/";
  ASSERT_NE(frame_->FindAction(kCmdBackupArchive), nullptr);
  EXPECT_EQ(frame_->FindAction(kCmdBackupArchive)->shortcut(), QKeySequence("Ctrl+Alt+B"));
  EXPECT_TRUE(frame_->IsCommandEnabled(kCmdBackupArchive));
  // IsCommandEnabled asks the frame directly, while the QAction takes up the state later. A
  // disabled action ignores its shortcut, so the key press has to wait for this.
  ASSERT_TRUE(qztest::PumpUntil([this] { return frame_->FindAction(kCmdBackupArchive)->isEnabled(); }));
  PressKeys(Qt::Key_B);
  const std::vector<std::string> archives = Archives(folder);
  ASSERT_EQ(archives.size(), 1u);
  EXPECT_EQ(fs::path(archives[0]).filename().string().rfind("Backup_", 0), 0u);

  BackupManager backup;
  BackupManager::Header header;
  // Reading the directory fills the list that GetCount and Get walk below; the order of the
  // entries is part of what is compared.
  ASSERT_EQ(backup.ReadArchiveDirectory(header, archives[0]), 1);
  std::vector<std::string> listed;
  for (int i = 0; i < backup.GetCount(); ++i) listed.push_back(backup.Get(i)->relativePath);
  EXPECT_EQ(listed, (std::vector<std::string>{"./start_stop.qzw", "./start_stop.pcf", "./start_stop.dfb"}));

  qztest::TempFolder empty;
  std::string packed;
  uint32_t flags = 1;
  ASSERT_EQ(backup.RestoreArchive(archives[0], empty.path(), GetCurrentDateTime(), packed, flags), 1);
  // `packed` receives the path the workspace had when it was archived, not the place it is
  // restored to, so it still names the sample's folder although the files go into `empty`.
  EXPECT_EQ(packed, workspace);
  for (const char* name : {"start_stop.qzw", "start_stop.pcf", "start_stop.dfb"})
    EXPECT_EQ(qztest::ReadWholeFile(empty.path() + name), qztest::ReadWholeFile(folder + name)) << name;
  EXPECT_TRUE(raised.empty());
}

TEST_F(FrameBackupTest, AMissingProjectFileLeavesNoArchive) {
  const std::string workspace = OpenSample("start_stop");
  const std::string folder = fs::path(workspace).parent_path().string() + "/";
  // Removed only after the workspace is open, so the backup gets as far as looking for the file.
  fs::remove(folder + "start_stop.pcf");
  EXPECT_EQ(frame_->Backup().CreateBackupArchive(), 0);
  EXPECT_TRUE(Archives(folder).empty());
  // Exactly one report, with code -5: a list that also held a follow-up error would fail here.
  EXPECT_EQ(raised, std::vector<int>{-5});
}

TEST_F(FrameBackupTest, NothingIsPackedWithoutAWorkspace) {
  EXPECT_FALSE(frame_->IsCommandEnabled(kCmdBackupArchive));
  // Called directly, past the disabled command, to show that the backup itself refuses too. It
  // returns 0 as for a missing file, but raises nothing.
  EXPECT_EQ(frame_->Backup().CreateBackupArchive(), 0);
  EXPECT_TRUE(Archives(folder_.path()).empty());
  EXPECT_TRUE(raised.empty());
}

TEST_F(FrameBackupTest, CtrlAltCRunsTheRecoveryDialogOnceItIsRegistered) {
  const std::string workspace = OpenSample("start_stop");
  EXPECT_EQ(frame_->FindAction(kCmdCrashRecover)->shortcut(), QKeySequence("Ctrl+Alt+C"));
  {
    // Within this block the id has no runner, whatever was registered before, so the command is
    // both disabled and answers 0 when executed anyway.
    ScopedDialog none(kDialogCrashRecover);
    EXPECT_FALSE(frame_->IsCommandEnabled(kCmdCrashRecover));
    EXPECT_EQ(frame_->ExecuteCommand(kCmdCrashRecover), 0);
  }
  std::vector<std::string> folders;
  ScopedDialog recover(kDialogCrashRecover,
                       DialogTable::Runner<CrashRecoverRequest>([&folders](QWidget*, CrashRecoverRequest& request) {
                         folders.push_back(request.backupFolder);
                         // Ends the request as a cancelled dialog would; the test only needs the
                         // folder it was given.
                         return int{QDialog::Rejected};
                       }));
  // Brings the action up to date with the new registration at once; the shortcut pressed below
  // would be ignored on a disabled action.
  frame_->UpdateCommandStates();
  EXPECT_TRUE(frame_->IsCommandEnabled(kCmdCrashRecover));
  PressKeys(Qt::Key_C);
  EXPECT_EQ(folders, std::vector<std::string>{fs::path(workspace).parent_path().string() + "/bck/"});
}

TEST_F(FrameBackupTest, CtrlAltCListsTheFilesOfTheNewestArchive) {
  OpenSample("start_stop");
  // The archive has to exist before the dialog opens, since its list is filled from the backup
  // folder.
  ASSERT_EQ(frame_->Backup().CreateBackupArchive(), 1);
  RegisterConfigurationDialogs();
  frame_->UpdateCommandStates();
  std::vector<std::string> listed;
  // ExecuteCommand returns only when the modal dialog has closed, so the rows are read in here,
  // while the dialog is alive, and accept() then lets the command go on.
  ScopedModalScript script([&listed](QDialog& dialog) {
    auto* recover = dynamic_cast<DProjectCrashRecover*>(&dialog);
    ASSERT_NE(recover, nullptr);
    auto* list = dynamic_cast<kQC_ListCtrl*>(recover->GetControl(DProjectCrashRecover::kIdArchiveFiles));
    ASSERT_NE(list, nullptr);
    for (int row = 0; row < list->GetRowCount(); ++row) listed.push_back(list->GetCellText(row, 0));
    dialog.accept();
  });
  EXPECT_EQ(frame_->ExecuteCommand(kCmdCrashRecover), 1);
  EXPECT_EQ(listed, (std::vector<std::string>{"./start_stop.qzw", "./start_stop.pcf", "./start_stop.dfb"}));
  EXPECT_TRUE(raised.empty());
}

}  // namespace
