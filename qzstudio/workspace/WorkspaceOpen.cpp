#include "qzstudio/workspace/WorkspaceOpen.h"

#include "platform/Format.h"
#include "platform/SaveFile.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "qzstudio/workspace/WorkspaceProjectFile.h"

namespace {

constexpr int kWorkspaceFileKind = 2;

// The temporary files that saves killed before their commit left beside the
// workspace file, its project configuration file and its documents.
void RemoveStaleSavesOf(WorkspaceManager& workspace, const char* path) {
  platform::RemoveStaleSaves(path);
  platform::RemoveStaleSaves(WorkspaceProjectFilePath(path));
  WorkspaceWalk walk(workspace);
  for (std::optional<WorkspaceItem> item = walk.First(); item; item = walk.Next()) {
    if (!item->filePath.empty()) platform::RemoveStaleSaves(item->filePath);
  }
}

}  // namespace

WorkspaceOpenResult OpenWorkspaceFile(const char* path, std::string* why) {
  const auto notLoaded = [why](const char* reason) {
    if (why != nullptr) *why = reason;
    return kWorkspaceNotLoaded;
  };
  if (WorkspaceManager::GetFileKind(path) != kWorkspaceFileKind) return notLoaded("not a workspace file");
  WorkspaceState& state = GetWorkspaceState();
  state.SetFromWorkspaceFile(kQC_String(path));
  WorkspaceManager& workspace = GetWorkspaceManager();
  const auto loadWorkspace = [&] { return workspace.LoadWorkspaceFile(path); };
  if (loadWorkspace() == 0) {
    state.ClearPaths();
    return notLoaded("the workspace file is damaged or cut short");
  }
  if (LoadWorkspaceProjectFile(path) != 1) {
    RemoveStaleSavesOf(workspace, path);
    workspace.SetOpened(0);
    return kWorkspaceProjectMissing;
  }
  if (!WorkspaceProjectFileMatches(path)) {
    // The newer pair when a save stopped between its renames left both its files.
    if (!CompleteWorkspaceSave(path)) {
      OutputWrite('W', platform::Format("Warning: %s was not saved together with %s: the project's variables, "
                                        "watches and settings may belong to another version of the workspace\n",
                                        WorkspaceProjectFilePath(path), path)
                           .c_str());
    } else if (loadWorkspace() == 0) {
      state.ClearPaths();
      return notLoaded("the workspace file is damaged or cut short");
    } else {
      OutputWrite('W', platform::Format("Warning: the last save of %s stopped between its two files: its workspace "
                                        "file was put in place, so both files are of that newer save\n",
                                        path)
                           .c_str());
    }
  }
  // Only now: a save stopped between its renames left the workspace file it needed.
  RemoveStaleSavesOf(workspace, path);
  return kWorkspaceOpened;
}
