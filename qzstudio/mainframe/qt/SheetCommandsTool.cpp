/*
 * Reaches the sheet view of the current MDI window through the frame and copies its command states
 * onto the window's actions. Actions that a view has checked are remembered, so that their marks
 * can be taken away once another kind of window is current.
 */
#include "qzstudio/mainframe/qt/SheetCommandsTool.h"

#include <QAction>
#include <QMdiSubWindow>

#include "qzstudio/core/ActionTable.h"
#include "qzstudio/mainframe/qt/MDIClientWindow.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"

SheetCommandsTool::SheetCommandsTool(FrameServices& frame, CommandRegistry& commands) : frame_(frame) {
  // An action with an empty view key or an empty accelerator gets no window shortcut.
  for (const CommandAction& action : CommandActions()) {
    if (*action.viewKey != '\0' && *action.accelerator != '\0') commands.AddWindowShortcut(action.id);
  }
}

SchemaEditorView* SheetCommandsTool::ActiveSheetView() const {
  const MDIClientWindow* area = frame_.GetMDIClient();
  auto* frame = area != nullptr ? dynamic_cast<SchemaEditorFrame*>(area->currentSubWindow()) : nullptr;
  return frame != nullptr ? &frame->GetView() : nullptr;
}

void SheetCommandsTool::UpdateSheetCommandChecks(const std::map<uint16_t, QAction*>& actions) {
  const MDIClientWindow* area = frame_.GetMDIClient();
  if (area == nullptr || area->currentSubWindow() == nullptr) return;
  SchemaEditorView* view = ActiveSheetView();
  if (view == nullptr) {
    for (QAction* action : sheetChecks_) action->setChecked(false);
    return;
  }
  for (const auto& [id, action] : actions) {
    const SheetCommandState state = view->QueryCommand(id);
    // An unchecked command leaves a plain action plain. It becomes checkable at its first check,
    // and so enters the list below once only.
    if (!state.handled || (!state.checked && !action->isCheckable())) continue;
    if (!action->isCheckable()) sheetChecks_.push_back(action);
    action->setCheckable(true);
    action->setChecked(state.checked);
  }
}
