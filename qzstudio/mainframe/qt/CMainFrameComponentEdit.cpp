// The main frame's component-edit units: a sheet document of mode 'L' (template
// 930), drawn white, tied to a new workspace item of type 10 under the node the
// workspace tree names, with the first free "Unit%d" as its name.
#include <QMdiSubWindow>

#include "commons/streams/RaiseError.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "qzstudio/dialogs/NameEntryRules.h"
#include "qzstudio/mainframe/qt/CMainFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"

namespace {

constexpr const char* kComponentSource = "mainframe/components";
constexpr int kComponentMissingData = 1;
constexpr const char* kUnitExtension = "fbl";
// The view's colour scheme and grid colour, and the renderer's colours made white.
constexpr int kComponentColorScheme = 5;
constexpr int kGridSlot = 5;
constexpr platform::Color kGridColor = 0;
constexpr platform::Color kWhite = 0xFFFFFF;
constexpr int kWhiteRendererColors[] = {9, 10, 11, 12, 15, 16, 13, 14, 17, 18, 19, 26, 27};

// Internal error 1 at the line; 0.
int FailComponent(int line) {
  RaiseError(kComponentMissingData, 0, 1, kComponentSource, line, nullptr);
  return 0;
}

// The first "Unit%d" that no item of the workspace and no file of its folder has.
std::string FreeUnitName(WorkspaceManager& workspace) {
  for (int number = 1;; ++number) {
    const std::string name = platform::Format("Unit%d", number);
    const std::string file = NewFileName(workspace.GetFolder(), name, kUnitExtension);
    if (workspace.GetItemByPath(file) != nullptr || platform::PathExists(file)) continue;
    WorkspaceWalk walk(workspace);
    bool taken = false;
    for (auto item = walk.First(); item && !taken; item = walk.Next()) taken = item->displayName == name;
    if (!taken) return name;
  }
}

}  // namespace

QZ3BaseDoc* CMainFrame::NewComponentDocument() {
  auto owned = std::make_unique<SchemaEditorDoc>();
  auto* frame = new SchemaEditorFrame(*owned);
  auto* document = static_cast<SchemaEditorDoc*>(StartNewDocument(std::move(owned), frame));
  if (document == nullptr) return nullptr;
  document->SetMode(SchemaEditorDoc::kComponentEdit);
  InstallOtherDocumentCloser();
  SchemaEditorView& view = frame->GetView();
  view.SetColorScheme(kComponentColorScheme);
  view.Painting().SetColorSlot(kGridSlot, kGridColor);
  for (const int index : kWhiteRendererColors) document->GetBackView().SetColor(index, kWhite);
  return document;
}

int CMainFrame::NewComponentEditDocument(TreeNode parent) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  const uint16_t id = workspace.GetNewDocumentId();
  QZ3BaseDoc* document = CreateDocumentFromTemplate(kComponentTemplate);
  if (document == nullptr) return FailComponent(__LINE__);
  const std::string name = FreeUnitName(workspace);
  const std::string file = NewFileName(workspace.GetFolder(), name, kUnitExtension);
  if (workspace.AddComponentItem(nullptr, parent, name.c_str(), file.c_str(), workspace.GetFolder().c_str(), document,
                                 id, kComponentTemplate) == 0) {
    GetDocumentFrame(document)->close();
    return FailComponent(__LINE__);
  }
  return TieNewItemDocument(document, id, name) ? 1 : FailComponent(__LINE__);
}
