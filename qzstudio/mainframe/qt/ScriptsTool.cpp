/*
 * Opens, creates and compiles the script items of the workspace tree and takes the Edit commands
 * for the active script window. The tree's requests arrive as messages with a tree node in lParam;
 * the node leads to the workspace item, and the item to its file and document. Opening and
 * creating both get their document from the frame by the template registered here, and then tie it
 * to the item through the item's id.
 */
#include "qzstudio/mainframe/qt/ScriptsTool.h"

#include <QMdiSubWindow>

#include "commons/streams/PathUtility.h"
#include "commons/streams/RaiseError.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptEditorFrame.h"
#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptEditorView.h"
#include "qzstudio/build/ArmBuild.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/NameEntryRules.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/mainframe/qt/MDIClientWindow.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "qzstudio/workspacepane/WorkSpaceTreeCtrl.h"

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
// The table is the full set the script editor takes: for an id not in it, the two Edit functions
// below answer that the command is not theirs. Cut and Paste also need a writable text, while Copy
// needs only a selection.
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

ScriptsTool::ScriptsTool(FrameServices& frame, CommandRegistry& commands) : frame_(frame) {
  frame_.AddDocumentTemplate(kScriptTemplate, [this] { return NewBasicScriptDocument(); });
  const auto node = [](intptr_t lParam) { return static_cast<TreeNode>(lParam); };
  commands.AddMessage(kCmdOpenDocument,
                      [this, node](uintptr_t, intptr_t lParam) -> intptr_t { return OpenTreeItem(node(lParam)); });
  commands.AddMessage(kCmdNewScript,
                      [this, node](uintptr_t, intptr_t lParam) -> intptr_t { return NewScriptDocument(node(lParam)); });
  commands.AddMessage(kCmdCompileScript,
                      [node](uintptr_t, intptr_t lParam) -> intptr_t { return CompileScriptItem(node(lParam)); });
}

// Null when the frame has no client window, when no window is active, or when the active one is
// not a script's, which the cast tells.
BasicScriptEditorView* ScriptsTool::ActiveScriptView() const {
  auto* frame = frame_.GetMDIClient() != nullptr
                    ? dynamic_cast<BasicScriptEditorFrame*>(frame_.GetMDIClient()->currentSubWindow())
                    : nullptr;
  return frame != nullptr ? &frame->GetView() : nullptr;
}

// No value means that the script editor has no say, which is not the same as false. With a script
// active and nothing to undo, Undo gives false; with a sheet active it gives no value.
std::optional<bool> ScriptsTool::IsEditCommandEnabled(uint16_t id) const {
  const ScriptEditCommand* command = FindScriptEditCommand(id);
  const BasicScriptEditorView* view = command != nullptr ? ActiveScriptView() : nullptr;
  if (view == nullptr) return std::nullopt;
  return command->enabled(*view);
}

// The command's enable rule is not tested here. True says that a script view was given the
// command, not that its text changed.
bool ScriptsTool::RunEditCommand(uint16_t id) {
  const ScriptEditCommand* command = FindScriptEditCommand(id);
  BasicScriptEditorView* view = command != nullptr ? ActiveScriptView() : nullptr;
  if (view == nullptr) return false;
  command->run(*view);
  return true;
}

QZ3BaseDoc* ScriptsTool::NewBasicScriptDocument() {
  auto owned = std::make_unique<BasicScriptEditorDoc>();
  // The frame is built on a reference to the document, so it must be made before the pointer is
  // moved away in the next statement.
  auto* frame = new BasicScriptEditorFrame(*owned);
  return frame_.StartNewDocument(std::move(owned), frame);
}

int ScriptsTool::OpenTreeItem(TreeNode node) {
  const WorkspaceItem* item = GetWorkspaceManager().GetItemByTreeItem(node);
  if (item == nullptr) return 0;
  if (item->type == WSITEM_SCRIPT) return OpenScriptItem(node);
  // A sheet gives 1 only when its document could be opened; items of other types give 0.
  return item->type == WSITEM_SHEET && frame_.OpenItemDocumentById(item->documentId) != nullptr ? 1 : 0;
}

int ScriptsTool::OpenScriptItem(TreeNode node) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  WorkspaceItem* item = workspace.GetItemByTreeItem(node);
  if (item == nullptr) return FailScript(__LINE__);
  // A script already open has its window brought forward instead of a second document made for the
  // same file.
  if (item->IsOpened() != 0 && item->document != nullptr) {
    if (QMdiSubWindow* frame = frame_.GetDocumentFrame(item->document))
      frame_.GetMDIClient()->setActiveSubWindow(frame);
    return 1;
  }
  // Tested before a document is made, so a script whose file has gone leaves no empty window
  // behind.
  if (!WorkspaceManager::ItemFileExists(*item)) return 0;
  auto* document = static_cast<BasicScriptEditorDoc*>(frame_.CreateDocumentFromTemplate(kScriptTemplate));
  if (document == nullptr) return FailScript(__LINE__);
  if (item->documentId == 0) FailScript(__LINE__);
  document->SetDocumentId(item->documentId);
  frame_.SetActiveDocument(document);
  if (document->OnOpenDocument(item->filePath.c_str()) == 0) {
    // The load failed and the item was not tied to this document, so the document gives up the
    // item's id before its window is closed.
    document->SetDocumentId(0);
    frame_.GetDocumentFrame(document)->close();
    return 0;
  }
  // The item gets the document only after a successful load; until then it still counts as not
  // open, and a later request can try again.
  workspace.SetItemDocument(*item, document);
  document->UpdateTitle(PathUtility::GetFileName(kQC_String(item->filePath.c_str())).GetSafeString());
  workspace.RefreshItemImage(*item);
  return 1;
}

// An unknown id gives a quiet 0, whereas an unknown node passed to OpenScriptItem raises the
// internal error.
int ScriptsTool::OpenScriptItemById(uint16_t id) {
  const WorkspaceItem* item = GetWorkspaceManager().GetItemById(id);
  return item != nullptr ? OpenScriptItem(item->treeNode) : 0;
}

// Makes the tree item and its editor window but writes no script file itself: the document is only
// marked for the next save.
int ScriptsTool::NewScriptDocument(TreeNode parent) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  NameEntry entry;
  entry.folder = workspace.GetFolder();
  if (GetDialogTable().Run(kDialogNewScript, frame_.DialogParent(), entry) != QDialog::Accepted) return 0;
  // Taken after the dialog is accepted, and passed both to the new item and to the document's tie,
  // so that the two carry the same id.
  const uint16_t id = workspace.GetNewDocumentId();
  auto* document = static_cast<BasicScriptEditorDoc*>(frame_.CreateDocumentFromTemplate(kScriptTemplate));
  if (document == nullptr) return FailScript(__LINE__);
  const std::string file = NewFileName(workspace.GetFolder(), entry.name, BasicScriptEditorDoc::kExtension);
  if (workspace.AddScriptItem(nullptr, parent, entry.name.c_str(), file.c_str(), workspace.GetFolder().c_str(),
                              document, id, kScriptTemplate) == 0) {
    // The item was not added, so the window made for it is closed again.
    frame_.GetDocumentFrame(document)->close();
    return FailScript(__LINE__);
  }
  if (!frame_.TieNewItemDocument(document, id, entry.name)) return FailScript(__LINE__);
  if (platform::PathExists(file) &&
      platform::ShowMessage(
          "", platform::Format("File \"%s\" already exists\nAre you sure do you want to overwrite?", file),
          platform::MessageButtons::OkCancel, platform::MessageIcon::Question) != platform::kAnswerOk) {
    return 0;
  }
  document->MarkItemModified();  // written by the next save, edited or not
  return 1;
}

// The result is 0 whether the script was compiled or not, so the sender of the message cannot read
// the outcome from it.
int ScriptsTool::CompileScriptItem(TreeNode node) {
  const WorkspaceItem* item = GetWorkspaceManager().GetItemByTreeItem(node);
  // The build's context is the build thread's while it runs.
  if (item == nullptr || item->type != WSITEM_SCRIPT || RunningProcessMask_Test(RUNNING_BUILD) != 0) return 0;
  // The compiler is given the path of the item's file, not the document that may be open on it.
  ArmBuild_CompileOneScript(kQC_String(item->filePath.c_str()), GetBuildContext());
  return 0;
}
