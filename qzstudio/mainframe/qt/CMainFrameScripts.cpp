// The main frame's script documents: a script item of the workspace opened in its
// editor (or brought to the front), a new script named through the new-script
// dialog, made empty under a folder of the tree, and one script compiled and
// assembled from the tree's menu; the Edit menu's undo, redo and clipboard commands
// on the script editor of the current window.
#include <QMdiSubWindow>

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/PathUtility.h"
#include "commons/streams/RaiseError.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptEditorFrame.h"
#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptEditorView.h"
#include "qzstudio/build/ArmBuild.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/CompilerMessages.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/NameEntryRules.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/mainframe/qt/CMainFrame.h"
#include "qzstudio/mainframe/qt/MDIClientWindow.h"
#include "qzstudio/threads/RunningProcessMask.h"

namespace {

constexpr const char* kScriptSource = "mainframe/scripts";
constexpr int kScriptMissingData = 1;

// Internal error 1 at the line; 0.
int FailScript(int line) {
  RaiseError(kScriptMissingData, 0, 1, kScriptSource, line, nullptr);
  return 0;
}

using ScriptView = BasicScriptEditorView;

// An Edit command as the script editor takes it: when it is enabled and what it does.
struct ScriptEditCommand {
  uint16_t id;
  bool (*enabled)(const ScriptView&);
  void (*run)(ScriptView&);
};
// Undo and redo go by the editor's history alone. Copy works on a read-only script, while Cut also
// needs write access and Paste needs both write access and a clipboard the editor can take.
constexpr ScriptEditCommand kScriptEditCommands[] = {
    {kCmdUndo, [](const ScriptView& v) { return v.isUndoAvailable(); }, [](ScriptView& v) { v.undo(); }},
    {kCmdRedo, [](const ScriptView& v) { return v.isRedoAvailable(); }, [](ScriptView& v) { v.redo(); }},
    {kCmdCut, [](const ScriptView& v) { return v.hasSelectedText() && !v.isReadOnly(); },
     [](ScriptView& v) { v.cut(); }},
    {kCmdCopy, [](const ScriptView& v) { return v.hasSelectedText(); }, [](ScriptView& v) { v.copy(); }},
    {kCmdPaste,
     [](const ScriptView& v) { return !v.isReadOnly() && v.SendScintilla(QsciScintillaBase::SCI_CANPASTE) != 0; },
     [](ScriptView& v) { v.paste(); }},
};

const ScriptEditCommand* FindScriptEditCommand(uint16_t id) {
  for (const ScriptEditCommand& command : kScriptEditCommands) {
    if (command.id == id) return &command;
  }
  return nullptr;
}

}  // namespace

// No current window and a window of another kind both fail the cast, so either gives null, as does
// a main frame that has no client window.
BasicScriptEditorView* CMainFrame::ActiveScriptView() const {
  auto* frame = mdiClient_ != nullptr ? dynamic_cast<BasicScriptEditorFrame*>(mdiClient_->currentSubWindow()) : nullptr;
  return frame != nullptr ? &frame->GetView() : nullptr;
}

// Three answers: no value when the command is not in the table or no script editor is current,
// otherwise the table's true or false. Copy with nothing selected gives false; Copy with a sheet
// in front gives no value, which leaves the decision to the caller.
std::optional<bool> CMainFrame::IsScriptCommandEnabled(uint16_t id) const {
  const ScriptEditCommand* command = FindScriptEditCommand(id);
  // The view is looked up only for a known command, so a view in hand also means the command
  // pointer is not null.
  const BasicScriptEditorView* view = command != nullptr ? ActiveScriptView() : nullptr;
  if (view == nullptr) return std::nullopt;
  return command->enabled(*view);
}

// True means the script editor took the command, not that it changed anything. The enable rule is
// not asked here.
bool CMainFrame::RunScriptCommand(uint16_t id) {
  const ScriptEditCommand* command = FindScriptEditCommand(id);
  BasicScriptEditorView* view = command != nullptr ? ActiveScriptView() : nullptr;
  if (view == nullptr) return false;
  command->run(*view);
  return true;
}

QZ3BaseDoc* CMainFrame::NewBasicScriptDocument() {
  auto owned = std::make_unique<BasicScriptEditorDoc>();
  // The frame refers to the document object itself, which stays where it is when its ownership
  // moves on to StartNewDocument.
  auto* frame = new BasicScriptEditorFrame(*owned);
  return StartNewDocument(std::move(owned), frame);
}

int CMainFrame::OpenTreeItem(TreeNode node) {
  const WorkspaceItem* item = GetWorkspaceManager().GetItemByTreeItem(node);
  if (item == nullptr) return 0;
  if (item->type == WSITEM_SCRIPT) return OpenScriptItem(node);
  return item->type == WSITEM_SHEET && OpenItemDocumentById(item->documentId) != nullptr ? 1 : 0;
}

int CMainFrame::OpenScriptItem(TreeNode node) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  WorkspaceItem* item = workspace.GetItemByTreeItem(node);
  if (item == nullptr) return FailScript(__LINE__);
  // An open script is not loaded twice: its window comes to the front, and the answer is 1 even
  // when no window is found for it.
  if (item->IsOpened() != 0 && item->document != nullptr) {
    if (QMdiSubWindow* frame = GetDocumentFrame(item->document)) mdiClient_->setActiveSubWindow(frame);
    return 1;
  }
  // Checked before a document is made, so a missing file leaves no empty editor window behind.
  if (!platform::IsRegularFile(item->filePath)) {
    const std::string report =
        platform::Format("Failed to load document %s, file not existing or not accessible", item->filePath);
    LogMessage(report.c_str(), kScriptSource, __LINE__);
    CompilerMessagePushInfo(report.c_str());
    platform::ShowMessage("",
                          platform::Format("Document %s is not accessible or no longer exists.\n"
                                           "No documents will be opened",
                                           item->filePath),
                          platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    return 0;
  }
  auto* document = static_cast<BasicScriptEditorDoc*>(CreateDocumentFromTemplate(kScriptTemplate));
  if (document == nullptr) return FailScript(__LINE__);
  if (item->documentId == 0) FailScript(__LINE__);
  document->SetDocumentId(item->documentId);
  SetActiveDocument(document);
  if (document->OnOpenDocument(item->relativePath.c_str()) == 0) {
    // The id was given before loading; taking it back first means the closing document no longer
    // carries the id of an item that stays unopened.
    document->SetDocumentId(0);
    GetDocumentFrame(document)->close();
    return 0;
  }
  // Reached only after a successful load, so a script that fails to open leaves its item untied.
  workspace.SetItemDocument(*item, document);
  document->UpdateTitle(PathUtility::GetFileName(kQC_String(item->filePath.c_str())).GetSafeString());
  workspace.RefreshItemImage(*item);
  return 1;
}

int CMainFrame::OpenScriptItemById(uint16_t id) {
  const WorkspaceItem* item = GetWorkspaceManager().GetItemById(id);
  return item != nullptr ? OpenScriptItem(item->treeNode) : 0;
}

// Works from the dialog to the workspace: name, id, document, item, then the tie between the last
// two. Cancelling the dialog returns before any of them is made.
int CMainFrame::NewScriptDocument(TreeNode parent) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  NameEntry entry;
  entry.folder = workspace.GetFolder();
  if (GetDialogTable().Run(kDialogNewScript, this, entry) != QDialog::Accepted) return 0;
  const uint16_t id = workspace.GetNewDocumentId();
  auto* document = static_cast<BasicScriptEditorDoc*>(CreateDocumentFromTemplate(kScriptTemplate));
  if (document == nullptr) return FailScript(__LINE__);
  const std::string file = NewFileName(workspace.GetFolder(), entry.name, BasicScriptEditorDoc::kExtension);
  if (workspace.AddScriptItem(nullptr, parent, entry.name.c_str(), file.c_str(), workspace.GetFolder().c_str(),
                              document, id, kScriptTemplate) == 0) {
    // Without an item the new window would stand for nothing in the tree, so it is closed before
    // the failure is raised.
    GetDocumentFrame(document)->close();
    return FailScript(__LINE__);
  }
  if (!TieNewItemDocument(document, id, entry.name)) return FailScript(__LINE__);
  if (platform::PathExists(file) &&
      platform::ShowMessage(
          "", platform::Format("File \"%s\" already exists\nAre you sure do you want to overwrite?", file),
          platform::MessageButtons::OkCancel, platform::MessageIcon::Question) != platform::kAnswerOk) {
    return 0;
  }
  return 1;
}

// The item must already be in the workspace with this document, because it is found by the
// document. When none is found the answer is false, with title and id already set on the document.
// New component units are tied here too.
bool CMainFrame::TieNewItemDocument(QZ3BaseDoc* document, uint16_t id, const std::string& name) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  document->UpdateTitle(name.c_str());
  document->SetDocumentId(id);
  WorkspaceItem* item = workspace.GetItemByDocument(document);
  if (item == nullptr) return false;
  workspace.SetItemDocument(*item, document);
  document->SetWorkspaceItemState(1);
  workspace.SetModified(1);
  SetActiveDocument(document);
  return true;
}

// The answer is 0 whether or not the script was compiled, so callers learn nothing from it. The
// build is handed the item's file path, not its open document.
int CMainFrame::CompileScriptItem(TreeNode node) {
  const WorkspaceItem* item = GetWorkspaceManager().GetItemByTreeItem(node);
  // The build's context is the build thread's while it runs.
  if (item == nullptr || item->type != WSITEM_SCRIPT || RunningProcessMask_Test(RUNNING_BUILD) != 0) return 0;
  ArmBuild_CompileOneScript(kQC_String(item->filePath.c_str()), GetBuildContext());
  return 0;
}
