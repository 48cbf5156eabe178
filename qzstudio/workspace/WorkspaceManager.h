// The workspace: the one owner of the project tree. It keeps a flat list of items in
// insertion order and mirrors every item as a node of a tree (the workspace pane's
// tree widget, or an in-memory tree without a window): an item is known by its
// node, and its parent by the parent's node. It also holds the archive through which
// the .qzw file is written and read, the lock over the list, eight walk cursors,
// the document-id and serial counters and the modified flag.
//
// Editing runs on the UI thread. Other threads (the build) walk the items with
// WorkspaceWalk, which hands out copies; insertion and removal take the lock, so a
// walk may run while the UI edits.
//
// An open workspace is the one the build reads: it registers itself as the build's
// workspace when it opens and withdraws when it closes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "commons/archive/ArchivePlus.h"
#include "commons/streams/ReplaceFile.h"
#include "qzstudio/controls/TreeControl.h"
#include "qzstudio/docbase/QZ3BaseDoc.h"
#include "qzstudio/variables/BuildWorkspace.h"
#include "qzstudio/workspace/WorkspaceItem.h"

// What the workspace asks of the main frame about the documents of its items.
class WorkspaceFrame {
 public:
  virtual ~WorkspaceFrame() = default;
  // Offers to save the item's document.
  virtual void AskSaveItemDocument(WorkspaceItem& item) = 0;
  // Makes another open sheet the current document.
  virtual void ActivateAnotherDocument(QZ3BaseDoc* closing) = 0;
  // Writes the item's open document to the item's file and marks it not modified;
  // 1, or 0 when the file cannot be written.
  virtual int SaveItemDocument(const WorkspaceItem& item) = 0;
  // Marks the item's open document not modified and closes it.
  virtual void CloseItemDocument(const WorkspaceItem& item) = 0;
};

// The sheet size stored in a sheet file's header.
struct SheetFileSize {
  uint16_t width = 0;
  uint16_t height = 0;
};

class kQC_Stream;

class WorkspaceManager : public BuildWorkspace, public DocumentItemObserver {
 public:
  static constexpr int kCursorCount = 8;
  // The slot of a walk that could not begin: its walk finds no item.
  static constexpr int kNoSlot = -1;
  // Display names of this length or longer do not fit the file.
  static constexpr std::size_t kMaxNameLength = 64;
  // Levels of the archive's path stack a load may take: one for the workspace, one
  // for the project, one per folder level below it.
  static constexpr int kMaxReadDepth = ArchivePlus::kMaxDepth;

  // Signature of the .qzw file and of the older single-sheet project file.
  static constexpr const char* kWorkspaceSignature = "Tarvex Workspace file .QZW (Ver 4.x)\r\n\x1A";
  static constexpr const char* kLegacySheetSignature = "Tarvex Schema V3.0\n\r\x1A$";
  static constexpr uint16_t kWorkspaceVersion = 400;
  static constexpr std::size_t kSignatureSize = 64;

  WorkspaceManager();
  ~WorkspaceManager() override;
  WorkspaceManager(const WorkspaceManager&) = delete;
  WorkspaceManager& operator=(const WorkspaceManager&) = delete;

  void Shutdown();
  // Removes every item, frees the folder, releases the archive and empties the tree.
  int Clear();
  void Close();

  // 1 opens the workspace (it becomes the build's, and the opening takes the next
  // number), 0 closes it.
  void SetOpened(int32_t flag);
  int32_t IsOpened() const { return open_; }
  // The number of the workspace's opening, 0 while none is open. Every opening takes
  // the next, so that what was written for one opening (the Output pane's lines,
  // which name their sheets by item ids that the next opening gives again) is known
  // for it once that workspace is closed or another is opened.
  uint32_t GetOpening() const { return open_ != 0 ? openings_ : 0; }
  int32_t IsModified() const { return modified_; }
  void SetModified(int32_t flag) { modified_ = flag; }
  int IsEmpty() const;
  void SetFolder(const std::string& folder) { folder_ = folder; }
  const std::string& GetFolder() const { return folder_; }
  std::string GetFolderWithBackslash() const;
  // The tree the items are mirrored in (not owned; null: none).
  void SetTreeCtrl(TreeControl* tree) { tree_ = tree; }
  TreeControl* GetTreeCtrl() const { return tree_; }
  void SetFrame(WorkspaceFrame* frame) { frame_ = frame; }
  WorkspaceFrame* GetFrame() const { return frame_; }

  uint16_t GetNewDocumentId() { return ++lastDocumentId_; }
  uint16_t NextSerial() { return ++lastSerial_; }

  // Inserts a copy of the item under the parent node (kNoNode: the root) and answers
  // its node; kNoNode when refused: a name of 64 or more characters, a name a
  // sibling already has, a record over 255 bytes or a folder too deep to be stored.
  TreeNode InsertItem(const WorkspaceItem& item, TreeNode parent);
  int CreateDefaultTree(int withProject, const char* projectName, int expand);
  int AddProject(const char* name, TreeNode* project, TreeNode* sourceFolder);
  int AddFolder(TreeNode parent, const char* name, TreeNode* node);
  int AddSheetItem(TreeNode* node, TreeNode parent, const char* displayName, const char* filePath, const char* folder,
                   QZ3BaseDoc* document, uint16_t documentId, int32_t templateId);
  int AddScriptItem(TreeNode* node, TreeNode parent, const char* displayName, const char* filePath, const char* folder,
                    QZ3BaseDoc* document, uint16_t documentId, int32_t templateId);
  int AddComponentItem(TreeNode* node, TreeNode parent, const char* displayName, const char* filePath,
                       const char* folder, QZ3BaseDoc* document, uint16_t documentId, int32_t templateId);
  int AddLibraryItem(TreeNode parent, const char* name, TreeNode* node);
  int AddLibraryUnitItem(TreeNode parent, const char* name, const char* ignored, TreeNode* node);
  int AddLibrary(TreeNode parent, const char* name);

  // Lookups (UI thread): the first match, or null; `index` receives its list index.
  WorkspaceItem* GetItemByType(uint8_t type, int* index = nullptr);
  WorkspaceItem* GetItemByTreeItem(TreeNode node, int* index = nullptr);
  WorkspaceItem* GetItemByPath(const std::string& filePath, int* index = nullptr);
  WorkspaceItem* GetItemByDocument(const QZ3BaseDoc* document, int* index = nullptr);
  WorkspaceItem* GetItemBySerial(uint16_t serial, int* index = nullptr);
  // Null at once for id 0.
  WorkspaceItem* GetItemById(uint16_t documentId);
  WorkspaceItem* GetRootItem();
  int CountOfType(uint8_t type);
  int CollectPathsOfType(std::vector<std::string>& paths, uint8_t type);

  // Walks. A walk takes a free cursor slot (kNoSlot and internal error -5 when all
  // eight are taken) and hands out copies of the items.
  int BeginIteration();
  std::optional<WorkspaceItem> GetFirstItem(int slot);
  std::optional<WorkspaceItem> GetNextItem(int slot);
  // Frees the slot; internal error -5 for a slot that is not in use.
  void EndIteration(int slot);
  void ResetCursors();

  // Removes the item of the node: a folder, project, library or Source Files folder
  // with everything below it. 0 for the workspace, Variables or an unknown node.
  int RemoveItem(TreeNode node);
  int RemoveBranch(TreeNode node);

  int DocumentClosed(QZ3BaseDoc* document);
  // Ties the item to its open document (null: none), under the lock the build's
  // copies of open sheets take.
  void SetItemDocument(WorkspaceItem& item, QZ3BaseDoc* document);
  void SetItemModified(WorkspaceItem* item, int32_t flag) { item->itemModified = flag; }
  // A document's item state reaches the item of its id.
  bool DocumentItemStateChanged(uint16_t documentId, int32_t state) override;
  // The workspace is modified by a rename, as by any change of its tree. 0 when the
  // item is unknown or the name is refused as by InsertItem.
  int RenameItem(WorkspaceItem* item, const char* newName);
  // Why no sheet may be named `name` (nor have a file of that title): the build writes
  // files of its own under that name beside the sheets' outputs (BuildFileNames.h).
  // The text that tells the user so, or empty when the name is free.
  static std::string SheetNameRefusal(const std::string& name);
  // Whether the file of a document item is there to be opened. When it is not, the
  // user is told, naming the file: a line in the log and on the Output pane and a box;
  // no document is to open then.
  static bool ItemFileExists(const WorkspaceItem& item);
  // The box's text that tells the document at the path is gone.
  static std::string MissingDocumentText(const std::string& path);
  // The box that tells it.
  static void TellMissingDocument(const std::string& path);
  void SetTreeText(const WorkspaceItem& item);
  // Moves the dragged branch into the target, which must be a user folder; 1 when moved.
  int MoveItem(TreeNode dragged, TreeNode target);
  void RefreshItemImage(const WorkspaceItem& item);
  void RefreshAllImages();
  // The image rule: fills the images and the state image of the node's item.
  int ChooseImages(TreeNode node, TreeItemImageInfo& info);

  // The build's view: the sheets and scripts in workspace order, each with its full
  // file path and its document id as the sheet number.
  std::vector<BuildWorkspaceItem> Items() const override;
  // Fills the sheet from the item's open document, else reads the item's file; the
  // loaded symbol library is bound. 1, or 0 after internal error -5 (shown, logged)
  // when the item is unknown or its file cannot be opened, or 18 (logged) when the
  // file does not read as a sheet.
  int LoadItemSheet(SchemaEditor& sheet, const BuildWorkspaceItem& item, std::string* why = nullptr) override;

  // The .qzw file. Its records hold each document's file relative to the folder of
  // the .qzw file itself, wherever it is written (Save As into another folder
  // included), and loading resolves them against that folder (WorkspaceItem).
  // 1 when written; 0, the old file and the modified flag kept, when it could not be
  // (a record over 255 bytes among the reasons).
  int SaveWorkspaceFile(const char* path);
  // A save in two steps, so that another file can be staged between them: the file
  // of the tree written whole into `staged` (the workspace file's replacement), its
  // bytes in `bytes`; then the replacement put in place, with `before` (the other
  // staged file) put in place first as one unit. Each false, with the error raised,
  // when it could not be; only the commit clears the modified flag.
  bool StageWorkspaceFile(FileReplacement& staged, std::vector<uint8_t>& bytes);
  bool CommitWorkspaceFile(FileReplacement& staged, platform::SaveFile* before = nullptr);
  // The document id each sheet, script and component item takes when the workspace
  // file written now is loaded (its place among them in the file, the first 1), by the
  // id it has now. The two differ once the tree has changed since the load: an item
  // removed, moved or added.
  std::map<uint16_t, uint16_t> DocumentIdsInFile() const;
  // 1 when loaded; 0 (internal error for a malformed file) with only the workspace
  // and Variables left when the file cannot be read or holds what it cannot.
  int LoadWorkspaceFile(const char* path);
  // 2 a workspace file, 1 an older single-sheet project file, 0 anything else (with
  // internal error -5 when the file cannot be opened).
  static int GetFileKind(const char* path);

  // Sheet files. A current sheet file, or an older single-sheet project file whose
  // variables, watches and environment go to the project and the configuration
  // (its target name, archive value and pins are read and dropped), read into the
  // sheet; `size` the stored sheet size (0 x 0 when the file has no header). 1, or 0
  // for a file that cannot be read or is not a whole sheet file (foreign, cut short,
  // damaged, or with symbols the library lacks): 3500 goes to the log with where it
  // was found, and what is wrong with the file to the user in a box, or with `why`
  // given, back there instead.
  static int ReadSheetFile(SchemaEditor& sheet, const char* path, SheetFileSize& size, std::string* why = nullptr);
  // The default tree without a project, then the file read into the sheet and made
  // project T (the file's title) with its Source Files, a folder "Sources" and the
  // sheet T, whose file is the path with the extension "dfb" (written by the caller's
  // first save), tied to the document. 1, or 0.
  int ImportSheetAsProject(QZ3BaseDoc* document, SchemaEditor& sheet, const char* path, const char* folder,
                           std::string* why = nullptr);
  // The sheet file read into the sheet and added under the parent as the sheet of
  // the path with the extension "dfb", tied to the document (which takes its new id);
  // `size` as ReadSheetFile gives it. 1, or 0.
  int AddExistingSheet(TreeNode* node, TreeNode parent, QZ3BaseDoc* document, SchemaEditor& sheet, const char* path,
                       const char* folder, SheetFileSize& size);
  // A sheet item of the path (named by its title) for a loaded document. 1, or 0.
  int AddSheetForDocument(TreeNode* node, TreeNode parent, QZ3BaseDoc* document, const char* path, const char* folder);
  // The chunk "@@CHUNK@@WORKSPACE_TREE@@" (the tree's archive image: its length as 32
  // bits, then its bytes), then the chunk "@@CHUNK@@VARIABLES@@" with the project's
  // variables; 1, or 0 when the tree could not be made.
  int WriteWorkspaceTreeChunk(kQC_Stream& stream);

 private:
  using ItemList = std::vector<std::unique_ptr<WorkspaceItem>>;

  TreeStore* Store() const { return tree_ != nullptr ? &tree_->Store() : nullptr; }
  WorkspaceItem* Find(const std::function<bool(const WorkspaceItem&)>& match, int* index) const;
  bool IsAcceptable(const WorkspaceItem& item, TreeNode parent, const WorkspaceItem* except) const;
  int DepthOf(TreeNode node) const;
  // Levels of folder-like items below the node.
  int FolderLevelsBelow(TreeNode node) const;
  int AddDocumentItem(uint8_t type, TreeNode* node, TreeNode parent, const char* displayName, const char* filePath,
                      const char* folder, QZ3BaseDoc* document, uint16_t documentId, int32_t templateId);
  int AddNamedItem(uint8_t type, TreeNode parent, const char* name, bool withSerial, TreeNode* node);
  void ExpandParentBranch(TreeNode parent);
  void DeleteItem(std::size_t index);
  std::optional<WorkspaceItem> ItemAtCursor(int slot);

  // The records store the items' files relative to `folder`, that of the file written.
  bool WriteTree(const std::string& folder);
  bool FailSave(int line, const std::string& path);
  bool WriteChildren(uint32_t archiveParent, TreeNode parent, const std::string& folder);
  // What a visit of an item answers is handed to the visits of its children; 0 stops
  // the walk.
  using FileOrderVisit = std::function<uint32_t(const WorkspaceItem& item, uint32_t handed)>;
  // Visits the items below the parent in the order the file stores them: a parent's
  // children grouped by type, each folder-like one followed by its own. False when a
  // visit stopped the walk.
  bool WalkInFileOrder(TreeNode parent, uint32_t handed, const FileOrderVisit& visit) const;
  uint32_t WriteItem(uint32_t archiveParent, const WorkspaceItem& item, const std::string& folder);
  bool ReadTree();
  bool ReadChildren(uint32_t archiveNode, TreeNode parent, int depth);
  bool ReadItem(uint32_t archiveNode, WorkspaceItem& item, std::string& nodeName, uint32_t* firstChild, uint32_t* next);
  bool ReadChild(uint32_t archiveNode, WorkspaceItem& item, TreeNode parent, int depth);
  // Keeps why a load stops; answers false.
  bool Refuse(const std::string& why);
  // Reports the fault and leaves the workspace and Variables only; answers 0.
  int FailLoad(int line, const std::string& why);

  int32_t open_ = 0;
  uint32_t openings_ = 0;
  std::string folder_;
  TreeControl* tree_ = nullptr;
  WorkspaceFrame* frame_ = nullptr;
  ItemList items_;
  ArchivePlus archive_;
  mutable std::recursive_mutex lock_;
  uint16_t lastDocumentId_ = 0;
  uint16_t lastSerial_ = 0;
  int32_t modified_ = 0;
  std::array<int32_t, kCursorCount> cursors_{};
  std::array<bool, kCursorCount> inUse_{};
  bool shutDown_ = false;
  std::string loadFault_;
};

// One walk over the items, ended however its scope is left.
class WorkspaceWalk {
 public:
  explicit WorkspaceWalk(WorkspaceManager& manager) : manager_(manager), slot_(manager.BeginIteration()) {}
  ~WorkspaceWalk() { manager_.EndIteration(slot_); }
  WorkspaceWalk(const WorkspaceWalk&) = delete;
  WorkspaceWalk& operator=(const WorkspaceWalk&) = delete;

  int Slot() const { return slot_; }
  std::optional<WorkspaceItem> First() { return manager_.GetFirstItem(slot_); }
  std::optional<WorkspaceItem> Next() { return manager_.GetNextItem(slot_); }

 private:
  WorkspaceManager& manager_;
  int slot_;
};

// The one workspace of the IDE; the documents report their item states to it.
WorkspaceManager& GetWorkspaceManager();
