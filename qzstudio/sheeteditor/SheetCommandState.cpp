#include "qzstudio/sheeteditor/SheetCommandState.h"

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
    {kSheetCmdPointer, 2, 0},         {kSheetCmdSelectArea, 3, 0}, {kSheetCmdPlaceText, 6, 0},
    {kSheetCmdPlaceBitmap, 7, 0},     {kSheetCmdZoomIn, 10, 0},    {kSheetCmdZoomOut, 11, 0},
    {kSheetCmdPlaceComponent, 0, 11}, {kSheetCmdPlaceWire, 0, 12},
};

SheetCommandState Enabled(bool enabled, bool checked = false) { return SheetCommandState{true, enabled, checked}; }

}  // namespace

SheetCommandState GetSheetCommandState(uint16_t id, const SheetCommandContext& c) {
  const bool debug = c.mode == 'D';
  const bool otherProcess = (c.processMask & ~kLiveControlProcess) != 0;
  const bool editing = !debug && !otherProcess;
  const bool idle = c.processMask == 0;
  for (const ToolCheck& row : kToolChecks) {
    if (row.id == id) return Enabled(editing, row.tool != 0 ? c.tool == row.tool : c.editMode == row.editMode);
  }
  if (id >= kSheetCmdShortcutFirst && id <= kSheetCmdShortcutLast) return Enabled(true);
  if (id >= kSheetCmdPlaceGnd && id <= kSheetCmdPlacePwr) return Enabled(!debug && c.libraryShortcuts);
  switch (id) {
    case kSheetCmdZoomFit: return Enabled(editing);
    case kSheetCmdZoomOneToOne: return Enabled(!debug && (otherProcess || c.currentTab != kSummaryTab));
    case kSheetCmdZoomInCentre:
    case kSheetCmdZoomOutCentre:
    case kSheetCmdNoAction:
    case kSheetCmdSheetProperties:
    case kSheetCmdTest:
    case kSheetCmdCtrlW: return Enabled(true);
    case kSheetCmdUndo: return Enabled(editing && c.canUndo);
    case kSheetCmdRedo: return Enabled(editing && c.canRedo);
    case kSheetCmdCut:
    case kSheetCmdCopy: return Enabled(editing && c.hasSelection);
    case kSheetCmdPaste: return Enabled(editing && c.canPaste);
    case kSheetCmdExportBlock: return Enabled(!debug && c.hasObjects && idle && c.hasSelection);
    case kSheetCmdImportBlock: return Enabled(!debug && idle);
    case kSheetCmdSaveAll: return Enabled(!debug);
    case kSheetCmdGrid: return Enabled(true, c.grid);
    case kSheetCmdReferenceGrid: return Enabled(true, c.referenceGrid);
    case kSheetCmdNodeNumbers: return Enabled(true, c.nodeNumbers);
    case kSheetCmdPinHelp: return Enabled(true, c.pinHelp);
    default: return SheetCommandState{};
  }
}
