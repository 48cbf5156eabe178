/*
 * Runs the workspace's life from the File menu and the commands of the workspace tree. The
 * constructor registers each command; tree messages carry a node, which is turned into an item
 * through the WorkspaceManager. The manager holds the tree and the modified and opened flags,
 * while WorkspaceState holds the paths, so opening and closing must keep both in step. Commands
 * that add something ask first, check names and files next, and only then create a document and
 * its item, closing the document's frame again when the item is refused. Removal goes the other
 * way: documents close before their node goes.
 */
#include "qzstudio/mainframe/qt/WorkspaceTool.h"

#include <QMdiSubWindow>

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/PathUtility.h"
#include "commons/streams/RaiseError.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "qzlang/qzlang.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/FbdImportPaths.h"
#include "qzstudio/dialogs/NameEntryRules.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/mainframe/FileCopies.h"
#include "qzstudio/mainframe/UserCopies.h"
#include "qzstudio/sheeteditor/SchemaEditorDoc.h"
#include "qzstudio/watches/qt/WatchWindow.h"
#include "qzstudio/workspace/WorkspaceOpen.h"
#include "qzstudio/workspace/WorkspaceSave.h"
#include "qzstudio/workspacepane/WorkSpaceBarWnd.h"
#include "qzstudio/workspacepane/WorkSpaceTreeCtrl.h"

namespace {

constexpr const char* kWorkspaceSource = "mainframe/workspace";
constexpr const char* kWorkspaceFilter = "Tarvex Workspace Files (*.qzw)|*.qzw|FBD Files (*.fbd)|*.fbd||";
constexpr const char* kSheetFilter = "FBD/DFB Files (*.fbd;*.dfb)|*.fbd;*.dfb||";
constexpr int kImpossibleState = 1;
constexpr int kOldProjectQuestion = 9500;
constexpr int kWorkspaceFileKind = 2;

int Ask(const std::string& text, platform::MessageButtons buttons, platform::MessageIcon icon) {
  return platform::ShowMessage("", text, buttons, icon);
}

void Tell(const std::string& text) { Ask(text, platform::MessageButtons::Ok, platform::MessageIcon::Warning); }

bool Confirmed(const char* question) {
  return Ask(question, platform::MessageButtons::OkCancel, platform::MessageIcon::Question) == platform::kAnswerOk;
}

// Reports a state that should not occur, with the caller's line, and returns 0 so that a command
// can report and fail in one statement.
int Impossible(int line, const char* info = nullptr) {
  RaiseError(kImpossibleState, 1, 1, kWorkspaceSource, line, info);
  return 0;
}

std::string TitleOf(const std::string& path) { return PathUtility::GetTitle(kQC_String(path.c_str())).GetSafeString(); }

FileChooserRequest WorkspaceFileRequest(bool save) {
  FileChooserRequest request =
      FileChooserRequest::Make(save, save ? "Save Workspace As" : "Open Workspace", kWorkspaceFilter, "qzw");
  // Both choosers start in the folder of the workspace last opened or saved, which
  // SetLastProjectFolder keeps.
  request.folder = GetIDEConfiguration().ideOptions.folder_lastprojectdir.GetSafeString();
  return request;
}

// True when the item lies below the node (at any depth).
bool IsBelow(WorkspaceManager& workspace, const WorkspaceItem& item, TreeNode node) {
  // Climbs from the item's parent to the root, so a node is not below itself. A parent node that
  // has no item ends the climb with false.
  for (TreeNode parent = item.parentNode; parent != kNoNode;) {
    if (parent == node) return true;
    const WorkspaceItem* up = workspace.GetItemByTreeItem(parent);
    parent = up != nullptr ? up->parentNode : kNoNode;
  }
  return false;
}

// The first item below the node with an open document, or null; the walk is
// ended before the answer is used.
std::optional<WorkspaceItem> OpenDocumentBelow(WorkspaceManager& workspace, TreeNode node) {
  WorkspaceWalk walk(workspace);
  for (std::optional<WorkspaceItem> item = walk.First(); item; item = walk.Next()) {
    // The item is returned as a copy, which stays usable after the walk and whatever the caller
    // then does to the tree.
    if (item->document != nullptr && IsBelow(workspace, *item, node)) return item;
  }
  return std::nullopt;
}

}  // namespace

// ------------------------------------------------------------------ the command table

WorkspaceTool::WorkspaceTool(FrameServices& frame, CommandRegistry& commands) : frame_(frame) {
  // A menu entry and its toolbar button have separate ids but run the same method, so the two
  // cannot drift apart.
  const std::pair<uint16_t, std::function<void()>> menu[] = {
      {kCmdNewWorkspace, [this] { NewWorkspace(); }},
      {kCmdToolbarNewWorkspace, [this] { NewWorkspace(); }},
      {kCmdOpenWorkspace, [this] { OpenWorkspaceCommand(); }},
      {kCmdToolbarOpenWorkspace, [this] { OpenWorkspaceCommand(); }},
      {kCmdSaveWorkspace, [this] { SaveWorkspaceCommand(); }},
      {kCmdToolbarSaveWorkspace, [this] { SaveWorkspaceCommand(); }},
      {kCmdSaveWorkspaceAs, [this] { SaveWorkspaceAs(); }},
      {kCmdCloseWorkspace,
       [this] {
         // The connection is dealt with first, while the workspace it belongs to is still open.
         frame_.DisconnectIfNeeded();
         CloseWorkspaceCommand();
       }},
      {kCmdSaveAll, [this] { frame_.SaveAllDocuments(); }},
  };
  for (const auto& [id, run] : menu) commands.Add(id, run);
  AddMessages(commands);
}

// What the WorkSpace pane asks for on the tree node of the message.
void WorkspaceTool::AddMessages(CommandRegistry& commands) {
  const std::pair<uint32_t, std::function<void(TreeNode)>> onNode[] = {
      {kCmdContextDelete, [this](TreeNode node) { DeleteItemCommand(node); }},
      {kCmdAddFolder, [this](TreeNode node) { AddFolderCommand(node); }},
      {kCmdNewSheet, [this](TreeNode node) { NewSheetCommand(node); }},
      {kCmdImportSheet, [this](TreeNode node) { ImportSheetCommand(node); }},
      {kCmdRename, [this](TreeNode node) { RenameItemCommand(node); }},
      {kCmdRenameSheet, [this](TreeNode node) { RenameItemCommand(node); }},
      {kCmdRemoveProject,
       [this](TreeNode node) {
         RemoveProjectCommand(node,
                              "Are you sure to remove this project structure?\n"
                              "Operation will only affect the project leaving the file(s) on disk");
       }},
      {kCmdRemoveSourceFolder,
       [this](TreeNode node) {
         RemoveProjectCommand(node,
                              "Are you sure to remove this project structure from its root?\n"
                              "Operation will only affect the project leaving all the file(s) on disk");
       }},
      {kCmdAddExistingSheet, [this](TreeNode node) { AddExistingSheetCommand(node); }},
      {kCmdAddLibrary, [this](TreeNode) { AddLibraryCommand(); }},
  };
  for (const auto& [message, run] : onNode) {
    // The function is copied into the handler, because the table it comes from is gone once this
    // method returns.
    commands.AddMessage(message, [run](uintptr_t, intptr_t lParam) {
      run(static_cast<TreeNode>(lParam));
      return intptr_t{0};
    });
  }
  commands.AddMessage(kCmdMoveItem, [](uintptr_t, intptr_t lParam) -> intptr_t {
    // Here the message carries a pointer to a drop record instead of a node. The record belongs to
    // the sender and is only read during the call. A null pointer gives 0; otherwise the result of
    // the move is passed back, where the node commands above answer 0.
    const auto* drop = reinterpret_cast<const WorkspaceDropRecord*>(lParam);
    return drop != nullptr ? GetWorkspaceManager().MoveItem(drop->dragged, drop->target) : 0;
  });
}

// ------------------------------------------------------------------ File menu

int WorkspaceTool::NewWorkspace() {
  // The old workspace is closed before the dialog is shown, so cancelling the dialog does not
  // bring it back: the frame is then left empty.
  CloseWorkspace(false, true);
  ClearWatchWindow();
  GetProjectVariables().RemoveAllItems();
  NameEntry entry;
  entry.folder = DefaultProjectFolder();
  WorkspaceManager& workspace = GetWorkspaceManager();
  WorkspaceState& state = GetWorkspaceState();
  // A cancelled dialog and a place in the data folder end alike, with no paths, nothing opened and
  // the empty title. InDataFolder tells the user itself, and since the tests stop at the first
  // that holds, only one message appears.
  if (GetDialogTable().Run(kDialogNewWorkspace, frame_.DialogParent(), entry) != QDialog::Accepted ||
      InDataFolder(entry.folder) || InDataFolder(entry.fileName)) {
    state.ClearPaths();
    workspace.SetOpened(0);
    frame_.SetEmptyTitle("*empty*");
    return 1;
  }
  state.ClearPaths();
  // Built after the old paths are cleared and before the new ones are set, so the new tree never
  // stands beside the paths of the old workspace.
  workspace.CreateDefaultTree(1, entry.name.c_str(), 1);
  state.SetWorkspaceName(entry.name.c_str());
  state.SetWorkspaceFolder(entry.folder.c_str());
  state.SetWorkspacePath(entry.fileName.c_str());
  // The manager keeps a folder of its own beside the state's. It must be set too, because new and
  // imported sheets take their folder from the manager.
  workspace.SetFolder(entry.folder);
  workspace.SetOpened(1);
  frame_.SetMainTitle(entry.fileName);
  return 1;
}

std::string WorkspaceTool::DefaultProjectFolder() const {
  const IDEConfiguration& configuration = GetIDEConfiguration();
  // The first of the two folders that exists on disk wins, the last used one before the configured
  // one. If neither exists the home folder is taken, and without HOME the root.
  for (const kQC_String* folder :
       {&configuration.ideOptions.folder_lastprojectdir, &configuration.directories.project}) {
    if (platform::IsDirectory(folder->GetSafeString())) return folder->GetSafeString();
  }
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "/";
}

// A workspace or sheet file of the data folder opens from the user's copy.
int WorkspaceTool::OpenWorkspaceCommand() {
  const std::optional<std::string> chosen = ChooseFile(frame_.DialogParent(), WorkspaceFileRequest(false));
  // A cancelled chooser returns 1: the command was handled and nothing failed.
  return chosen ? OpenChosenWorkspace(*chosen) : 1;
}

int WorkspaceTool::OpenChosenWorkspace(const std::string& chosen) {
  // The current workspace goes before the new file is tried, so a file that fails to open leaves
  // none open.
  CloseWorkspaceCommand();
  GetWorkspaceManager().ResetCursors();
  std::string why;
  const std::string path = UserCopies::ForThisUser().Open(chosen, &why);
  // An empty path means that no usable copy could be had, and nothing is opened. A file of the
  // workspace kind is opened as it is; any other is taken as a single sheet and a workspace is
  // built around it.
  const bool opened = !path.empty() && (WorkspaceManager::GetFileKind(path.c_str()) == kWorkspaceFileKind
                                            ? frame_.OpenWorkspace(path, &why)
                                            : OpenSheetAsWorkspace(path, &why) != 0);
  if (!opened) {
    // An empty reason means there is nothing to add, for example when the user declined one of the
    // questions in OpenSheetAsWorkspace.
    if (!why.empty()) {
      platform::ShowMessage("", platform::Format("The workspace %s could not be opened: %s", chosen, why),
                            platform::MessageButtons::Ok, platform::MessageIcon::Error);
    }
    return 0;
  }
  if (GetWorkspaceManager().IsOpened() == 0) return 0;  // the error title stays
  frame_.SetMainTitle(path);
  // The title, the last folder and the recent list all take the path really opened. For a file of
  // the data folder that is the user's copy, so the next opening goes to the copy.
  SetLastProjectFolder(path);
  frame_.AddRecentFile(path);
  return 1;
}

int WorkspaceTool::OpenSheetAsWorkspace(const std::string& chosen, std::string* why) {
  std::string path = chosen;
  // An old "pjn" project is never opened in place. It is copied to a file of the same name with
  // the imported sheet extension, after one question about the project and another if that file
  // exists; declining either returns 0 without a reason.
  if (PathUtility::GetExtension(kQC_String(path.c_str())).CompareNoCase("pjn") == 0) {
    if (Ask(GetMessageByCode(kOldProjectQuestion), platform::MessageButtons::OkCancel,
            platform::MessageIcon::Information) != platform::kAnswerOk)
      return 0;
    path = WithExtension(chosen, SchemaEditor::kImportedSheetExtension);
    if (platform::PathExists(path) &&
        Ask(platform::Format("A file named \"%s\" already exists\nWould you replace the file?\n", path),
            platform::MessageButtons::YesNo, platform::MessageIcon::Question) != platform::kAnswerYes)
      return 0;
    if (!CopyOver(chosen, path)) return Impossible(__LINE__, path.c_str());
  }
  LogMessage(path.c_str(), kWorkspaceSource, __LINE__);
  if (!platform::IsRegularFile(path)) return Impossible(__LINE__, path.c_str());
  // The workspace file is named after the sheet and lies beside it: "/work/pump.fbd" gives
  // "/work/pump.qzw". Only the path is set here, and the file itself comes with the first save.
  const std::string workspacePath = WithExtension(path, "qzw");
  WorkspaceState& state = GetWorkspaceState();
  // Must come before the import, which takes the project folder from this state.
  state.SetFromWorkspaceFile(kQC_String(workspacePath.c_str()));
  auto* document = static_cast<SchemaEditorDoc*>(frame_.CreateDocumentFromTemplate(kSheetTemplate));
  if (document == nullptr) return Impossible(__LINE__);
  WorkspaceManager& workspace = GetWorkspaceManager();
  workspace.SetFolder(state.GetProjectFolder().GetSafeString());
  std::string refused;
  if (workspace.ImportSheetAsProject(document, *document->GetSheet(), path.c_str(),
                                     state.GetProjectFolder().GetSafeString(), &refused) == 0) {
    // A refused import is undone step by step: the frame made for it is closed, the tree is reset
    // to the default one and the paths are cleared. The reason goes to the caller, which shows it.
    frame_.GetDocumentFrame(document)->close();
    workspace.CreateDefaultTree(0, nullptr, 1);
    state.ClearPaths();
    if (why != nullptr) *why = refused;
    return 0;
  }
  // The import made the item, so it is looked up by its document. From here on the two are tied
  // together: the document takes the item's id and name, and the item takes the document.
  WorkspaceItem* item = workspace.GetItemByDocument(document);
  if (item == nullptr) return Impossible(__LINE__);
  document->SetDocumentId(item->documentId);
  // The import filled the sheet directly; passing its own size back through the document lets the
  // document take it over.
  document->SetSheetSize(document->GetSheet()->GetSheetWidth(), document->GetSheet()->GetSheetHeight());
  document->UpdateTitle(item->displayName.c_str());
  workspace.SetItemDocument(*item, document);
  document->SetWorkspaceItemState(1);
  // Marked modified because the workspace around the sheet exists only in memory so far.
  workspace.SetModified(1);
  workspace.SetOpened(1);
  if (SheetDocumentView* view = document->GetEditorView()) view->OnEditRefresh();
  return 1;
}

int WorkspaceTool::SaveWorkspaceCommand() {
  frame_.SetStatusText("Saving ...");
  // The documents are written first. If one fails, the workspace file is left as it was.
  if (WriteAllOpenDocuments() == 0) return 0;
  const std::string path = GetWorkspaceState().GetProjectFile().GetSafeString();
  // Without a project file there is nowhere to save, which counts as not saved. The configuration
  // below is saved in either case.
  const int saved = path.empty() ? 0 : SaveWorkspace(path.c_str());
  if (saved != 0) frame_.AddRecentFile(path);
  frame_.SaveXmlConfiguration(1);
  return saved;
}

// The documents stay in their files and the workspace in its folder; the file written
// records where they are from its own folder.
int WorkspaceTool::SaveWorkspaceAs() {
  // Runs before the chooser, so the open documents are written to their own files even when the
  // user then cancels.
  if (WriteAllOpenDocuments() == 0) return 0;
  const std::optional<std::string> chosen = ChooseFile(frame_.DialogParent(), WorkspaceFileRequest(true));
  // Cancelling and picking the data folder both end with 1, while a folder that does not exist
  // gives 0. In each case the workspace keeps its old path.
  if (!chosen || InDataFolder(*chosen)) return 1;
  if (MissingFolder(*chosen)) return 0;
  if (SaveWorkspace(chosen->c_str()) == 0) {
    Tell(platform::Format("The workspace could not be written to %s", *chosen));
    return 0;
  }
  // Changed only after the file was written, so a failed save leaves the state, title and recent
  // list on the old file.
  GetWorkspaceState().SetWorkspacePath(chosen->c_str());
  frame_.SetMainTitle(*chosen);
  SetLastProjectFolder(*chosen);
  frame_.AddRecentFile(*chosen);
  return 1;
}

int WorkspaceTool::CloseWorkspaceCommand() {
  // The workspace is closed while its documents and watches are still there; only then are they
  // closed and cleared. The paths and the opened flag go last.
  CloseWorkspace(false, true);
  frame_.CloseAllDocuments();
  ClearWatchWindow();
  GetWorkspaceState().ClearPaths();
  GetWorkspaceManager().SetOpened(0);
  frame_.SetEmptyTitle("*empty*");
  return 1;
}

// True means refused and already told to the user, so a caller only has to stop. MissingFolder
// works the same way.
bool WorkspaceTool::InDataFolder(const std::string& path) {
  if (!UserCopies::ForThisUser().InDataFolder(path)) return false;
  Tell(
      platform::Format("%s lies in the program's data folder, which holds what is installed and is never "
                       "written: choose a folder of your own\n",
                       path));
  return true;
}

bool WorkspaceTool::MissingFolder(const std::string& path) {
  kQC_String folder;
  PathUtility::GetFolder(folder, kQC_String(path.c_str()));
  if (platform::IsDirectory(folder.GetSafeString())) return false;
  Tell(platform::Format("The folder %s does not exist: choose a folder that does\n", folder.GetSafeString()));
  return true;
}

// The watches went with the workspace that was saved and closed.
void WorkspaceTool::ClearWatchWindow() {
  if (WatchWindow* pane = frame_.GetWatchPane()) pane->Model().RemoveAllWatches();
}

int WorkspaceTool::SetLastProjectFolder(const std::string& path) {
  IdeOptionsSection& options = GetIDEConfiguration().ideOptions;
  kQC_String folder;
  PathUtility::GetFolder(folder, kQC_String(path.c_str()));
  // The folder is stored with a closing separator, so that a file name can be appended to it.
  PathUtility::AddBackslash(folder);
  options.folder_lastprojectdir = folder;
  options.SetModified(1);
  frame_.SaveXmlConfiguration(0);
  return 1;
}

// Every open document written to its item's file; the modified flags stay. A sheet
// opened with symbols missing from the library refuses to be written over its file.
int WorkspaceTool::WriteAllOpenDocuments() {
  WorkspaceManager& workspace = GetWorkspaceManager();
  // The open items are copied into a list and the walk ends with its block, so no walk is under
  // way while the documents are written.
  std::vector<WorkspaceItem> open;
  {
    WorkspaceWalk walk(workspace);
    for (std::optional<WorkspaceItem> item = walk.First(); item; item = walk.Next()) {
      if (item->document != nullptr) open.push_back(*item);
    }
  }
  for (const WorkspaceItem& item : open) {
    // The first failure stops the loop. Documents written before it stay written, and those after
    // it are not tried.
    if (item.document->WriteItemFile(item.filePath.c_str()) == 0) {
      LogMessage(platform::Format("Unable to write %s", item.filePath).c_str(), kWorkspaceSource, __LINE__);
      return 0;
    }
  }
  return 1;
}

// ------------------------------------------------------------------ the pane's commands

int WorkspaceTool::AddFolderCommand(TreeNode parent) {
  NameEntry entry;
  entry.title = "New Folder";
  if (GetDialogTable().Run(kDialogNewFolder, frame_.DialogParent(), entry) != QDialog::Accepted) return 0;
  WorkspaceManager& workspace = GetWorkspaceManager();
  // The manager decides whether the name fits under the parent. A refusal is told to the user and
  // leaves the workspace unmarked.
  if (workspace.AddFolder(parent, entry.name.c_str(), nullptr) == 0) return RefuseName(entry.name);
  workspace.SetModified(1);
  return 1;
}

int WorkspaceTool::RefuseName(const std::string& name) {
  Tell(
      platform::Format("The name \"%s\" cannot be used here: another item of this folder has it, "
                       "or it is too long\n",
                       name));
  return 0;
}

bool WorkspaceTool::RefusedSheetName(const std::string& name) {
  const std::string refusal = WorkspaceManager::SheetNameRefusal(name);
  if (!refusal.empty()) Tell(refusal);
  // True means the name was refused and the reason shown. An empty reason from the manager is what
  // lets a name pass.
  return !refusal.empty();
}

int WorkspaceTool::NewSheetCommand(TreeNode parent) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  NameEntry entry;
  entry.folder = workspace.GetFolder();
  if (GetDialogTable().Run(kDialogNewSheet, frame_.DialogParent(), entry) != QDialog::Accepted) return 0;
  if (RefusedSheetName(entry.name)) return 0;
  const std::string file = NewFileName(workspace.GetFolder(), entry.name, SchemaEditor::kSheetFileExtension);
  // The disk alone is not enough: a sheet made by this command has no file until its first save,
  // so a second one of the same name is found only among the items.
  if (platform::PathExists(file) || workspace.GetItemByPath(file) != nullptr) {
    Tell(platform::Format("A file named %s already exists and can't be used for a new document\n", file));
    return 0;
  }
  const uint16_t id = workspace.GetNewDocumentId();
  auto* document = static_cast<SchemaEditorDoc*>(frame_.CreateDocumentFromTemplate(kSheetTemplate));
  if (document == nullptr) return Impossible(__LINE__);
  if (workspace.AddSheetItem(nullptr, parent, entry.name.c_str(), file.c_str(), workspace.GetFolder().c_str(), document,
                             id, kSheetTemplate) == 0) {
    // The document was created before its item, so a refused item must take the document's frame
    // with it, or a sheet outside the workspace would stay on the screen.
    frame_.GetDocumentFrame(document)->close();
    return RefuseName(entry.name);
  }
  document->UpdateTitle(entry.name.c_str());
  document->SetDocumentId(id);
  WorkspaceItem* item = workspace.GetItemByDocument(document);
  if (item == nullptr) return Impossible(__LINE__);
  workspace.SetItemDocument(*item, document);
  document->MarkItemModified();  // written by the next save, edited or not
  workspace.SetModified(1);
  frame_.SetActiveDocument(document);
  // Called once the new sheet is open, so that its view is among those that get the colours.
  frame_.ApplyEnvironmentColors();
  return 1;
}

int WorkspaceTool::AddExistingSheetCommand(TreeNode parent) {
  FileChooserRequest request = FileChooserRequest::Make(false, "Add Existing Sheet", kSheetFilter, "dfb");
  request.folder = GetIDEConfiguration().ideOptions.folder_lastprojectdir.GetSafeString();
  const std::optional<std::string> picked = ChooseFile(frame_.DialogParent(), request);
  if (!picked) return 0;
  // A sheet of the data folder joins as the user's copy.
  std::string why;
  const std::string chosen = UserCopies::ForThisUser().Open(*picked, &why);
  if (chosen.empty()) {
    Tell(platform::Format("An error occourred loading the file\n%s", *picked) + "\n" + why);
    return 0;
  }
  WorkspaceManager& workspace = GetWorkspaceManager();
  // The user's copy is looked up, not the file picked, because the copy is what an earlier adding
  // would have put in the workspace.
  if (IsFileInWorkspace(chosen)) {
    Tell(platform::Format("The file %s is already present in the workspace and can't be added\n", chosen));
    return 0;
  }
  if (RefusedSheetName(TitleOf(chosen))) return 0;
  // The file is read into a temporary editor only to prove that it loads with the current library.
  // The contents are dropped, and the item is added below without a document, so no window opens.
  SchemaEditor scratch;
  scratch.SetLibrary(GetSymbolLibrary());
  SheetFileSize size;
  if (WorkspaceManager::ReadSheetFile(scratch, chosen.c_str(), size, &why) == 0) {
    Tell(platform::Format("An error occourred loading the file\n%s", chosen) + "\n" + why);
    return 0;
  }
  if (workspace.AddSheetItem(nullptr, parent, TitleOf(chosen).c_str(), chosen.c_str(), workspace.GetFolder().c_str(),
                             nullptr, workspace.GetNewDocumentId(), kSheetTemplate) == 0)
    return RefuseName(TitleOf(chosen));
  workspace.SetModified(1);
  return 1;
}

bool WorkspaceTool::IsFileInWorkspace(const std::string& path) {
  WorkspaceWalk walk(GetWorkspaceManager());
  for (std::optional<WorkspaceItem> item = walk.First(); item; item = walk.Next()) {
    const bool document = item->type == WSITEM_SHEET || item->type == WSITEM_SCRIPT;
    // Case is ignored, so "Pump.dfb" and "pump.dfb" count as the same file even where the disk
    // keeps them apart. Items other than sheets and scripts are passed over.
    if (document && kQC_String(item->filePath.c_str()).CompareNoCase(path.c_str()) == 0) return true;
  }
  return false;
}

int WorkspaceTool::ImportSheetCommand(TreeNode parent) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  FbdImportPaths paths;
  paths.folder = workspace.GetFolder().c_str();
  if (GetDialogTable().Run(kDialogFbdImport, frame_.DialogParent(), paths) != QDialog::Accepted) return 0;
  const std::string source = paths.source.GetSafeString();
  const std::string destination = paths.destination.GetSafeString();
  if (RefusedSheetName(TitleOf(destination))) return 0;
  if (platform::PathExists(destination) &&
      Ask(platform::Format("A file named \"%s\" already exists in your project folder\nIf you press <OK> the "
                           "existing file will be replaced by the new imported document\nWould you replace the "
                           "file?\n",
                           destination),
          platform::MessageButtons::YesNo, platform::MessageIcon::Question) != platform::kAnswerYes)
    return 0;
  // Agreeing to replace the file does not help when it belongs to an item already: the workspace
  // may not hold the same file twice. The test stands before the copy, so the item's file is not
  // overwritten.
  if (workspace.GetItemByPath(destination) != nullptr) {
    Tell(platform::Format("A file named %s already exists in your workspace and can't be added twice\n", destination));
    return 0;
  }
  // When the source already is the destination there is nothing to copy, and the file is imported
  // where it lies.
  if (source != destination && !CopyOver(source, destination)) return Impossible(__LINE__, destination.c_str());
  auto* document = static_cast<SchemaEditorDoc*>(frame_.CreateDocumentFromTemplate(kSheetTemplate));
  if (document == nullptr) return Impossible(__LINE__);
  TreeNode added = kNoNode;
  SheetFileSize size;
  if (workspace.AddExistingSheet(&added, parent, document, *document->GetSheet(), destination.c_str(),
                                 workspace.GetFolder().c_str(), size) == 0) {
    frame_.GetDocumentFrame(document)->close();
    return 0;
  }
  // The size was read from the file by AddExistingSheet and is given to the document here, before
  // its view is refreshed.
  document->SetSheetSize(size.width, size.height);
  document->UpdateTitle(PathUtility::GetFileName(kQC_String(destination.c_str())).GetSafeString());
  WorkspaceItem* item = workspace.GetItemByTreeItem(added);
  if (item == nullptr) return Impossible(__LINE__);
  workspace.SetItemDocument(*item, document);
  if (SheetDocumentView* view = document->GetEditorView()) view->OnEditRefresh();
  // A failed save is reported but does not undo the import: the sheet stays in the tree, open in
  // its editor.
  if (frame_.SaveItemDocument(*item) == 0) Impossible(__LINE__, destination.c_str());
  workspace.SetModified(1);
  frame_.SetMainTitle(destination);
  SetLastProjectFolder(destination);
  return 1;
}

int WorkspaceTool::RenameItemCommand(TreeNode node) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  WorkspaceItem* item = workspace.GetItemByTreeItem(node);
  if (item == nullptr) return 0;
  // Depends on the order of the item types: those from project to script can be renamed, and for
  // the rest the command ends quietly.
  if (item->type < WSITEM_PROJECT || item->type > WSITEM_SCRIPT) return 1;
  NameEntry entry;
  entry.title = "Rename";
  entry.name = item->displayName;
  if (GetDialogTable().Run(kDialogRename, frame_.DialogParent(), entry) != QDialog::Accepted) return 1;
  // Tested before the unchanged name below, so a sheet whose present name breaks the rules is told
  // so even if the user just presses OK.
  if (item->type == WSITEM_SHEET && RefusedSheetName(entry.name)) return 0;
  if (entry.name == item->displayName) return 1;
  if (workspace.RenameItem(item, entry.name.c_str()) == 0) return RefuseName(entry.name);
  // The tree now has another name for the item, so the frame is asked to follow.
  frame_.FollowWorkspaceSheets();
  return 1;
}

int WorkspaceTool::DeleteItemCommand(TreeNode node) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  WorkspaceItem* item = workspace.GetItemByTreeItem(node);
  if (item == nullptr) return Impossible(__LINE__);
  // A folder takes everything below it along, so it has its own question. Sheets and scripts share
  // the other one, and the remaining types cannot be deleted here. Declining returns 1, like any
  // handled command.
  if (item->type == WSITEM_FOLDER) {
    if (!Confirmed("Are you sure to remove this folder and all the document(s) grouped inside?\n"
                   "Operation will only affect the project leaving the file(s) on disk"))
      return 1;
    return RemoveBranchCommand(node);
  }
  if (item->type != WSITEM_SHEET && item->type != WSITEM_SCRIPT) return 1;
  if (!Confirmed("Are you sure to remove this document from the Workspace?\n"
                 "Operation will only affect the project leaving the file on disk"))
    return 1;
  return RemoveBranchCommand(node);
}

int WorkspaceTool::RemoveProjectCommand(TreeNode node, const char* question) {
  // A node without an item and a declined question both end with 1, and nothing is touched.
  if (GetWorkspaceManager().GetItemByTreeItem(node) == nullptr || !Confirmed(question)) return 1;
  return RemoveBranchCommand(node);
}

// The open documents of the node's item and of every item below it are offered for
// saving and closed, one walk at a time, then the node goes.
int WorkspaceTool::RemoveBranchCommand(TreeNode node) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  // Takes an id and looks the item up afresh, because asking and closing may change the item that
  // was found before.
  const auto closeItem = [this, &workspace](uint16_t id) {
    WorkspaceItem* item = workspace.GetItemById(id);
    if (item == nullptr || item->document == nullptr) return;
    frame_.AskSaveItemDocument(*item);
    frame_.CloseItemDocument(*item);
    // The loop below ends only when no open document is left under the node. An item that still
    // held its document after the close would be found again and again, so the pointer is cleared
    // here.
    if (item->document != nullptr) workspace.SetItemDocument(*item, nullptr);
  };
  // The node's own item is handled apart, since OpenDocumentBelow looks only at items beneath it.
  if (const WorkspaceItem* self = workspace.GetItemByTreeItem(node); self != nullptr && self->document != nullptr)
    closeItem(self->documentId);
  while (const std::optional<WorkspaceItem> below = OpenDocumentBelow(workspace, node)) closeItem(below->documentId);
  // The items go only now that their documents are closed; before that, open documents would be
  // left without an item to save to.
  workspace.RemoveItem(node);
  workspace.SetModified(1);
  frame_.FollowWorkspaceSheets();
  return 1;
}

int WorkspaceTool::AddLibraryCommand() {
  WorkspaceManager& workspace = GetWorkspaceManager();
  // The library is added under the project's node, so without a project there is no place for it
  // and the answer is 0.
  const WorkspaceItem* project = workspace.GetItemByType(WSITEM_PROJECT);
  if (project == nullptr) return 0;
  return workspace.AddLibrary(project->treeNode, "FBL");
}

// ------------------------------------------------------------------ before a build

int WorkspaceTool::SaveBeforeBuild() {
  // The question appears only when something is modified, and any answer but yes returns 0 with
  // nothing saved.
  if (WorkspaceModifiedFlags() != 0 &&
      Ask("Workspace, configuration, environment settings or documents was touched but not saved,\nwould you save?",
          platform::MessageButtons::YesNo, platform::MessageIcon::Question) != platform::kAnswerYes)
    return 0;
  // Reached without a question when nothing is modified, so this save runs each time the method
  // returns 1.
  frame_.SaveAllDocuments();
  return 1;
}
