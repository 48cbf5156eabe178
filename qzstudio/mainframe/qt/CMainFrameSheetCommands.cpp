// The main frame's side of the sheet views' commands: the current sheet window's
// view answers first for the commands it knows, and the menu and toolbar items of
// those commands show its check marks.
#include <QAction>
#include <QMdiSubWindow>

#include "qzstudio/mainframe/qt/CMainFrame.h"
#include "qzstudio/mainframe/qt/MDIClientWindow.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"

SchemaEditorView* CMainFrame::ActiveSheetView() const {
  auto* frame = mdiClient_ != nullptr ? dynamic_cast<SchemaEditorFrame*>(mdiClient_->currentSubWindow()) : nullptr;
  return frame != nullptr ? &frame->GetView() : nullptr;
}

void CMainFrame::UpdateSheetCommandChecks() {
  if (mdiClient_ == nullptr || mdiClient_->currentSubWindow() == nullptr) return;
  SchemaEditorView* view = ActiveSheetView();
  if (view == nullptr) {
    for (QAction* action : sheetChecks_) action->setChecked(false);
    return;
  }
  for (const auto& [id, action] : actions_) {
    const SheetCommandState state = view->QueryCommand(id);
    if (!state.handled || (!state.checked && !action->isCheckable())) continue;
    if (!action->isCheckable()) sheetChecks_.push_back(action);
    action->setCheckable(true);
    action->setChecked(state.checked);
  }
}
