/*
 * Holds the one registered workspace pointer and answers the build's questions through it: items
 * by type or number, sheet loading, and a walk over a loaded sheet. Each lookup takes the pointer
 * once and works on that copy; null gives an empty list, false or 0. The pointer is not owned, so
 * whoever registers a workspace must keep it alive until it is replaced.
 */
#include "qzstudio/variables/BuildWorkspace.h"

#include <atomic>

#include "qzstudio/core/CompilerMessages.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"

namespace {

std::atomic<BuildWorkspace*> g_workspace{nullptr};
constexpr uint16_t kSheetNotLoaded = 18;

}  // namespace

void SetBuildWorkspace(BuildWorkspace* workspace) { g_workspace = workspace; }

BuildWorkspace* GetBuildWorkspace() { return g_workspace; }

std::vector<BuildWorkspaceItem> WorkspaceItemsOfType(uint8_t type) {
  std::vector<BuildWorkspaceItem> items;
  BuildWorkspace* workspace = GetBuildWorkspace();
  if (workspace == nullptr) return items;
  for (BuildWorkspaceItem& item : workspace->Items()) {
    // Items() returns its list by value, so moving out of it leaves the workspace unchanged.
    if (item.type == type) items.push_back(std::move(item));
  }
  return items;
}

bool FindWorkspaceItemById(uint16_t id, BuildWorkspaceItem& out) {
  BuildWorkspace* workspace = GetBuildWorkspace();
  if (workspace == nullptr) return false;
  // The first item with the number wins; `out` stays untouched when none matches.
  for (const BuildWorkspaceItem& item : workspace->Items()) {
    if (item.id != id) continue;
    out = item;
    return true;
  }
  return false;
}

int LoadBuildSheet(SchemaEditor& sheet, const BuildWorkspaceItem& item) {
  BuildWorkspace* workspace = GetBuildWorkspace();
  std::string why = "there is no workspace";
  if (workspace != nullptr && workspace->LoadItemSheet(sheet, item, &why) == 1) return 1;
  const std::string told = SchemaEditor::RefusedFileText(item.fileName, why) + "\n";
  CompilerMessagePushError(told.c_str(), "SYS", kSheetNotLoaded);
  return 0;
}

void ForEachSheetComponent(const SchemaEditor& sheet, const std::function<void(const SchemaComponent&)>& visit) {
  Schema::Cursor cursor;
  uint16_t index = 0;
  for (SchemaItem* item = sheet.GetFirstItemEx(cursor, index, kMaskInUse, kAtCurrentTime); item != nullptr;
       item = sheet.GetNextItemEx(cursor, index, kMaskInUse, kAtCurrentTime)) {
    // The type test must come before the cast.
    if (item->object != nullptr && item->object->GetType() == kSchemaComponent) {
      visit(*static_cast<const SchemaComponent*>(item->object));
    }
  }
}
