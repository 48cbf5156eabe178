#include "qzstudio/workspace/WorkspaceSave.h"

#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/docbase/QZ3BaseDoc.h"
#include "qzstudio/workspace/WorkspaceProjectFile.h"

namespace {

bool IsEditedDocument(const WorkspaceItem& item) {
  return (item.type == WSITEM_SHEET || item.type == WSITEM_SCRIPT) && item.document != nullptr;
}

// Yes without asking, else the user's answer to the question.
bool Agreed(bool withoutAsking, const std::string& question) {
  return withoutAsking || platform::ShowMessage("", question, platform::MessageButtons::YesNo,
                                                platform::MessageIcon::Question) == platform::kAnswerYes;
}

void OfferDocument(WorkspaceFrame& frame, const WorkspaceItem& item, bool saveWithoutAsking, bool closeDocuments) {
  SaveModifiedDocument(frame, item, saveWithoutAsking);
  if (closeDocuments && item.IsOpened() != 0) frame.CloseItemDocument(item);
}

}  // namespace

int SaveModifiedDocument(WorkspaceFrame& frame, const WorkspaceItem& item, bool saveWithoutAsking) {
  if (item.document == nullptr || !item.document->IsModified()) return 1;
  if (Agreed(saveWithoutAsking,
             platform::Format("Document %s was touched but not saved,\nwould you save?", item.filePath)))
    frame.SaveItemDocument(item);
  return 1;
}

int SaveWorkspace(const char* path) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  // A closed workspace keeps its path; its files stay as they are.
  if (path == nullptr || *path == '\0' || workspace.IsOpened() == 0) return 0;
  // Both files are written whole and flushed before either replaces its old self, the
  // project file first: a save that stops between the two renames leaves the new
  // workspace file complete beside the old one, and opening the workspace puts it in
  // place (CompleteWorkspaceSave).
  FileReplacement workspaceFile(path);
  std::vector<uint8_t> bytes;
  if (!workspace.StageWorkspaceFile(workspaceFile, bytes)) return 0;
  platform::SaveFile projectFile(WorkspaceProjectFilePath(path));
  if (StageWorkspaceProjectFile(projectFile, bytes, workspace.DocumentIdsInFile()) != 1) return 0;
  return workspace.CommitWorkspaceFile(workspaceFile, &projectFile) ? 1 : 0;
}

uint32_t WorkspaceModifiedFlags() {
  WorkspaceManager& workspace = GetWorkspaceManager();
  uint32_t flags = workspace.IsModified() != 0 ? kWorkspaceModified : 0;
  WorkspaceWalk walk(workspace);
  for (std::optional<WorkspaceItem> item = walk.First(); item; item = walk.Next()) {
    if (IsEditedDocument(*item) && item->document->IsModified()) flags |= kDocumentModified;
  }
  return flags;
}

int CloseWorkspace(bool saveWithoutAsking, bool closeDocuments) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  if (workspace.IsModified() != 0 &&
      Agreed(saveWithoutAsking, "Workspace was touched but not saved,\nwould you save?")) {
    SaveWorkspace(GetWorkspaceState().GetProjectFile().GetSafeString());
  }
  if (WorkspaceFrame* frame = workspace.GetFrame()) {
    WorkspaceWalk walk(workspace);
    for (std::optional<WorkspaceItem> item = walk.First(); item; item = walk.Next()) {
      if (IsEditedDocument(*item)) OfferDocument(*frame, *item, saveWithoutAsking, closeDocuments);
    }
  }
  if (closeDocuments) workspace.Close();
  return 1;
}
