// When the sheet view's commands are enabled and checked: one pure function over a
// snapshot of what the rules look at (the document's mode, the running processes, the
// sheet's history, selection and clipboard, the tool and the display switches). Which
// rule a command follows is its row's in the command table (core/ActionTable).
#pragma once

#include <cstdint>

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
