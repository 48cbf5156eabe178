// The IDE's own window messages, each named once: what controls, panes, dialogs,
// documents and worker threads post to their owners and to the main frame.
#pragma once

#include <cstdint>

// A control's notification to its parent, sent at once (the system's notify
// message): wParam the control id, lParam the address of the NotifyHeader the event
// carries. The codes of the header: clicks and double clicks of either button.
inline constexpr uint32_t WM_NOTIFY = 0x004E;
inline constexpr int32_t NM_CLICK = -2;
inline constexpr int32_t NM_DBLCLK = -3;
inline constexpr int32_t NM_RCLICK = -5;
inline constexpr int32_t NM_RDBLCLK = -6;
struct NotifyHeader {
  const void* from = nullptr;  // the control (its QWidget address)
  uintptr_t id = 0;
  int32_t code = 0;
  bool operator==(const NotifyHeader&) const = default;
};
// Tree control: a drag begins, an item is dropped, the selection changes.
inline constexpr uint32_t USERMSG_TREE_BEGINDRAG = 1074;
inline constexpr uint32_t USERMSG_TREE_DROP = 1075;
inline constexpr uint32_t USERMSG_TREE_SELCHANGED = 1078;
// Multi-purpose button clicked.
inline constexpr uint32_t USERMSG_MPB_CLICKED = 1104;
// Spin control and filtered edit notifications.
inline constexpr uint32_t USERMSG_SPIN_CHANGED = 1124;
inline constexpr uint32_t USERMSG_EDIT_CHANGED = 1125;
inline constexpr uint32_t USERMSG_EDIT_ENTER = 1126;
inline constexpr uint32_t USERMSG_EDIT_KILLFOCUS = 1127;
inline constexpr uint32_t USERMSG_INPUT_CHANGED = 1128;
// Notifications of dialogs and sheets to their owner: wParam the window (its
// QWidget address), lParam the dialog's template id or the sheet's notify value.
inline constexpr uint32_t USERMSG_PAGE_APPLIED = 1194;
inline constexpr uint32_t USERMSG_PAGE_APPLY_NOW = 1195;
// Combo box and output window notifications; an output line double-clicked.
inline constexpr uint32_t USERMSG_CONTROL_NOTIFY = 1294;
inline constexpr uint32_t USERMSG_OUTPUT_DBLCLK = 1295;
// A sheet view painted (the main frame has no use for it).
inline constexpr uint32_t USERMSG_SHEETVIEW_PAINTED = 1425;
// Message pane: go to a message's source (opening it, or only if it is open).
inline constexpr uint32_t USERMSG_GOTO_SOURCE = 1430;
inline constexpr uint32_t USERMSG_GOTO_SOURCE_IF_OPEN = 1432;
// A document became the active one; the debug document changes.
inline constexpr uint32_t USERMSG_DOCUMENT_ACTIVATED = 1440;
// A right click on a document's tab (wParam the document's workspace item id).
inline constexpr uint32_t USERMSG_DOCUMENT_CONTEXTMENU = 1441;
inline constexpr uint32_t USERMSG_CHANGE_DEBUG_DOCUMENT = 1443;
// List control notifications.
inline constexpr uint32_t USERMSG_LIST_SELECT = 1524;
inline constexpr uint32_t USERMSG_LIST_RCLICK = 1525;
inline constexpr uint32_t USERMSG_LIST_DBLCLK = 1527;
inline constexpr uint32_t USERMSG_LIST_RCLICK_EMPTY = 1528;
// A grid's in-place edit ended (wParam 0, lParam the row in the low word and the
// column in the high word).
inline constexpr uint32_t USERMSG_GRID_ENDEDIT = 1824;
// The editable list's in-place edit ended: wParam 0, lParam the address of the
// record of that end (its text or its chosen key) that the event carries.
inline constexpr uint32_t USERMSG_EDITLIST_ENDEDIT = 2044;
// The thread-complete message every IDE worker posts to the main frame at its end
// (wParam the result, lParam the process code).
inline constexpr uint32_t USERMSG_THREAD_COMPLETE = 0x590;
// Posted to the debug diagram's view after each good status poll: wParam the flags
// and lParam the first counter (the cycle count) of the live-control thread's status
// record.
inline constexpr uint32_t USERMSG_DEBUG_STATUS = 1427;
// The print preview ends (sent to the main frame by the preview's close commands);
// the same number as the debug status, which goes to a debug view.
inline constexpr uint32_t USERMSG_PREVIEW_UPDATE = 0x593;
// Posted to the debug diagram's view after a successful animation read.
inline constexpr uint32_t USERMSG_ANIMATION_READY = 0x594;
// Posted to the main frame by the live-control thread when a poll reads the program
// stopped by the controller's watchdog after a run it knew started: once per stop.
inline constexpr uint32_t USERMSG_WATCHDOG_STOP = 1436;
// The environment sheet's Apply (lParam the sheet); the main frame takes no action.
inline constexpr uint32_t USERMSG_CONFIG_APPLIED = 1431;
// The main frame's start-up has completed.
inline constexpr uint32_t USERMSG_IDE_INIT_COMPLETE = 0x595;
// The watch list's right-click menu chose a command (posted by the watch window to
// itself: wParam the command, lParam the row's item data).
inline constexpr uint32_t USERMSG_WATCH_MENU_COMMAND = 0x5EA;
// The compiling dialog is to close.
inline constexpr uint32_t USERMSG_CLOSE_COMPILING_DIALOG = 0x5A4;
// A balloon tip's time ran out.
inline constexpr uint32_t USERMSG_BALLOON_EXPIRED = 5026;
// A scroll pane lays its contents out again.
inline constexpr uint32_t USERMSG_SCROLLPANE_RELAYOUT = 12024;
