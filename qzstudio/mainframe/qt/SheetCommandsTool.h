// The frame's side of the sheet views' commands: the current sheet window's view
// answers first for the commands it knows, and the menu and toolbar items of those
// commands show its check marks. The view's keys that are accelerators too live on the
// window, so that they reach the current sheet's view wherever the keyboard is in it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "qzstudio/mainframe/CommandRegistry.h"
#include "qzstudio/mainframe/FrameServices.h"

class QAction;
class SchemaEditorView;

class SheetCommandsTool {
 public:
  SheetCommandsTool(FrameServices& frame, CommandRegistry& commands);

  // The view of the current sheet window; null when the current window is no sheet.
  SchemaEditorView* ActiveSheetView() const;
  // The check marks of the current sheet view's commands on their actions; none
  // while the current window is another document's.
  void UpdateSheetCommandChecks(const std::map<uint16_t, QAction*>& actions);

 private:
  FrameServices& frame_;
  // The actions a sheet view has checked, cleared when no sheet window is current.
  std::vector<QAction*> sheetChecks_;
};
