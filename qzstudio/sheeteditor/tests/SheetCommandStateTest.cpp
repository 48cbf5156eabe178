// The sheet view's enabling and check rules, row by row: the editing rules (debug
// mode, a process other than live control), idle-only commands, the history, the
// selection and the clipboard, the summary tab, the tool and switch check marks.
#include <gtest/gtest.h>

#include <functional>

#include "qzstudio/core/ActionTable.h"
#include "qzstudio/sheeteditor/SheetCommandState.h"

namespace {

using Change = std::function<void(SheetCommandContext&)>;

// Everything that any rule asks for is there: a normal sheet, nothing running.
SheetCommandContext Everything() {
  // Members not set here keep their defaults, which must describe a sheet with no process running
  // and no special mode: rows with an empty change expect their command to be enabled.
  SheetCommandContext c;
  c.canUndo = c.canRedo = c.hasSelection = c.hasObjects = c.canPaste = c.libraryShortcuts = true;
  return c;
}

// Each shared change overwrites a single member, so a row that uses one differs from Everything()
// in exactly that condition.
const Change kDebug = [](SheetCommandContext& c) { c.mode = 'D'; };
const Change kBuild = [](SheetCommandContext& c) { c.processMask = 0x4; };
// Unlike 0x4, this mask leaves wire and paste enabled; export and import are still refused under
// it.
const Change kLiveControl = [](SheetCommandContext& c) { c.processMask = 0x200; };
// A mode other than 'D' that must not block copying.
const Change kComponentEdit = [](SheetCommandContext& c) { c.mode = 'L'; };

// One enabling case: `change` is applied to a fresh context, and an empty one leaves that context
// as it is.
struct Row {
  // Printed when a check fails, as the loop gives no other hint to the row.
  const char* what;
  uint16_t id;
  Change change;
  bool enabled;
};

TEST(SheetCommandState, EnablingFollowsTheRulesOfEachCommand) {
  // Rows for one command vary one condition at a time. Export, for example, is enabled with
  // everything present and refused in turn for live control, an empty sheet and a missing
  // selection, while import needs neither objects nor a selection.
  const Row rows[] = {
      {"pointer on a sheet", kCmdPointer, {}, true},
      {"pointer in a debug diagram", kCmdPointer, kDebug, false},
      {"wire while building", kCmdPlaceWire, kBuild, false},
      {"wire while live control runs", kCmdPlaceWire, kLiveControl, true},
      {"zoom fit in a debug diagram", kCmdZoomFit, kDebug, false},
      {"zoom 1:1 on the summary tab", kCmdZoomOneToOne, [](auto& c) { c.currentTab = 1; }, false},
      {"zoom 1:1 on the summary tab while building", kCmdZoomOneToOne,
       [](auto& c) {
         // Tab 1 alone disables zoom 1:1, as the row before shows. With mask 0x4 set as well the
         // command is expected to be enabled, so the tab rule must not be tested without looking
         // at the process.
         c.currentTab = 1;
         c.processMask = 0x4;
       },
       true},
      {"zoom 1:1 in a debug diagram", kCmdZoomOneToOne, kDebug, false},
      {"centre zoom in a debug diagram", kCmdZoomInCentre, kDebug, true},
      {"undo", kCmdUndo, {}, true},
      {"undo without history", kCmdUndo, [](auto& c) { c.canUndo = false; }, false},
      {"undo in a debug diagram", kCmdUndo, kDebug, false},
      {"redo without a step to redo", kCmdRedo, [](auto& c) { c.canRedo = false; }, false},
      {"cut without a selection", kCmdCut, [](auto& c) { c.hasSelection = false; }, false},
      {"copy while building", kCmdCopy, kBuild, false},
      {"copy in a component edit unit", kCmdCopy, kComponentEdit, true},
      {"paste without sheet objects on the clipboard", kCmdPaste, [](auto& c) { c.canPaste = false; }, false},
      {"paste while live control runs", kCmdPaste, kLiveControl, true},
      {"export", kCmdExportBlock, {}, true},
      {"export while live control runs", kCmdExportBlock, kLiveControl, false},
      {"export of an empty sheet", kCmdExportBlock, [](auto& c) { c.hasObjects = false; }, false},
      {"export without a selection", kCmdExportBlock, [](auto& c) { c.hasSelection = false; }, false},
      {"import on an empty sheet", kCmdImportBlock, [](auto& c) { c.hasObjects = c.hasSelection = false; }, true},
      {"import while live control runs", kCmdImportBlock, kLiveControl, false},
      {"save all in a debug diagram", kCmdSaveAll, kDebug, false},
      {"save all while building", kCmdSaveAll, kBuild, true},
      {"GND shortcut", kCmdPlaceGnd, {}, true},
      {"PWR shortcut without the frame's flag", kCmdPlacePwr, [](auto& c) { c.libraryShortcuts = false; }, false},
      {"PWR shortcut in a debug diagram", kCmdPlacePwr, kDebug, false},
      {"grid in a debug diagram", kCmdGrid, kDebug, true},
      {"sheet properties while building", kCmdSheetProperties, kBuild, true},
      {"Ctrl+Shift+O in a debug diagram", kCmdShortcutOutput, kDebug, true},
  };
  for (const Row& row : rows) {
    // Built anew for each row, so that no change leaks into the next one.
    SheetCommandContext c = Everything();
    // Calling an empty std::function throws std::bad_function_call, hence the test for rows with
    // {}.
    if (row.change) row.change(c);
    const SheetCommandState state = GetSheetCommandState(row.id, c);
    // Holds for disabled rows too: a greyed command still belongs to the sheet view, which is
    // different from one it does not know.
    EXPECT_TRUE(state.handled) << row.what;
    EXPECT_EQ(state.enabled, row.enabled) << row.what;
  }
}

// Compares `checked` only, so a row here says nothing about whether the command is enabled.
TEST(SheetCommandState, CheckMarksFollowTheToolTheEditModeAndTheSwitches) {
  struct Check {
    const char* what;
    uint16_t id;
    Change change;
    bool checked;
  };
  // Pointer, select area and zoom out follow `tool`, while place component and wire follow
  // `editMode`. The number 11 therefore checks zoom out in one member and place component in the
  // other.
  const Check rows[] = {
      {"pointer with the pointer tool", kCmdPointer, [](auto& c) { c.tool = 2; }, true},
      {"select area with the pointer tool", kCmdSelectArea, [](auto& c) { c.tool = 2; }, false},
      {"zoom out with tool 11", kCmdZoomOut, [](auto& c) { c.tool = 11; }, true},
      {"place component in edit mode 11", kCmdPlaceComponent, [](auto& c) { c.editMode = 11; }, true},
      {"place component with tool 4 but edit mode 1", kCmdPlaceComponent,
       [](auto& c) {
         // Sets both members to show that the tool does not count for this command: tool 4 leaves
         // the mark off as long as the edit mode is not 11.
         c.tool = 4;
         c.editMode = 1;
       },
       false},
      {"wire in edit mode 12", kCmdPlaceWire, [](auto& c) { c.editMode = 12; }, true},
      {"grid on", kCmdGrid, [](auto& c) { c.grid = true; }, true},
      {"reference grid off", kCmdReferenceGrid, {}, false},
      {"node numbers on", kCmdNodeNumbers, [](auto& c) { c.nodeNumbers = true; }, true},
      {"pin help on", kCmdPinHelp, [](auto& c) { c.pinHelp = true; }, true},
      {"undo never", kCmdUndo, {}, false},
  };
  for (const Check& row : rows) {
    SheetCommandContext c = Everything();
    if (row.change) row.change(c);
    EXPECT_EQ(GetSheetCommandState(row.id, c).checked, row.checked) << row.what;
  }
}

// An id the view does not handle must give a state equal to a default-built one, even when the
// context grants everything.
TEST(SheetCommandState, CommandsOfOtherWindowsAreNotTheSheetViews) {
  // The loop needs one element type for the braced list, so each constant is converted to
  // uint16_t.
  for (uint16_t id :
       {uint16_t{kCmdLookWindows7}, uint16_t{kCmdContextCopy}, uint16_t{kCmdPrint}, uint16_t{kCmdCompile}})
    EXPECT_EQ(GetSheetCommandState(id, Everything()), SheetCommandState{}) << id;
}

}  // namespace
