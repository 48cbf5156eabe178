/*
 * Works out how a command of the sheet shows by finding its row in the command table and switching
 * on the row's rule. The mode and the process mask are first reduced to a few flags, which the
 * rules combine with the context. An unknown id, or a rule that is not the sheet's, gives the
 * default state with handled false, which differs from a command that is handled but disabled.
 */
#include "qzstudio/sheeteditor/SheetCommandState.h"

#include "qzstudio/core/ActionTable.h"

namespace {

constexpr uint32_t kLiveControlProcess = 0x200;
constexpr int kSummaryTab = 1;

// A tool command: its tool (checked while that tool is on) or, for the placing tools
// whose state is the sheet's, its edit mode.
struct ToolCheck {
  uint16_t id;
  uint8_t tool;
  uint8_t editMode;
};
constexpr ToolCheck kToolChecks[] = {
    {kCmdPointer, 2, 0}, {kCmdSelectArea, 3, 0}, {kCmdPlaceText, 6, 0},       {kCmdPlaceBitmap, 7, 0},
    {kCmdZoomIn, 10, 0}, {kCmdZoomOut, 11, 0},   {kCmdPlaceComponent, 0, 11}, {kCmdPlaceWire, 0, 12},
};

SheetCommandState Enabled(bool enabled, bool checked = false) { return SheetCommandState{true, enabled, checked}; }

bool ToolChecked(uint16_t id, const SheetCommandContext& c) {
  for (const ToolCheck& row : kToolChecks) {
    // Tool 0 in a row sends the check to the edit mode: kCmdPlaceWire is checked while editMode is
    // 12, whatever the tool.
    if (row.id == id) return row.tool != 0 ? c.tool == row.tool : c.editMode == row.editMode;
  }
  return false;
}

}  // namespace

SheetCommandState GetSheetCommandState(uint16_t id, const SheetCommandContext& c) {
  const CommandAction* action = FindCommandAction(id);
  if (action == nullptr) return SheetCommandState{};
  const bool debug = c.mode == 'D';
  const bool otherProcess = (c.processMask & ~kLiveControlProcess) != 0;
  const bool editing = !debug && !otherProcess;
  // Stricter than editing: with mask 0x200 editing holds but idle does not, so block export and
  // import are off while live control runs.
  const bool idle = c.processMask == 0;
  using R = CommandRule;
  switch (action->rule) {
    case R::kSheetAlways: return Enabled(true);
    case R::kSheetTool: return Enabled(editing, ToolChecked(id, c));
    case R::kSheetEditing: return Enabled(editing);
    // On the summary tab this is enabled only while another process runs: mask 0 or 0x200 disables
    // it there, 0x4 enables it.
    case R::kSheetZoomOneToOne: return Enabled(!debug && (otherProcess || c.currentTab != kSummaryTab));
    case R::kSheetUndo: return Enabled(editing && c.canUndo);
    case R::kSheetRedo: return Enabled(editing && c.canRedo);
    case R::kSheetSelection: return Enabled(editing && c.hasSelection);
    case R::kSheetPaste: return Enabled(editing && c.canPaste);
    case R::kSheetExportBlock: return Enabled(!debug && c.hasObjects && idle && c.hasSelection);
    case R::kSheetImportBlock: return Enabled(!debug && idle);
    case R::kSheetNotDebug: return Enabled(!debug);
    case R::kSheetLibraryShortcut: return Enabled(!debug && c.libraryShortcuts);
    case R::kSheetGrid: return Enabled(true, c.grid);
    case R::kSheetReferenceGrid: return Enabled(true, c.referenceGrid);
    case R::kSheetNodeNumbers: return Enabled(true, c.nodeNumbers);
    case R::kSheetPinHelp: return Enabled(true, c.pinHelp);
    default: return SheetCommandState{};  // the frame's
  }
}
