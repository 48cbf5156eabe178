// The frame's workspace commands: new, open, save, save as and close from the File
// menu, and what the WorkSpace pane asks for on its nodes (folders, new, existing and
// imported sheets, renames, removals, moves, the user library), with Save All and the
// save before a build.
#pragma once

#include <cstdint>
#include <string>

#include "qzstudio/mainframe/CommandRegistry.h"
#include "qzstudio/mainframe/FrameServices.h"

class WorkspaceTool {
 public:
  WorkspaceTool(FrameServices& frame, CommandRegistry& commands);

  // The File menu: a new workspace named in its dialog (only in memory until saved;
  // cancelled, or named in the data folder: no workspace, no path, the "*empty*"
  // title); open a workspace file or a sheet file as a one-sheet workspace (chooser;
  // one of the data folder opens from the user's copy, UserCopies; a failure is told
  // and keeps the error title and the last project folder); save the open documents,
  // the workspace and config.xml (0 without a workspace path: nothing written); save
  // as (not into the data folder nor a folder that does not exist; the documents
  // stay in their files, which the file written names from its own folder); close
  // (asking, no cancel; the path cleared; the menu's command disconnects from the
  // controller first). Each 1, or 0 where it failed. A file
  // opened, or a workspace written, becomes the first of the recent workspaces.
  int NewWorkspace();
  int OpenWorkspaceCommand();
  // Open Workspace once its file is chosen (also from the recent workspaces).
  int OpenChosenWorkspace(const std::string& chosen);
  int SaveWorkspaceCommand();
  int SaveWorkspaceAs();
  int CloseWorkspaceCommand();
  // A sheet file (.fbd, .dfb, a .pjn converted to .fbd after asking) as a new
  // one-sheet workspace whose sheet is open; 1, or 0 (the reason in `why`).
  int OpenSheetAsWorkspace(const std::string& path, std::string* why = nullptr);
  // The folder of the path becomes the configuration's last project folder; 1.
  int SetLastProjectFolder(const std::string& path);
  // Every open sheet and script of the workspace written to its file, the modified
  // flags kept; 1, or 0 when one could not be written.
  int WriteAllOpenDocuments();
  // The pane's commands on a node.
  int AddFolderCommand(TreeNode parent);
  int NewSheetCommand(TreeNode parent);
  int AddExistingSheetCommand(TreeNode parent);
  int ImportSheetCommand(TreeNode parent);
  int RenameItemCommand(TreeNode node);
  int DeleteItemCommand(TreeNode node);
  int RemoveProjectCommand(TreeNode node, const char* question);
  int AddLibraryCommand();
  // True when a sheet or script item has the path (any letter case).
  static bool IsFileInWorkspace(const std::string& path);
  // Before a build: a modified workspace or document is saved after a Yes (No: 0,
  // the build does not start); with nothing modified everything is saved all the same; 1.
  int SaveBeforeBuild();

 private:
  void AddMessages(CommandRegistry& commands);
  std::string DefaultProjectFolder() const;
  // True, after telling the user, when the path lies in the data folder, which no
  // workspace is made or saved in.
  static bool InDataFolder(const std::string& path);
  // True, after telling the user, when the folder the path names does not exist.
  static bool MissingFolder(const std::string& path);
  void ClearWatchWindow();
  int RefuseName(const std::string& name);
  // True, with the user told why, when no sheet may take the name.
  static bool RefusedSheetName(const std::string& name);
  int RemoveBranchCommand(TreeNode node);

  FrameServices& frame_;
};
