// The sheet view's enabling and check rules, row by row: the editing rules (debug
// mode, a process other than live control), idle-only commands, the history, the
// selection and the clipboard, the summary tab, the tool and switch check marks.
#include <gtest/gtest.h>

#include <functional>

#include "qzstudio/sheeteditor/SheetCommandState.h"

namespace {

using Change = std::function<void(SheetCommandContext&)>;

// Everything that any rule asks for is there: a normal sheet, nothing running.
SheetCommandContext Everything() {
  SheetCommandContext c;
  c.canUndo = c.canRedo = c.hasSelection = c.hasObjects = c.canPaste = c.libraryShortcuts = true;
  return c;
}

const Change kDebug = [](SheetCommandContext& c) { c.mode = 'D'; };
const Change kBuild = [](SheetCommandContext& c) { c.processMask = 0x4; };
const Change kLiveControl = [](SheetCommandContext& c) { c.processMask = 0x200; };
const Change kComponentEdit = [](SheetCommandContext& c) { c.mode = 'L'; };

struct Row {
  const char* what;
  uint16_t id;
  Change change;
  bool enabled;
};

TEST(SheetCommandState, EnablingFollowsTheRulesOfEachCommand) {
  const Row rows[] = {
      {"pointer on a sheet", kSheetCmdPointer, {}, true},
      {"pointer in a debug diagram", kSheetCmdPointer, kDebug, false},
      {"wire while building", kSheetCmdPlaceWire, kBuild, false},
      {"wire while live control runs", kSheetCmdPlaceWire, kLiveControl, true},
      {"zoom fit in a debug diagram", kSheetCmdZoomFit, kDebug, false},
      {"zoom 1:1 on the summary tab", kSheetCmdZoomOneToOne, [](auto& c) { c.currentTab = 1; }, false},
      {"zoom 1:1 on the summary tab while building", kSheetCmdZoomOneToOne,
       [](auto& c) {
         c.currentTab = 1;
         c.processMask = 0x4;
       },
       true},
      {"zoom 1:1 in a debug diagram", kSheetCmdZoomOneToOne, kDebug, false},
      {"centre zoom in a debug diagram", kSheetCmdZoomInCentre, kDebug, true},
      {"undo", kSheetCmdUndo, {}, true},
      {"undo without history", kSheetCmdUndo, [](auto& c) { c.canUndo = false; }, false},
      {"undo in a debug diagram", kSheetCmdUndo, kDebug, false},
      {"redo without a step to redo", kSheetCmdRedo, [](auto& c) { c.canRedo = false; }, false},
      {"cut without a selection", kSheetCmdCut, [](auto& c) { c.hasSelection = false; }, false},
      {"copy while building", kSheetCmdCopy, kBuild, false},
      {"copy in a component edit unit", kSheetCmdCopy, kComponentEdit, true},
      {"paste without sheet objects on the clipboard", kSheetCmdPaste, [](auto& c) { c.canPaste = false; }, false},
      {"paste while live control runs", kSheetCmdPaste, kLiveControl, true},
      {"export", kSheetCmdExportBlock, {}, true},
      {"export while live control runs", kSheetCmdExportBlock, kLiveControl, false},
      {"export of an empty sheet", kSheetCmdExportBlock, [](auto& c) { c.hasObjects = false; }, false},
      {"export without a selection", kSheetCmdExportBlock, [](auto& c) { c.hasSelection = false; }, false},
      {"import on an empty sheet", kSheetCmdImportBlock, [](auto& c) { c.hasObjects = c.hasSelection = false; }, true},
      {"import while live control runs", kSheetCmdImportBlock, kLiveControl, false},
      {"save all in a debug diagram", kSheetCmdSaveAll, kDebug, false},
      {"save all while building", kSheetCmdSaveAll, kBuild, true},
      {"GND shortcut", kSheetCmdPlaceGnd, {}, true},
      {"PWR shortcut without the frame's flag", kSheetCmdPlacePwr, [](auto& c) { c.libraryShortcuts = false; }, false},
      {"PWR shortcut in a debug diagram", kSheetCmdPlacePwr, kDebug, false},
      {"grid in a debug diagram", kSheetCmdGrid, kDebug, true},
      {"sheet properties while building", kSheetCmdSheetProperties, kBuild, true},
      {"Ctrl+Shift+O in a debug diagram", kSheetCmdShortcutLast, kDebug, true},
  };
  for (const Row& row : rows) {
    SheetCommandContext c = Everything();
    if (row.change) row.change(c);
    const SheetCommandState state = GetSheetCommandState(row.id, c);
    EXPECT_TRUE(state.handled) << row.what;
    EXPECT_EQ(state.enabled, row.enabled) << row.what;
  }
}

TEST(SheetCommandState, CheckMarksFollowTheToolTheEditModeAndTheSwitches) {
  struct Check {
    const char* what;
    uint16_t id;
    Change change;
    bool checked;
  };
  const Check rows[] = {
      {"pointer with the pointer tool", kSheetCmdPointer, [](auto& c) { c.tool = 2; }, true},
      {"select area with the pointer tool", kSheetCmdSelectArea, [](auto& c) { c.tool = 2; }, false},
      {"zoom out with tool 11", kSheetCmdZoomOut, [](auto& c) { c.tool = 11; }, true},
      {"place component in edit mode 11", kSheetCmdPlaceComponent, [](auto& c) { c.editMode = 11; }, true},
      {"place component with tool 4 but edit mode 1", kSheetCmdPlaceComponent,
       [](auto& c) {
         c.tool = 4;
         c.editMode = 1;
       },
       false},
      {"wire in edit mode 12", kSheetCmdPlaceWire, [](auto& c) { c.editMode = 12; }, true},
      {"grid on", kSheetCmdGrid, [](auto& c) { c.grid = true; }, true},
      {"reference grid off", kSheetCmdReferenceGrid, {}, false},
      {"node numbers on", kSheetCmdNodeNumbers, [](auto& c) { c.nodeNumbers = true; }, true},
      {"pin help on", kSheetCmdPinHelp, [](auto& c) { c.pinHelp = true; }, true},
      {"undo never", kSheetCmdUndo, {}, false},
  };
  for (const Check& row : rows) {
    SheetCommandContext c = Everything();
    if (row.change) row.change(c);
    EXPECT_EQ(GetSheetCommandState(row.id, c).checked, row.checked) << row.what;
  }
}

TEST(SheetCommandState, CommandsOfOtherWindowsAreNotTheSheetViews) {
  for (uint16_t id : {uint16_t{32809}, uint16_t{32837}, uint16_t{57607}, uint16_t{32880}})
    EXPECT_EQ(GetSheetCommandState(id, Everything()), SheetCommandState{}) << id;
}

}  // namespace
