/*
 * Makes new component-edit units when the workspace tree asks for one. Construction registers a
 * document template with the frame and a message handler with the command registry; the handler
 * asks the frame for that template, which calls back here to build the white sheet window. The
 * unit then gets a free name, a workspace item and, through the frame, the tie between item and
 * document. A failed step raises an internal error and gives 0.
 */
#include "qzstudio/mainframe/qt/ComponentEditTool.h"

#include <QMdiSubWindow>

#include "commons/streams/RaiseError.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/dialogs/NameEntryRules.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "qzstudio/workspacepane/WorkSpaceTreeCtrl.h"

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
  // With a file for Unit1 in the folder and an item displayed as Unit2, the result is Unit3. The
  // count starts at 1 on each call, so a number that has become free is used again.
  for (int number = 1;; ++number) {
    const std::string name = platform::Format("Unit%d", number);
    const std::string file = NewFileName(workspace.GetFolder(), name, kUnitExtension);
    if (workspace.GetItemByPath(file) != nullptr || platform::PathExists(file)) continue;
    // A free path says nothing about shown names, so these are searched as well, up to the first
    // match.
    WorkspaceWalk walk(workspace);
    bool taken = false;
    for (auto item = walk.First(); item && !taken; item = walk.Next()) taken = item->displayName == name;
    if (!taken) return name;
  }
}

}  // namespace

ComponentEditTool::ComponentEditTool(FrameServices& frame, CommandRegistry& commands) : frame_(frame) {
  frame_.AddDocumentTemplate(kComponentTemplate, [this] { return NewComponentDocument(); });
  // The message's second argument carries the tree node the unit goes under; the handler's 0 says
  // nothing of success.
  commands.AddMessage(kCmdEditComponent, [this](uintptr_t, intptr_t lParam) {
    NewComponentEditDocument(static_cast<TreeNode>(lParam));
    return intptr_t{0};
  });
}

QZ3BaseDoc* ComponentEditTool::NewComponentDocument() {
  auto owned = std::make_unique<SchemaEditorDoc>();
  auto* frame = new SchemaEditorFrame(*owned);
  auto* document = static_cast<SchemaEditorDoc*>(frame_.StartNewDocument(std::move(owned), frame));
  // The frame window is touched only once the document has been accepted.
  if (document == nullptr) return nullptr;
  document->SetMode(SchemaEditorDoc::kComponentEdit);
  frame_.InstallOtherDocumentCloser();
  SchemaEditorView& view = frame->GetView();
  view.SetColorScheme(kComponentColorScheme);
  view.Painting().SetColorSlot(kGridSlot, kGridColor);
  for (const int index : kWhiteRendererColors) document->GetBackView().SetColor(index, kWhite);
  return document;
}

int ComponentEditTool::NewComponentEditDocument(TreeNode parent) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  const uint16_t id = workspace.GetNewDocumentId();
  QZ3BaseDoc* document = frame_.CreateDocumentFromTemplate(kComponentTemplate);
  if (document == nullptr) return FailComponent(__LINE__);
  const std::string name = FreeUnitName(workspace);
  const std::string file = NewFileName(workspace.GetFolder(), name, kUnitExtension);
  if (workspace.AddComponentItem(nullptr, parent, name.c_str(), file.c_str(), workspace.GetFolder().c_str(), document,
                                 id, kComponentTemplate) == 0) {
    // The document exists before the item, so a refused item must take its window down again.
    frame_.GetDocumentFrame(document)->close();
    return FailComponent(__LINE__);
  }
  return frame_.TieNewItemDocument(document, id, name) ? 1 : FailComponent(__LINE__);
}
