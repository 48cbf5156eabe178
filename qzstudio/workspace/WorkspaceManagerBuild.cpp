// The workspace as the build reads it: its sheets and scripts, and their sheets.
#include "commons/streams/RaiseError.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/docbase/QZ3BaseDoc.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

// Gives the build its inputs: a list of the workspace's sheets and scripts, then the schematic of
// one sheet at a time. A sheet that is open is copied from its document in memory, and one that is
// not is read from its file.
constexpr const char* kBuildSource = "workspace/workspacemanagerbuild";

// The sheet of the item's open document: a copy with its page setup.
int CopyDocumentSheet(SchemaEditor& sheet, SchemaEditor& open) {
  if (sheet.CopyFrom(&open) != 1) return 0;
  NodeManager& nodes = open.GetNodeManager();
  sheet.ApplyPageSetup(static_cast<int16_t>(open.GetSheetWidth()), static_cast<int16_t>(open.GetSheetHeight()),
                       nodes.GetLeftRail(), nodes.GetRightRail(), true);
  return 1;
}

}  // namespace

// Returns copies, so the caller can go through the list without holding lock_ while the workspace
// changes.
std::vector<BuildWorkspaceItem> WorkspaceManager::Items() const {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  std::vector<BuildWorkspaceItem> items;
  for (const std::unique_ptr<WorkspaceItem>& item : items_) {
    if (item->type != WSITEM_SHEET && item->type != WSITEM_SCRIPT) continue;
    items.push_back({item->type, item->filePath, item->displayName, item->documentId});
  }
  return items;
}

// Looks the item up again by id, because it may have been removed since Items() ran. The path
// comes from the live item, not from the caller's older copy.
int WorkspaceManager::LoadItemSheet(SchemaEditor& sheet, const BuildWorkspaceItem& wanted, std::string* why) {
  std::string path;
  QZ3BaseDoc* document = nullptr;
  {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    const WorkspaceItem* item = GetItemById(wanted.id);
    if (item == nullptr) {
      RaiseError(kInternal, 1, 1, kBuildSource, __LINE__, wanted.fileName.c_str());
      return 0;
    }
    path = item->filePath;
    if (item->IsOpened() != 0) document = item->document;
  }
  sheet.SetLibrary(GetSymbolLibrary());
  SchemaEditor* open = document != nullptr ? document->GetSheet() : nullptr;
  // An opened item whose document has no sheet falls through to the file.
  if (open != nullptr) return CopyDocumentSheet(sheet, *open);
  SheetFileSize size;
  return ReadSheetFile(sheet, path.c_str(), size, why);
}
