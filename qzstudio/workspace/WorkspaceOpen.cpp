#include "qzstudio/workspace/WorkspaceOpen.h"

#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

constexpr int kWorkspaceFileKind = 2;

}  // namespace

int OpenWorkspaceFile(const char* path) {
  if (WorkspaceManager::GetFileKind(path) != kWorkspaceFileKind) return 0;
  WorkspaceState& state = GetWorkspaceState();
  state.SetFromWorkspaceFile(kQC_String(path));
  WorkspaceManager& workspace = GetWorkspaceManager();
  if (workspace.LoadWorkspaceFile(path, state.GetProjectFolder().GetSafeString()) == 0) {
    state.ClearPaths();
    return 0;
  }
  return 1;
}
