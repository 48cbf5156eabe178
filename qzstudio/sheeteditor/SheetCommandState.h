// The commands of the sheet view and when each is enabled and checked: one pure
// function over a snapshot of what the rules look at (the document's mode, the
// running processes, the sheet's history, selection and clipboard, the tool and the
// display switches), so that menus, toolbars and tests read the same table.
#pragma once

#include <cstdint>

// The sheet view's command ids (menus, toolbars, accelerators and context menus).
enum SheetCommand : uint16_t {
  kSheetCmdPointer = 32810,
  kSheetCmdPlaceComponent = 32811,
  kSheetCmdPlaceWire = 32812,
  kSheetCmdSelectArea = 32813,
  kSheetCmdPlaceText = 32814,
  kSheetCmdPlaceBitmap = 32815,
  kSheetCmdZoomIn = 32816,
  kSheetCmdZoomOut = 32817,
  kSheetCmdZoomFit = 32818,
  kSheetCmdZoomOneToOne = 32819,
  kSheetCmdZoomInCentre = 32820,
  kSheetCmdZoomOutCentre = 32821,
  kSheetCmdExportBlock = 32822,
  kSheetCmdImportBlock = 32823,
  kSheetCmdShortcutFirst = 32824,  // Ctrl+Shift+G, T, K, I, N, R, O
  kSheetCmdShortcutLast = 32830,
  kSheetCmdSaveAll = 32831,
  kSheetCmdPlaceGnd = 32832,
  kSheetCmdPlacePwr = 32835,
  kSheetCmdTest = 32836,
  kSheetCmdCtrlW = 32864,
  kSheetCmdGrid = 32865,
  kSheetCmdNoAction = 32873,
  kSheetCmdNodeNumbers = 32874,
  kSheetCmdPinHelp = 32875,
  kSheetCmdReferenceGrid = 32876,
  kSheetCmdSheetProperties = 32957,
  kSheetCmdCopy = 57634,
  kSheetCmdCut = 57635,
  kSheetCmdPaste = 57637,
  kSheetCmdUndo = 57643,
  kSheetCmdRedo = 57644,
};

// What the enabling rules of the sheet view look at.
struct SheetCommandContext {
  char mode = 'N';           // the document's mode letter
  uint32_t processMask = 0;  // the running-process mask
  uint8_t tool = 2;          // the view's tool
  uint8_t editMode = 1;      // the sheet's edit mode
  int currentTab = 0;        // the frame's selected tab (1: the summary)
  bool canUndo = false;
  bool canRedo = false;
  bool hasSelection = false;      // the selection list is not empty
  bool hasObjects = false;        // the sheet holds objects
  bool canPaste = false;          // the clipboard holds sheet objects of the view's kind
  bool libraryShortcuts = false;  // the main frame's library shortcut flag
  bool grid = false;
  bool referenceGrid = false;
  bool nodeNumbers = false;
  bool pinHelp = false;
};

struct SheetCommandState {
  bool handled = false;  // the sheet view has the command
  bool enabled = false;
  bool checked = false;
  bool operator==(const SheetCommandState&) const = default;
};

// The state of a command in the context; not handled for a command the view lacks.
SheetCommandState GetSheetCommandState(uint16_t id, const SheetCommandContext& context);
