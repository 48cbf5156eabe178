#include "qzstudio/variables/BuildWorkspace.h"

#include <atomic>

namespace {

std::atomic<BuildWorkspace*> g_workspace{nullptr};

}  // namespace

void SetBuildWorkspace(BuildWorkspace* workspace) { g_workspace = workspace; }

BuildWorkspace* GetBuildWorkspace() { return g_workspace; }

std::vector<BuildWorkspaceItem> WorkspaceItemsOfType(uint8_t type) {
  std::vector<BuildWorkspaceItem> items;
  BuildWorkspace* workspace = GetBuildWorkspace();
  if (workspace == nullptr) return items;
  for (BuildWorkspaceItem& item : workspace->Items()) {
    if (item.type == type) items.push_back(std::move(item));
  }
  return items;
}

bool FindWorkspaceItemById(uint16_t id, BuildWorkspaceItem& out) {
  BuildWorkspace* workspace = GetBuildWorkspace();
  if (workspace == nullptr) return false;
  for (const BuildWorkspaceItem& item : workspace->Items()) {
    if (item.id != id) continue;
    out = item;
    return true;
  }
  return false;
}
