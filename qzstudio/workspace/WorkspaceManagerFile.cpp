// The .qzw file: a 66-byte header (signature text, version 400) and the archive's
// node tree, one node per item named by its display name with the item's record as
// its data. Children are written grouped by type; the Variables node is not stored.
#include <algorithm>
#include <cstring>

#include "commons/records/RecordReader.h"
#include "commons/streams/PathUtility.h"
#include "commons/streams/RaiseError.h"
#include "platform/File.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

// Saves the workspace's items to a file and rebuilds them from it, with archive_ as the node tree
// in between. A save fills archive_ from items_, stages the file image beside the target and then
// commits it. A load starts from a default tree, reads the archive and inserts items from the top
// down; a failure puts the default tree back. Document ids are handed out afresh in reading order,
// so the order of writing decides them.
constexpr const char* kManagerFileSource = "workspace/workspacemanager";
// Node names are read into buffers of this size, record data into the larger one.
constexpr int kNameBuffer = 64;
// Larger than any record that ReadItem lets through, since it checks the size against kMaxRecord
// before it reads the data.
constexpr uint32_t kDataBuffer = 512;

// The order in which a parent's children are written.
constexpr uint8_t kChildOrder[] = {WSITEM_SOURCE_FOLDER, WSITEM_FOLDER,       WSITEM_SHEET,    WSITEM_SCRIPT,
                                   WSITEM_LIBRARY,       WSITEM_LIBRARY_UNIT, WSITEM_COMPONENT};

std::string FolderOf(const char* path) {
  kQC_String folder;
  PathUtility::GetFolder(folder, kQC_String(path));
  return PathUtility::NativePath(PathUtility::WithoutTrailingBackslash(folder).GetSafeString());
}

}  // namespace

// ---------------------------------------------------------------- writing

int WorkspaceManager::SaveWorkspaceFile(const char* path) {
  if (path == nullptr) {
    FailSave(__LINE__, "");
    return 0;
  }
  FileReplacement staged(path);
  std::vector<uint8_t> bytes;
  return StageWorkspaceFile(staged, bytes) && CommitWorkspaceFile(staged) ? 1 : 0;
}

// Leaves the target untouched: the new content stays in staged until CommitWorkspaceFile puts it
// in place. The bytes buffer belongs to the caller and receives the complete file image.
bool WorkspaceManager::StageWorkspaceFile(FileReplacement& staged, std::vector<uint8_t>& bytes) {
  uint8_t header[ArchivePlus::kHeaderSize] = {};
  // The header starts zeroed, so the rest of the signature field after the text stays zero.
  std::memcpy(header, kWorkspaceSignature, std::strlen(kWorkspaceSignature));
  // The version is stored low byte first: 400 is 0x0190, written as 0x90 and then 0x01.
  header[kSignatureSize] = static_cast<uint8_t>(kWorkspaceVersion & 0xFF);
  header[kSignatureSize + 1] = static_cast<uint8_t>(kWorkspaceVersion >> 8);
  // The steps depend on each other from left to right, and the first failure stops the rest.
  // Relative paths are worked out from the target's folder, and a short write counts as a failure.
  const bool written = staged.Ready() && WriteTree(FolderOf(staged.Target().c_str())) &&
                       archive_.FileImage(header, bytes) &&
                       staged.File().Write(bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
  return written || FailSave(__LINE__, staged.Target());
}

// The modified mark is cleared only after the commit succeeds, so a failed save leaves the
// workspace marked as it was.
bool WorkspaceManager::CommitWorkspaceFile(FileReplacement& staged, platform::SaveFile* before) {
  if (!staged.Commit(before)) return FailSave(__LINE__, staged.Target());
  modified_ = 0;
  return true;
}

// Takes the caller's line so that the error names the step that failed, and returns false so that
// callers can return its result directly.
bool WorkspaceManager::FailSave(int line, const std::string& path) {
  const std::string why = "The workspace could not be written to " + path;
  RaiseError(kInternal, 1, 1, kManagerFileSource, line, why.c_str());
  return false;
}

// Relies on items_ holding the workspace item ahead of its projects: a project met before it is
// passed over, as there is no archive node to put it under.
bool WorkspaceManager::WriteTree(const std::string& folder) {
  // The archive may still hold the tree of an earlier load or save, so it is emptied and started
  // again with a bare root.
  archive_.Release();
  if (archive_.Initialize() != ArchivePlus::kOk || !archive_.CreatePath("\\", true)) return false;
  std::lock_guard<std::recursive_mutex> hold(lock_);
  uint32_t workspace = 0;
  for (const auto& item : items_) {
    if (item->type == WSITEM_WORKSPACE) {
      workspace = WriteItem(archive_.GetRootNode(), *item, folder);
      if (workspace == 0) return false;
    } else if (item->type == WSITEM_PROJECT && workspace != 0) {
      const uint32_t project = WriteItem(workspace, *item, folder);
      if (project == 0 || !WriteChildren(project, item->treeNode, folder)) return false;
    }
  }
  return true;
}

bool WorkspaceManager::WriteChildren(uint32_t archiveParent, TreeNode parent, const std::string& folder) {
  // The visitor returns the archive node it has just written, and the walk hands that node to the
  // item's own children as their parent.
  return WalkInFileOrder(parent, archiveParent, [this, &folder](const WorkspaceItem& item, uint32_t archiveNode) {
    return WriteItem(archiveNode, item, folder);
  });
}

// Goes depth first, by kChildOrder and then by the order in items_. A parent holding script A,
// sheet B and folder F is visited as F, the contents of F, B, A. The value a visit returns is
// handed to that item's children, and a zero stops the whole walk with false. Types missing from
// kChildOrder are passed over with their contents.
bool WorkspaceManager::WalkInFileOrder(TreeNode parent, uint32_t handed, const FileOrderVisit& visit) const {
  if (parent == kNoNode) return true;
  std::lock_guard<std::recursive_mutex> hold(lock_);
  for (const uint8_t type : kChildOrder) {
    for (const auto& item : items_) {
      if (item->type != type || item->parentNode != parent) continue;
      const uint32_t passed = visit(*item, handed);
      if (passed == 0) return false;
      if (IsFolderLikeType(type) && !WalkInFileOrder(item->treeNode, passed, visit)) return false;
    }
  }
  return true;
}

// A load hands out the ids in the order it reads the items, which is the order the
// file stores them in.
std::map<uint16_t, uint16_t> WorkspaceManager::DocumentIdsInFile() const {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  std::map<uint16_t, uint16_t> ids;
  uint16_t next = 0;
  // Ids start at 1, as after a load. If the first document in file order has id 7 and the second
  // has id 3, the map is 7 to 1 and 3 to 2. The constant 1 returned only keeps the walk going.
  const auto number = [&ids, &next](const WorkspaceItem& item, uint32_t) {
    if (IsDocumentType(item.type)) ids[item.documentId] = ++next;
    return uint32_t{1};
  };
  for (const auto& item : items_) {
    if (item->type == WSITEM_PROJECT) WalkInFileOrder(item->treeNode, 1, number);
  }
  return ids;
}

// The record stores the item's file relative to the folder of the file written, so
// that a workspace saved into another folder still finds its documents.
uint32_t WorkspaceManager::WriteItem(uint32_t archiveParent, const WorkspaceItem& item, const std::string& folder) {
  // Works on a copy, so saving into another folder leaves the live item's relative path unchanged.
  WorkspaceItem stored = item;
  stored.relativePath = item.RelativePathFrom(folder);
  const std::vector<uint8_t> record = stored.Encode();
  // A record over the limit fails the save, because ReadItem would refuse it on the next load.
  if (record.size() > WorkspaceItem::kMaxRecord) return 0;
  const char* name = item.displayName.c_str();
  archive_.SetCurrentNode(archiveParent);
  if (archive_.AddChild(-1, name, record.data(), static_cast<uint32_t>(record.size()), ArchivePlus::kValueFlags, 0) !=
      ArchivePlus::kOk) {
    return 0;
  }
  // The lookup by name runs among the children of the current node, so the parent is selected
  // again before the new node is fetched.
  archive_.SetCurrentNode(archiveParent);
  return archive_.SelectChild(name, true) == 0 ? archive_.GetCurrentNode() : 0;
}

// ---------------------------------------------------------------- reading

int WorkspaceManager::LoadWorkspaceFile(const char* path) {
  // Both counters restart so that ids depend only on the order in the file, which
  // DocumentIdsInFile counts on.
  lastDocumentId_ = 0;
  lastSerial_ = 0;
  CreateDefaultTree(0, nullptr, 0);
  if (GetItemByType(WSITEM_WORKSPACE) == nullptr) return FailLoad(__LINE__, "no workspace item");
  // Set after CreateDefaultTree and before ReadTree, because ReadChild resolves the documents'
  // files against this folder.
  folder_ = FolderOf(path != nullptr ? path : "");
  uint8_t header[ArchivePlus::kHeaderSize] = {};
  if (path == nullptr || archive_.LoadFromFile(path, header) != ArchivePlus::kOk) {
    return FailLoad(__LINE__, std::string("unreadable or truncated file ") + (path != nullptr ? path : ""));
  }
  if (!ReadTree()) return FailLoad(__LINE__, loadFault_);
  if (tree_ != nullptr) tree_->ExpandBranch(kRootBranch, 1);
  RefreshAllImages();
  modified_ = 0;
  SetOpened(1);
  return 1;
}

// Drops whatever was inserted before the fault by building the default tree again. The folder is
// carried across that call, and the workspace ends up unmodified and not opened.
int WorkspaceManager::FailLoad(int line, const std::string& why) {
  RaiseError(kInternal, 1, 1, kManagerFileSource, line, why.c_str());
  const std::string folder = folder_;
  CreateDefaultTree(0, nullptr, 0);
  folder_ = folder;
  modified_ = 0;
  SetOpened(0);
  return 0;
}

// Checks the stored name and data sizes before reading the node into fixed buffers. The first
// child and next sibling are handed back so that callers can follow the links without another
// read.
bool WorkspaceManager::ReadItem(uint32_t archiveNode, WorkspaceItem& item, std::string& nodeName, uint32_t* firstChild,
                                uint32_t* next) {
  tagARCHIVE_PLUS_NODE record{};
  if (!archive_.ReadRecord(archiveNode, record)) return Refuse("unreadable node");
  if (record.nameLength > kNameBuffer) return Refuse("a name of 64 or more characters");
  if (record.dataSize > WorkspaceItem::kMaxRecord) return Refuse("an item record over 255 bytes");
  char name[kNameBuffer] = {};
  uint8_t data[kDataBuffer] = {};
  if (archive_.ReadNode(archiveNode, nullptr, name, kNameBuffer, data, kDataBuffer) != 1) {
    return Refuse("unreadable node");
  }
  RecordFault fault;
  if (!item.Decode(data, record.dataSize, &fault)) return Refuse(fault.Message());
  nodeName = name;
  *firstChild = record.firstChild;
  *next = record.next;
  return true;
}

// Keeps the reason in loadFault_, which LoadWorkspaceFile reports once the failure has come back
// up through the readers.
bool WorkspaceManager::Refuse(const std::string& why) {
  loadFault_ = why;
  return false;
}

bool WorkspaceManager::ReadTree() {
  archive_.SetCurrentNode(archive_.GetRootNode());
  // An archive without this node counts as an empty workspace: the load succeeds with the default
  // tree.
  if (archive_.SelectChild("Workspace", true) != 0) return true;
  tagARCHIVE_PLUS_NODE workspaceRecord{};
  if (!archive_.ReadRecord(archive_.GetCurrentNode(), workspaceRecord)) return Refuse("unreadable workspace node");
  // The workspace item comes from the default tree; its node in the file only leads to the
  // projects.
  const TreeNode workspace = GetItemByType(WSITEM_WORKSPACE)->treeNode;
  uint32_t projectNode = workspaceRecord.firstChild;
  // Bounded by the child count as well as the zero link, so a damaged chain of siblings that loops
  // back still ends.
  for (uint32_t p = 0; projectNode != 0 && p < workspaceRecord.childCount; ++p) {
    WorkspaceItem project;
    std::string projectName;
    uint32_t child = 0;
    uint32_t nextProject = 0;
    if (!ReadItem(projectNode, project, projectName, &child, &nextProject)) return false;
    // Only the node's name is carried over; the other fields of the decoded record are not used
    // for a project.
    WorkspaceItem made;
    made.type = WSITEM_PROJECT;
    made.displayName = projectName;
    const TreeNode projectTree = InsertItem(made, workspace);
    if (projectTree == kNoNode) return Refuse("a refused project name: " + projectName);
    tagARCHIVE_PLUS_NODE projectRecord{};
    // Needed for the child count, which ReadItem does not hand back.
    archive_.ReadRecord(projectNode, projectRecord);
    for (uint32_t c = 0; child != 0 && c < projectRecord.childCount; ++c) {
      WorkspaceItem folder;
      std::string folderName;
      uint32_t grandChild = 0;
      uint32_t nextChild = 0;
      if (!ReadItem(child, folder, folderName, &grandChild, &nextChild)) return false;
      // Source folders and libraries are the two types accepted directly under a project. Another
      // type is reported and skipped with its contents, and the load goes on.
      if (folder.type == WSITEM_SOURCE_FOLDER || folder.type == WSITEM_LIBRARY) {
        WorkspaceItem top;
        top.type = folder.type;
        top.displayName = folderName;
        const TreeNode topTree = InsertItem(top, projectTree);
        if (topTree == kNoNode) return Refuse("a refused folder name: " + folderName);
        // The depth count starts at 3 here, and ReadChild adds one for each folder below.
        if (!ReadChildren(child, topTree, 3)) return false;
      } else {
        RaiseError(kInternal, 1, 1, kManagerFileSource, __LINE__, "an unexpected item under a project");
      }
      child = nextChild;
    }
    projectNode = nextProject;
  }
  return true;
}

// The depth check comes before any reading, so folder links that form a cycle end in a refusal
// instead of endless recursion.
bool WorkspaceManager::ReadChildren(uint32_t archiveNode, TreeNode parent, int depth) {
  if (depth > kMaxReadDepth) return Refuse("folders nested too deep");
  tagARCHIVE_PLUS_NODE parentRecord{};
  if (!archive_.ReadRecord(archiveNode, parentRecord)) return Refuse("unreadable node");
  uint32_t child = parentRecord.firstChild;
  for (uint32_t c = 0; child != 0 && c < parentRecord.childCount; ++c) {
    WorkspaceItem item;
    std::string nodeName;
    uint32_t grandChild = 0;
    uint32_t next = 0;
    if (!ReadItem(child, item, nodeName, &grandChild, &next)) return false;
    if (!ReadChild(child, item, parent, depth)) return false;
    child = next;
  }
  return true;
}

// Folder-like items are inserted first, since their children need the new tree node as a parent.
// Documents have no children read; they get a template, a file and an id. Any other type is
// skipped without failing the load.
bool WorkspaceManager::ReadChild(uint32_t archiveNode, WorkspaceItem& item, TreeNode parent, int depth) {
  switch (item.type) {
    case WSITEM_FOLDER:
    case WSITEM_LIBRARY:
    case WSITEM_LIBRARY_UNIT: {
      item.serial = NextSerial();
      const TreeNode node = InsertItem(item, parent);
      if (node == kNoNode) return Refuse("a refused name: " + item.displayName);
      return ReadChildren(archiveNode, node, depth + 1);
    }
    case WSITEM_SHEET: item.templateId = kSheetTemplate; break;
    case WSITEM_SCRIPT: item.templateId = kScriptTemplate; break;
    case WSITEM_COMPONENT: item.templateId = kComponentTemplate; break;
    default: return true;
  }
  item.ResolveFile(folder_);
  // Must be called once per document in reading order, or the ids would no longer agree with
  // DocumentIdsInFile.
  item.documentId = GetNewDocumentId();
  item.serial = NextSerial();
  if (InsertItem(item, parent) == kNoNode) return Refuse("a refused name: " + item.displayName);
  return true;
}

// ---------------------------------------------------------------- file kind

int WorkspaceManager::GetFileKind(const char* path) {
  platform::File file;
  if (path == nullptr || !file.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) {
    RaiseError(kInternal, 1, 1, kManagerFileSource, __LINE__, path);
    return 0;
  }
  uint8_t header[ArchivePlus::kHeaderSize] = {};
  const int64_t got = file.Read(header, sizeof header);
  // A failed read gives a negative count, which is taken as zero bytes. The reader then runs
  // short, as it does for a file that ends before the version, and the result is 0.
  RecordReader in(header, static_cast<std::size_t>(std::max<int64_t>(got, 0)), "file header");
  const std::string_view text = in.FixedText(kSignatureSize, "signature");
  const uint16_t version = in.Word("version");
  if (!in.Ok()) return 0;
  if (text == kLegacySheetSignature) return 1;
  return text == kWorkspaceSignature && version == kWorkspaceVersion ? 2 : 0;
}
