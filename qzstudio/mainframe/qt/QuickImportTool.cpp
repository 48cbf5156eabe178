/*
 * Turns one picked file into a saved workspace of a single sheet. The questions and the file copy
 * come first and the open workspace is closed only after them, so a cancel or a failed copy leaves
 * it as it was. Then the sheet is read into a new document, a default tree is built, the sheet is
 * added to it, document and item are tied to each other, and the whole is saved. From the copy on,
 * a failing step is logged with its line and ends the import with 0.
 */
#include "qzstudio/mainframe/qt/QuickImportTool.h"

#include <QMdiSubWindow>

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/PathUtility.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/mainframe/FileCopies.h"
#include "qzstudio/mainframe/UserCopies.h"
#include "qzstudio/sheeteditor/SchemaEditorDoc.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "qzstudio/workspace/WorkspaceSave.h"

namespace {

constexpr const char* kQuickImportSource = "mainframe/quickimport";

// Gives 0 so that a failing step can log and return in one statement; the import passes the
// sheet's path as the text.
int Failed(int line, const std::string& what) {
  LogMessage(what.c_str(), kQuickImportSource, line);
  return 0;
}

}  // namespace

// The workspace's colours are the environment's once the sheet is in.
QuickImportTool::QuickImportTool(FrameServices& frame, CommandRegistry& commands) : frame_(frame) {
  commands.Add(kCmdQuickFbdImport, [this] {
    QuickFbdImport();
    // The import's result is not looked at, so this runs after a cancelled or failed one too.
    frame_.ApplyEnvironmentColors();
  });
}

int QuickImportTool::PickFbdFile(std::string& path) {
  FileChooserRequest request = FileChooserRequest::Make(false, "Quick FBD Import", "FBD Files (*.fbd)|*.fbd||", "qzw");
  request.folder = GetIDEConfiguration().ideOptions.folder_lastprojectdir.GetSafeString();
  const std::optional<std::string> chosen = ChooseFile(frame_.DialogParent(), request);
  if (!chosen) return 0;
  // A file of the data folder is imported from the user's copy: the sheet and the
  // workspace it makes are written beside it.
  std::string why;
  path = UserCopies::ForThisUser().Open(*chosen, &why);
  if (!path.empty()) return 1;
  platform::ShowMessage("", platform::Format("An error occourred loading the file\n%s", *chosen) + "\n" + why);
  return 0;
}

int QuickImportTool::ConfirmOverwrite(const std::string& path) {
  if (!platform::PathExists(path)) return 1;
  const int answer = platform::ShowMessage(
      "",
      platform::Format("A file named \"%s\" already exists in your project folder\nIf you press <OK> the existing file "
                       "will be overwritten\nWould you replace the file?\n",
                       path),
      platform::MessageButtons::YesNo, platform::MessageIcon::Question);
  return answer == platform::kAnswerNo ? 0 : 1;
}

int QuickImportTool::QuickFbdImport() {
  std::string source;
  if (PickFbdFile(source) == 0) return 0;
  kQC_String folderText;
  PathUtility::GetFolder(folderText, kQC_String(source.c_str()));
  const std::string folder = folderText.GetSafeString();
  // The new files differ from the picked one by extension alone: /work/pump.fbd gives the sheet
  // /work/pump.dfb and the workspace /work/pump.qzw.
  const std::string sheetPath = WithExtension(source, SchemaEditor::kSheetFileExtension);
  const std::string title = PathUtility::GetTitle(kQC_String(source.c_str())).GetSafeString();
  const std::string workspacePath = WithExtension(source, "qzw");
  // A picked sheet file is its own target: it stops here, before it could be copied over itself
  // and before the open workspace is closed.
  if (source == sheetPath) return 1;
  if (ConfirmOverwrite(sheetPath) == 0) return 0;
  if (!CopyOver(source, sheetPath)) return Failed(__LINE__, sheetPath);

  frame_.CloseWorkspaceCommand();
  auto* document = static_cast<SchemaEditorDoc*>(frame_.CreateDocumentFromTemplate(kSheetTemplate));
  if (document == nullptr) return Failed(__LINE__, sheetPath);
  SheetFileSize size;
  if (WorkspaceManager::ReadSheetFile(*document->GetSheet(), sheetPath.c_str(), size) == 0) {
    // No workspace item refers to the document yet, so its window is closed here; otherwise an
    // unread sheet would stay open.
    frame_.GetDocumentFrame(document)->close();
    return Failed(__LINE__, sheetPath);
  }
  WorkspaceManager& workspace = GetWorkspaceManager();
  // The project variables are a global list: emptied here, they do not carry over from the
  // previous workspace.
  GetProjectVariables().RemoveAllItems();
  workspace.CreateDefaultTree(1, title.c_str(), 1);
  workspace.SetFolder(folder);
  const WorkspaceItem* sources = workspace.GetItemByType(WSITEM_SOURCE_FOLDER);
  TreeNode added = kNoNode;
  if (sources == nullptr ||
      workspace.AddSheetForDocument(&added, sources->treeNode, document, sheetPath.c_str(), folder.c_str()) == 0) {
    frame_.GetDocumentFrame(document)->close();
    return Failed(__LINE__, sheetPath);
  }
  // The link is made both ways: the document takes the id of the item just added, and the item
  // takes the document.
  WorkspaceItem* item = workspace.GetItemByTreeItem(added);
  document->SetDocumentId(item->documentId);
  workspace.SetItemDocument(*item, document);
  // A size with a zero side is not applied: 800 by 0 leaves the document the size it has.
  if (size.width != 0 && size.height != 0) document->SetSheetSize(size.width, size.height);
  document->UpdateTitle(title.c_str());
  if (SheetDocumentView* view = document->GetEditorView()) view->OnEditRefresh();
  document->SetWorkspaceItemState(1);

  WorkspaceState& state = GetWorkspaceState();
  // SaveAllDocuments takes no path, so the workspace file's name and the modified and opened marks
  // are set before it is called.
  state.SetFromWorkspaceFile(kQC_String(workspacePath.c_str()));
  workspace.SetModified(1);
  workspace.SetOpened(1);
  frame_.SetMainTitle(sheetPath);
  frame_.SaveAllDocuments();
  frame_.SetLastProjectFolder(source);
  return 1;
}
