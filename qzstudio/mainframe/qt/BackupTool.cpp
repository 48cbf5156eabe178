/*
 * Packs the open workspace into an archive and opens the crash recovery dialog over the folder
 * that holds such archives. Both commands derive their paths from WorkspaceFolder, whose empty
 * result stands for no open workspace. Files are entered with paths relative to the workspace
 * file's folder, so the archive does not depend on where the workspace lies.
 */
#include "qzstudio/mainframe/qt/BackupTool.h"

#include "commons/streams/PathUtility.h"
#include "commons/streams/RaiseError.h"
#include "commons/text/datetime.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/mainframe/qt/DialogCommand.h"
#include "qzstudio/workspace/BackupManager.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "qzstudio/workspace/WorkspaceProjectFile.h"

namespace {

constexpr const char* kBackupSource = "mainframe/backup";
constexpr int kBackupFailed = -5;
constexpr const char* kBackupFolder = "bck";

// Internal error -5 at the line; 0.
int FailBackup(int line) {
  RaiseError(kBackupFailed, 0, 1, kBackupSource, line, nullptr);
  return 0;
}

// The open workspace's folder with a trailing separator; empty while none is open.
std::string WorkspaceFolder() {
  return GetWorkspaceManager().IsOpened() != 0 ? GetWorkspaceState().GetOpenFolder() : std::string();
}

std::string BackupFolder() {
  const std::string folder = WorkspaceFolder();
  // An empty folder stays empty. Appending to it would give "bck/", a path relative to the current
  // directory.
  return folder.empty() ? folder : folder + kBackupFolder + "/";
}

// Adds the file with its path relative to the base folder.
void AddRelative(BackupManager& backup, const kQC_String& base, const std::string& path) {
  kQC_String relative;
  PathUtility::MakeRelativePath(relative, base, kQC_String(path.c_str()));
  backup.AddFile(path, relative.GetSafeString());
}

}  // namespace

BackupTool::BackupTool(FrameServices& frame, CommandRegistry& commands) : frame_(frame) {
  commands.Add(
      kCmdBackupArchive, [] { CreateBackupArchive(); }, [] { return GetWorkspaceManager().IsOpened() != 0; });
  AddDialogCommand(commands, kCmdCrashRecover, kDialogCrashRecover, [this] { OpenCrashRecoverDialog(); });
  // No menu holds them: their accelerators live on the window.
  for (const uint16_t id : {kCmdCrashRecover, kCmdBackupArchive}) commands.AddWindowShortcut(id);
}

int BackupTool::CreateBackupArchive() {
  const std::string folder = WorkspaceFolder();
  if (folder.empty()) return 0;
  const kQC_String base(folder.c_str());
  // The subfolder is created only when it is missing. A failure ends the command before any file
  // is gathered.
  if (!PathUtility::PathExists(kQC_String((folder + kBackupFolder).c_str())) &&
      PathUtility::CreateSubFolder(base, kBackupFolder) == 0)
    return FailBackup(__LINE__);
  const std::string archive = BackupFolder() + BackupManager::MakeBackupArchiveName(GetCurrentDateTime());

  const std::string workspace = GetWorkspaceState().GetProjectFile().GetSafeString();
  // The base for relative paths comes from the workspace file itself, not from the open folder
  // used for the archive's location.
  const kQC_String workspaceFolder = PathUtility::GetDirectory(kQC_String(workspace.c_str()));
  BackupManager backup;
  AddRelative(backup, workspaceFolder, workspace);
  AddRelative(backup, workspaceFolder, WorkspaceProjectFilePath(workspace.c_str()));
  WorkspaceWalk walk(GetWorkspaceManager());
  for (auto item = walk.First(); item; item = walk.Next()) {
    // Only sheets are taken from the walk. The workspace file and its project configuration file
    // were added above, and items of other types are left out.
    if (item->type == WSITEM_SHEET) AddRelative(backup, workspaceFolder, item->filePath);
  }
  // The files are only listed until this call, which writes the archive.
  if (backup.WriteArchive(archive, workspace, 0) == 0) return FailBackup(__LINE__);
  return 1;
}

void BackupTool::OpenCrashRecoverDialog() {
  // With no workspace open the dialog still runs, with an empty folder in its request.
  CrashRecoverRequest request{BackupFolder()};
  GetDialogTable().Run(kDialogCrashRecover, frame_.DialogParent(), request);
}
