#include "qzstudio/workspace/WorkspaceOpen.h"

#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "qzstudio/workspace/WorkspaceProjectFile.h"

namespace {

constexpr int kWorkspaceFileKind = 2;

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
  if (LoadWorkspaceProjectFile(path) == 1) return kWorkspaceOpened;
  workspace.SetOpened(0);
  return kWorkspaceProjectMissing;
}
