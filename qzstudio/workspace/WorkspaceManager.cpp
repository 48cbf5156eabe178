/*
 * Keeps the item list and the tree that mirrors it in step while items are inserted, removed,
 * renamed and moved. The Add methods end in InsertItem, which checks the item, makes its node and
 * stores a copy; later calls find the item again through Find, by node, serial, document or path.
 * Node values tie the two sides together, so a change of a node must reach its item. Walks read
 * the list by index through cursor slots, which DeleteItem corrects. The lock is recursive because
 * methods that hold it call others that take it, as RemoveItem does with RemoveBranch.
 */
#include "qzstudio/workspace/WorkspaceManager.h"

#include <algorithm>

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/PathUtility.h"
#include "commons/streams/RaiseError.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "qzstudio/build/BuildFileNames.h"
#include "qzstudio/core/CompilerMessages.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/workspace/WorkspaceTree.h"

namespace {

constexpr const char* kSource = "workspace/workspacemanager";
constexpr const char* kSourceFilesName = "Source Files";
constexpr int kListError = 600;

struct TypeLook {
  uint8_t type;
  uint32_t treeData;  // the high byte
  // When set, the low 16 bits of the node's data carry the item's serial, by which MoveItem finds
  // the item once its node has changed. A type that may be moved needs it.
  bool serialInData;
  int32_t image;
};

// Tree data, serial and image by item type.
constexpr TypeLook kTypeLooks[] = {
    {WSITEM_WORKSPACE, 0x01000000, false, 0},    {WSITEM_PROJECT, 0x02000000, false, 1},
    {WSITEM_SOURCE_FOLDER, 0x04000000, true, 5}, {WSITEM_FOLDER, 0x05000000, true, 2},
    {WSITEM_SHEET, 0x06000000, true, 4},         {WSITEM_SCRIPT, 0x07000000, true, 7},
    {WSITEM_LIBRARY, 0x09000000, true, 10},      {WSITEM_LIBRARY_UNIT, 0x0A000000, true, 11},
    {WSITEM_COMPONENT, 0x08000000, true, 9},     {WSITEM_VARIABLES, 0x03000000, false, 8},
};

// A type without a row, such as 8, gives null and InsertItem then refuses the item, so a new item
// type needs a row in the table.
const TypeLook* LookOf(uint8_t type) {
  for (const TypeLook& look : kTypeLooks) {
    if (look.type == type) return &look;
  }
  return nullptr;
}

// State images of the pane.
constexpr int32_t kExpandedFolder = 1;
constexpr int32_t kCollapsedFolder = 2;
constexpr int32_t kClosedDocument = 3;
constexpr int32_t kOpenDocument = 4;
constexpr int32_t kModifiedDocument = 5;

}  // namespace

WorkspaceManager::WorkspaceManager() { archive_.Initialize(); }

WorkspaceManager::~WorkspaceManager() {
  // Setting an observer answers the one set before. If that was another object, it is put back, so
  // that destroying this manager does not cut it off.
  if (DocumentItemObserver* observer = SetDocumentItemObserver(nullptr); observer != this) {
    SetDocumentItemObserver(observer);
  }
  SetOpened(0);
  // The tree's window may be gone by now: only the items go.
  tree_ = nullptr;
  if (!shutDown_) Clear();
}

// Unlike the destructor, this also deletes the nodes, so it has to run while the tree still
// exists. The destructor then has no need to clear again.
void WorkspaceManager::Shutdown() {
  SetOpened(0);
  Clear();
  shutDown_ = true;
}

// A nonzero flag counts as a new opening even when the workspace is already open. Closing
// withdraws the build's workspace only if it is this one, so another manager's registration stays.
void WorkspaceManager::SetOpened(int32_t flag) {
  open_ = flag;
  if (flag != 0) {
    ++openings_;
    SetBuildWorkspace(this);
  } else if (GetBuildWorkspace() == this) {
    SetBuildWorkspace(nullptr);
  }
}

int WorkspaceManager::Clear() {
  {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    items_.clear();
    // The slots stay in use: a walk that is running finds the list empty at its next step and can
    // still end normally.
    cursors_.fill(0);
  }
  folder_.clear();
  archive_.Release();
  if (TreeStore* store = Store()) {
    for (const TreeNode root : store->GetChildren(kNoNode)) store->Delete(root);
  }
  return 1;
}

void WorkspaceManager::Close() {
  // The build loses its pointer to the workspace before the items go. The modified flag is reset
  // here because Clear leaves it as it is.
  SetOpened(0);
  Clear();
  modified_ = 0;
}

int WorkspaceManager::IsEmpty() const {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  return items_.empty() ? 1 : 0;
}

std::string WorkspaceManager::GetFolderWithBackslash() const {
  return PathUtility::WithTrailingBackslash(kQC_String(folder_.c_str())).GetSafeString();
}

// ---------------------------------------------------------------- insertion

int WorkspaceManager::DepthOf(TreeNode node) const {
  const TreeStore* store = Store();
  int depth = 0;
  for (; store != nullptr && node != kNoNode; node = store->GetParent(node)) ++depth;
  return depth;
}

// Follows folder-like children only and keeps the longest chain: a folder holding a folder that
// holds a sheet gives 1, since the sheet adds no level.
int WorkspaceManager::FolderLevelsBelow(TreeNode node) const {
  const TreeStore* store = Store();
  int levels = 0;
  for (const TreeNode child : store != nullptr ? store->GetChildren(node) : std::vector<TreeNode>()) {
    const WorkspaceItem* item = Find([child](const WorkspaceItem& i) { return i.treeNode == child; }, nullptr);
    if (item != nullptr && IsFolderLikeType(item->type)) levels = std::max(levels, 1 + FolderLevelsBelow(child));
  }
  return levels;
}

// The one rule for insertion, rename and move. `except` is the item already in the list that is
// being renamed or moved: it must not clash with its own name, and the folders below it count
// towards the depth.
bool WorkspaceManager::IsAcceptable(const WorkspaceItem& item, TreeNode parent, const WorkspaceItem* except) const {
  const std::string& name = item.displayName;
  if (name.size() >= kMaxNameLength || name.find('\\') != std::string::npos) return false;
  // With a relative path of 200 characters, a name of 46 gives 9 + 200 + 46 = 255 and passes; 47
  // is refused.
  if (WorkspaceItem::kRecordOverhead + item.relativePath.size() + name.size() > WorkspaceItem::kMaxRecord) return false;
  // A folder's children take one more level of the archive's path stack on loading.
  const int levelsBelow = except != nullptr ? FolderLevelsBelow(except->treeNode) : 0;
  // A folder put into a Source Files folder at depth 3 takes level 4; if it brings two levels of
  // folders along, 6 has to fit within kMaxReadDepth.
  if (IsFolderLikeType(item.type) && DepthOf(parent) + 1 + levelsBelow > kMaxReadDepth) return false;
  std::lock_guard<std::recursive_mutex> hold(lock_);
  return std::none_of(items_.begin(), items_.end(), [&](const std::unique_ptr<WorkspaceItem>& sibling) {
    // The names are compared exactly, so "Main" and "main" can stand side by side. The same name
    // under another parent is no clash.
    return sibling.get() != except && sibling->parentNode == parent && sibling->treeNode != kNoNode &&
           sibling->displayName == name;
  });
}

// The type and the rules are checked before anything is made, so a refused item leaves the tree,
// the list and the modified flag untouched.
TreeNode WorkspaceManager::InsertItem(const WorkspaceItem& item, TreeNode parent) {
  const TypeLook* look = LookOf(item.type);
  if (look == nullptr || !IsAcceptable(item, parent, nullptr)) return kNoNode;
  std::lock_guard<std::recursive_mutex> hold(lock_);
  auto copy = std::make_unique<WorkspaceItem>(item);
  if (TreeStore* store = Store()) {
    const TreeNode node = store->Insert(parent, kInsertLast, item.displayName);
    if (node == kNoNode) return kNoNode;
    store->SetImages(node, look->image, look->image);
    // A sheet with serial 5 gets 0x06000005; a project gets 0x02000000 whatever its serial.
    store->SetData(node, static_cast<int32_t>(look->treeData | (look->serialInData ? item.serial : 0)));
    tree_->SetItemStateImage(node, IsDocumentType(item.type) ? kClosedDocument : kCollapsedFolder);
    copy->treeNode = node;
  }
  copy->parentNode = parent;
  // Read before the move below, which leaves `copy` null.
  const TreeNode node = copy->treeNode;
  try {
    items_.push_back(std::move(copy));
  } catch (const std::bad_alloc&) {
    RaiseError(kListError, 0, 0, kSource, __LINE__, nullptr);
    return kNoNode;
  }
  modified_ = 1;
  return node;
}

void WorkspaceManager::ExpandParentBranch(TreeNode parent) {
  if (tree_ != nullptr) SetBranchExpandState(*tree_, parent, 1);
}

// One item is reused for each insertion with only type and name changed, so the default items all
// keep serial 0. InsertItem sets the modified flag, so a caller that wants the new tree to count
// as unmodified has to clear it.
int WorkspaceManager::CreateDefaultTree(int withProject, const char* projectName, int expand) {
  Clear();
  WorkspaceItem item;
  item.type = WSITEM_WORKSPACE;
  item.displayName = "Workspace";
  const TreeNode workspace = InsertItem(item, kNoNode);
  item.type = WSITEM_VARIABLES;
  item.displayName = "Variables";
  InsertItem(item, workspace);
  if (withProject != 0) {
    item.type = WSITEM_PROJECT;
    item.displayName = projectName != nullptr ? projectName : "Project";
    const TreeNode project = InsertItem(item, workspace);
    item.type = WSITEM_SOURCE_FOLDER;
    item.displayName = kSourceFilesName;
    InsertItem(item, project);
  }
  if (expand != 0 && tree_ != nullptr) SetBranchExpandState(*tree_, kRootBranch, 1);
  return 1;
}

int WorkspaceManager::AddNamedItem(uint8_t type, TreeNode parent, const char* name, bool withSerial, TreeNode* node) {
  WorkspaceItem item;
  item.type = type;
  item.displayName = name != nullptr ? name : "";
  // The serial is taken before the insertion is judged, so a refused item uses one up and serials
  // may have gaps.
  if (withSerial) item.serial = NextSerial();
  const TreeNode made = InsertItem(item, parent);
  // The caller's node is written on a refusal too, as kNoNode.
  if (node != nullptr) *node = made;
  if (made == kNoNode) return 0;
  ExpandParentBranch(parent);
  return 1;
}

int WorkspaceManager::AddProject(const char* name, TreeNode* project, TreeNode* sourceFolder) {
  // The first root is taken to be the workspace, so the default tree has to be there before a
  // project is added.
  const TreeNode workspace = Store() != nullptr ? Store()->GetFirstRoot() : kNoNode;
  TreeNode made = kNoNode;
  if (AddNamedItem(WSITEM_PROJECT, workspace, name, true, &made) == 0) return 0;
  if (project != nullptr) *project = made;
  if (AddNamedItem(WSITEM_SOURCE_FOLDER, made, kSourceFilesName, true, sourceFolder) == 0) return 0;
  if (tree_ != nullptr) tree_->ExpandBranch(kRootBranch, 1);
  return 1;
}

int WorkspaceManager::AddFolder(TreeNode parent, const char* name, TreeNode* node) {
  return AddNamedItem(WSITEM_FOLDER, parent, name, true, node);
}

int WorkspaceManager::AddLibraryItem(TreeNode parent, const char* name, TreeNode* node) {
  return AddNamedItem(WSITEM_LIBRARY, parent, name, true, node);
}

int WorkspaceManager::AddLibraryUnitItem(TreeNode parent, const char* name, const char* /*ignored*/, TreeNode* node) {
  return AddNamedItem(WSITEM_LIBRARY_UNIT, parent, name, true, node);
}

// The library and its units are both folder-like, so the parent has to leave two free levels of
// read depth. The unit names differ from one another, as siblings must.
int WorkspaceManager::AddLibrary(TreeNode parent, const char* name) {
  TreeNode library = kNoNode;
  if (AddLibraryItem(parent, name, &library) == 0) return 0;
  for (const char* unit : {"Library Unit 1 (FLU)", "Library Unit 2 (FLU)", "Library Unit 3 (FLU)"}) {
    if (AddLibraryUnitItem(library, unit, nullptr, nullptr) == 0) return 0;
  }
  return 1;
}

int WorkspaceManager::AddDocumentItem(uint8_t type, TreeNode* node, TreeNode parent, const char* displayName,
                                      const char* filePath, const char* folder, QZ3BaseDoc* document,
                                      uint16_t documentId, int32_t templateId) {
  WorkspaceItem item;
  item.type = type;
  item.displayName = displayName != nullptr ? displayName : "";
  // Sets the full path and the path relative to `folder` together, so the folder should be that of
  // the workspace file.
  item.SetFile(filePath != nullptr ? filePath : "", folder != nullptr ? folder : "");
  // Only the pointer is recorded: `opened` stays 0 until SetItemDocument ties the two, and the
  // image rule goes by `opened`.
  item.document = document;
  item.documentId = documentId;
  item.templateId = templateId;
  item.serial = NextSerial();
  const TreeNode made = InsertItem(item, parent);
  if (node != nullptr) *node = made;
  if (made == kNoNode) return 0;
  ExpandParentBranch(parent);
  return 1;
}

int WorkspaceManager::AddSheetItem(TreeNode* node, TreeNode parent, const char* displayName, const char* filePath,
                                   const char* folder, QZ3BaseDoc* document, uint16_t documentId, int32_t templateId) {
  return AddDocumentItem(WSITEM_SHEET, node, parent, displayName, filePath, folder, document, documentId, templateId);
}

int WorkspaceManager::AddScriptItem(TreeNode* node, TreeNode parent, const char* displayName, const char* filePath,
                                    const char* folder, QZ3BaseDoc* document, uint16_t documentId, int32_t templateId) {
  return AddDocumentItem(WSITEM_SCRIPT, node, parent, displayName, filePath, folder, document, documentId, templateId);
}

int WorkspaceManager::AddComponentItem(TreeNode* node, TreeNode parent, const char* displayName, const char* filePath,
                                       const char* folder, QZ3BaseDoc* document, uint16_t documentId,
                                       int32_t templateId) {
  return AddDocumentItem(WSITEM_COMPONENT, node, parent, displayName, filePath, folder, document, documentId,
                         templateId);
}

// ---------------------------------------------------------------- lookups

WorkspaceItem* WorkspaceManager::Find(const std::function<bool(const WorkspaceItem&)>& match, int* index) const {
  // The lock covers the search only. The pointer stays good when the list grows, since the list
  // holds pointers to the items, but it dies with the item's removal.
  std::lock_guard<std::recursive_mutex> hold(lock_);
  // Without a match the index is 0 as well, so callers have to test the pointer and not the index.
  if (index != nullptr) *index = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (!match(*items_[i])) continue;
    if (index != nullptr) *index = static_cast<int>(i);
    return items_[i].get();
  }
  return nullptr;
}

WorkspaceItem* WorkspaceManager::GetItemByType(uint8_t type, int* index) {
  return Find([type](const WorkspaceItem& item) { return item.type == type; }, index);
}

WorkspaceItem* WorkspaceManager::GetItemByTreeItem(TreeNode node, int* index) {
  // Items inserted without a tree hold kNoNode and would otherwise match.
  if (node == kNoNode) return nullptr;
  return Find([node](const WorkspaceItem& item) { return item.treeNode == node; }, index);
}

WorkspaceItem* WorkspaceManager::GetItemByPath(const std::string& filePath, int* index) {
  return Find([&filePath](const WorkspaceItem& item) { return item.filePath == filePath; }, index);
}

WorkspaceItem* WorkspaceManager::GetItemByDocument(const QZ3BaseDoc* document, int* index) {
  // Items without an open document hold null, so a search for null would find the first of those.
  if (document == nullptr) return nullptr;
  return Find([document](const WorkspaceItem& item) { return item.document == document; }, index);
}

WorkspaceItem* WorkspaceManager::GetItemBySerial(uint16_t serial, int* index) {
  return Find([serial](const WorkspaceItem& item) { return item.serial == serial; }, index);
}

bool WorkspaceManager::DocumentItemStateChanged(uint16_t documentId, int32_t state) {
  WorkspaceItem* item = GetItemById(documentId);
  if (item == nullptr) return false;
  SetItemModified(item, state);
  return true;
}

WorkspaceItem* WorkspaceManager::GetItemById(uint16_t documentId) {
  if (documentId == 0) return nullptr;
  return Find([documentId](const WorkspaceItem& item) { return item.documentId == documentId; }, nullptr);
}

WorkspaceItem* WorkspaceManager::GetRootItem() {
  const TreeStore* store = Store();
  return store != nullptr ? GetItemByTreeItem(store->GetFirstRoot()) : nullptr;
}

int WorkspaceManager::CountOfType(uint8_t type) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  return static_cast<int>(std::count_if(items_.begin(), items_.end(),
                                        [type](const std::unique_ptr<WorkspaceItem>& i) { return i->type == type; }));
}

int WorkspaceManager::CollectPathsOfType(std::vector<std::string>& paths, uint8_t type) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  paths.clear();
  for (const auto& item : items_) {
    if (item->type == type) paths.push_back(item->filePath);
  }
  return static_cast<int>(paths.size());
}

// ---------------------------------------------------------------- walks

int WorkspaceManager::BeginIteration() {
  // Search and claim happen under one lock, so two threads cannot take the same slot.
  std::lock_guard<std::recursive_mutex> hold(lock_);
  const auto free = std::find(inUse_.begin(), inUse_.end(), false);
  if (free == inUse_.end()) {
    RaiseError(kInternal, 1, 1, kSource, __LINE__, nullptr);
    return kNoSlot;
  }
  *free = true;
  const auto slot = static_cast<std::size_t>(free - inUse_.begin());
  cursors_[slot] = 0;
  return static_cast<int>(slot);
}

// The caller holds the lock. A bad or free slot and a cursor past the end all answer nothing;
// otherwise a copy goes out, which outlives the item's removal.
std::optional<WorkspaceItem> WorkspaceManager::ItemAtCursor(int slot) {
  if (slot < 0 || slot >= kCursorCount || !inUse_[static_cast<std::size_t>(slot)]) return std::nullopt;
  const auto at = static_cast<std::size_t>(cursors_[static_cast<std::size_t>(slot)]);
  if (at >= items_.size()) return std::nullopt;
  return *items_[at];
}

std::optional<WorkspaceItem> WorkspaceManager::GetFirstItem(int slot) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (slot < 0 || slot >= kCursorCount) return std::nullopt;
  cursors_[static_cast<std::size_t>(slot)] = 0;
  return ItemAtCursor(slot);
}

std::optional<WorkspaceItem> WorkspaceManager::GetNextItem(int slot) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (slot < 0 || slot >= kCursorCount) return std::nullopt;
  // The cursor stands on the item read last, so it moves first: after GetFirstItem at 0 this reads
  // index 1.
  ++cursors_[static_cast<std::size_t>(slot)];
  return ItemAtCursor(slot);
}

void WorkspaceManager::EndIteration(int slot) {
  // WorkspaceWalk ends its slot even when the walk could not begin, and that is no error.
  if (slot == kNoSlot) return;
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (slot < 0 || slot >= kCursorCount || !inUse_[static_cast<std::size_t>(slot)]) {
    RaiseError(kInternal, 1, 1, kSource, __LINE__, nullptr);
    return;
  }
  inUse_[static_cast<std::size_t>(slot)] = false;
}

// Frees the slots of running walks too; such a walk finds no more items, and ending it raises the
// internal error unless its slot has been taken again.
void WorkspaceManager::ResetCursors() {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  cursors_.fill(0);
  inUse_.fill(false);
}

// ---------------------------------------------------------------- removal

void WorkspaceManager::DeleteItem(std::size_t index) {
  // The caller holds the lock and sees to the tree node. References to the item are dead after
  // this line.
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  // A walk past the removed item stays on the item it would have read next.
  for (std::size_t slot = 0; slot < cursors_.size(); ++slot) {
    // With the cursor at 3 and item 1 removed, the cursor becomes 2, and the next step reads index
    // 3, where the former item 4 now stands.
    if (inUse_[slot] && cursors_[slot] > static_cast<int32_t>(index)) --cursors_[slot];
  }
}

int WorkspaceManager::RemoveItem(TreeNode node) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  int index = 0;
  const WorkspaceItem* item = GetItemByTreeItem(node, &index);
  if (item == nullptr || item->type == WSITEM_WORKSPACE || item->type == WSITEM_VARIABLES) return 0;
  // Document items have no children, so their node and list entry go directly; other types take
  // their whole branch along.
  if (IsDocumentType(item->type)) {
    if (TreeStore* store = Store()) store->Delete(node);
    DeleteItem(static_cast<std::size_t>(index));
  } else if (RemoveBranch(node) == 0) {
    return 0;
  }
  modified_ = 1;
  return 1;
}

int WorkspaceManager::RemoveBranch(TreeNode node) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  // Looks at direct children: the workspace node is refused because Variables lies below it, and a
  // project below it is not affected.
  const bool holdsRoot = std::any_of(items_.begin(), items_.end(), [node](const std::unique_ptr<WorkspaceItem>& i) {
    return i->parentNode == node && (i->type == WSITEM_WORKSPACE || i->type == WSITEM_VARIABLES);
  });
  if (node == kNoNode || holdsRoot) return 0;
  for (std::size_t i = 0; i < items_.size();) {
    const WorkspaceItem& child = *items_[i];
    if (child.parentNode != node || child.treeNode == kNoNode) {
      ++i;
      continue;
    }
    if (!IsDocumentType(child.type)) {
      if (RemoveBranch(child.treeNode) == 0) return 0;
    } else {
      // A document child leaves only the list here; its node goes with the parent's node, deleted
      // at the end.
      DeleteItem(i);
    }
    // A nested call may have removed several items before and after this place, so the old index
    // means nothing and the search starts over.
    i = 0;
  }
  int index = 0;
  // The index is looked up only now, because removing the children has shifted the list.
  if (GetItemByTreeItem(node, &index) == nullptr) return 0;
  if (TreeStore* store = Store()) store->Delete(node);
  DeleteItem(static_cast<std::size_t>(index));
  return 1;
}

// ---------------------------------------------------------------- documents and state

int WorkspaceManager::DocumentClosed(QZ3BaseDoc* document) {
  WorkspaceItem* item = GetItemByDocument(document);
  if (item == nullptr) return 0;
  if (frame_ != nullptr) {
    // The question comes while the item still has its document; the tie is cut afterwards. The
    // image is refreshed last because it depends on `opened` and `itemModified`.
    frame_->AskSaveItemDocument(*item);
    frame_->ActivateAnotherDocument(document);
  }
  SetItemDocument(*item, nullptr);
  item->itemModified = 0;
  RefreshItemImage(*item);
  return 1;
}

void WorkspaceManager::SetItemDocument(WorkspaceItem& item, QZ3BaseDoc* document) {
  // Pointer and flag change under one lock, so a walk's copy does not catch this change half made.
  std::lock_guard<std::recursive_mutex> hold(lock_);
  item.document = document;
  item.SetOpened(document != nullptr ? 1 : 0);
}

int WorkspaceManager::RenameItem(WorkspaceItem* item, const char* newName) {
  // The item has to be the very one listed for its node, so a copy from a walk is refused.
  if (item == nullptr || GetItemByTreeItem(item->treeNode) != item) return 0;
  // The new name is tried on a copy, so a refusal leaves the item as it was. Only the display name
  // changes; the file paths stay.
  WorkspaceItem renamed = *item;
  renamed.displayName = newName != nullptr ? newName : "";
  if (!IsAcceptable(renamed, item->parentNode, item)) return 0;
  item->displayName = renamed.displayName;
  SetTreeText(*item);
  modified_ = 1;  // the file keys the item by its name
  return 1;
}

std::string WorkspaceManager::SheetNameRefusal(const std::string& name) {
  if (!IsBuildFileTitle(name)) return {};
  std::string kept;
  for (std::size_t i = 0; i < kBuildFileTitles.size(); ++i) {
    // Joins the titles as in "a, b and c": nothing before the first, " and " before the last, a
    // comma before the others.
    kept += i == 0 ? "" : i + 1 == kBuildFileTitles.size() ? " and " : ", ";
    kept += kBuildFileTitles[i];
  }
  return platform::Format(
      "A sheet cannot be named \"%s\": the build writes a file of its own, %s.asm, where the sheets' files are "
      "compiled. The names %s are kept for the build's files.\n",
      name, name, kept);
}

bool WorkspaceManager::ItemFileExists(const WorkspaceItem& item) {
  if (platform::IsRegularFile(item.filePath)) return true;
  const std::string report =
      platform::Format("Failed to load document %s, file not existing or not accessible", item.filePath);
  LogMessage(report.c_str(), kSource, __LINE__);
  CompilerMessagePushInfo(report.c_str());
  TellMissingDocument(item.filePath);
  return false;
}

std::string WorkspaceManager::MissingDocumentText(const std::string& path) {
  return platform::Format("Document %s is not accessible or no longer exists.\nNo documents will be opened", path);
}

void WorkspaceManager::TellMissingDocument(const std::string& path) {
  platform::ShowMessage("", MissingDocumentText(path), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
}

void WorkspaceManager::SetTreeText(const WorkspaceItem& item) {
  if (TreeStore* store = Store()) store->SetText(item.treeNode, item.displayName);
}

int WorkspaceManager::MoveItem(TreeNode dragged, TreeNode target) {
  WorkspaceItem* moving = GetItemByTreeItem(dragged);
  const WorkspaceItem* folder = GetItemByTreeItem(target);
  if (moving == nullptr || folder == nullptr || folder->type != WSITEM_FOLDER || tree_ == nullptr) return 0;
  // Only folders, sheets and scripts move, and never into their own branch.
  if (!IsMovableType(moving->type) || tree_->IsSelfOrDescendant(target, dragged)) return 0;
  // Passing the item as its own exception makes the check count the folders it brings along.
  if (!IsAcceptable(*moving, target, moving)) return 0;
  const int mode = moving->type == WSITEM_FOLDER ? 1 : 2;
  std::lock_guard<std::recursive_mutex> hold(lock_);
  const TreeNode moved = tree_->MoveItem(
      dragged, target, mode, [this](TreeNode node, TreeItemImageInfo& info) { return ChooseImages(node, info); });
  if (moved == kNoNode) return 0;
  // The moved branch has new nodes, so its items can no longer be found by node. The serial in the
  // node's data finds them: 0x06000005 & 0xFFFF is 5. Each then takes its new node and parent.
  WalkBranch(*Store(), moved, target, [this](TreeNode node, TreeNode parent, int32_t data) {
    if (WorkspaceItem* item = GetItemBySerial(static_cast<uint16_t>(data & 0xFFFF))) {
      item->treeNode = node;
      item->parentNode = parent;
    }
  });
  return 1;
}

// Workspace, project, Variables and script items have no case here: they answer 0 and leave `info`
// as it came.
int WorkspaceManager::ChooseImages(TreeNode node, TreeItemImageInfo& info) {
  const WorkspaceItem* item = GetItemByTreeItem(node);
  if (item == nullptr) return 0;
  const int32_t folderMark = info.expanded != 0 ? kExpandedFolder : kCollapsedFolder;
  int32_t open = 0;
  int32_t closed = 0;
  switch (item->type) {
    case WSITEM_SOURCE_FOLDER: open = 6, closed = 5, info.stateImage = folderMark; break;
    case WSITEM_FOLDER: open = 3, closed = 2, info.stateImage = folderMark; break;
    case WSITEM_LIBRARY: open = closed = 10, info.stateImage = folderMark; break;
    case WSITEM_LIBRARY_UNIT: open = closed = 11, info.stateImage = folderMark; break;
    case WSITEM_COMPONENT: open = closed = 9, info.stateImage = kOpenDocument; break;
    case WSITEM_SHEET:
      open = closed = 4;
      // A sheet that is not open shows 3 whatever its modified flag; an open one shows 4, or 5
      // once modified.
      info.stateImage = item->opened == 0         ? kClosedDocument
                        : item->itemModified == 0 ? kOpenDocument
                                                  : kModifiedDocument;
      break;
    default: return 0;
  }
  // The refresh walks show the expanded image whatever the state: it follows the state here.
  info.expandedImage = info.expanded != 0 ? open : closed;
  info.collapsedImage = closed;
  return 1;
}

void WorkspaceManager::RefreshItemImage(const WorkspaceItem& item) {
  if (tree_ == nullptr) return;
  tree_->RefreshItem(item.treeNode,
                     [this](TreeNode node, TreeItemImageInfo& info) { return ChooseImages(node, info); });
}

void WorkspaceManager::RefreshAllImages() {
  if (tree_ == nullptr) return;
  tree_->RefreshAllItems([this](TreeNode node, TreeItemImageInfo& info) { return ChooseImages(node, info); });
}

WorkspaceManager& GetWorkspaceManager() {
  // Built after the IDE's other shared objects, so it goes before them.
  GetWorkspaceState();
  static WorkspaceManager manager;
  // Being static, this registers the manager once, on the first call; later calls do not displace
  // an observer set since.
  static DocumentItemObserver* const previous = SetDocumentItemObserver(&manager);
  (void)previous;
  return manager;
}
