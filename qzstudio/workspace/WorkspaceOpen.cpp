#include "qzstudio/workspace/WorkspaceOpen.h"

#include "platform/SaveFile.h"
#include "qzstudio/core/GlobalObjects.h"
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

WorkspaceOpenResult OpenWorkspaceFile(const char* path) {
  if (WorkspaceManager::GetFileKind(path) != kWorkspaceFileKind) return kWorkspaceNotLoaded;
  WorkspaceState& state = GetWorkspaceState();
  state.SetFromWorkspaceFile(kQC_String(path));
  WorkspaceManager& workspace = GetWorkspaceManager();
  if (workspace.LoadWorkspaceFile(path, state.GetProjectFolder().GetSafeString()) == 0) {
    state.ClearPaths();
    return kWorkspaceNotLoaded;
  }
  RemoveStaleSavesOf(workspace, path);
  if (LoadWorkspaceProjectFile(path) == 1) return kWorkspaceOpened;
  workspace.SetOpened(0);
  return kWorkspaceProjectMissing;
}
