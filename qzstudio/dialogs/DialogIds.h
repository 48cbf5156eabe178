// The ids of the configuration dialogs in the dialog table: a dialog's template
// number, for a property sheet the template number of its first page.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "qzstudio/core/ActionTable.h"

inline constexpr int kDialogEnvironment = 30;             // the environment sheet (Colors first)
inline constexpr int kDialogCompiling = 42;               // the modeless compiling window
inline constexpr int kDialogProjectConfiguration = 16;    // the project configuration sheet (Target first)
inline constexpr int kDialogPorts = 60;                   // the port sheet (Comm. Parms first)
inline constexpr int kDialogVariableProperties = 313;     // the new-variable dialog
inline constexpr int kDialogFind = 55;                    // the find dialog (a FindRequest)
inline constexpr int kDialogPageProperties = 78;          // the page properties sheet (a SheetSizeRecord)
inline constexpr int kDialogSummary = 312;                // the summary dialog (a SummaryInfo)
inline constexpr int kDialogTextProperties = 12;          // the text properties dialog (TextProperties)
inline constexpr int kDialogFbdImport = 1170;             // the FBD import dialog (FbdImportPaths)
inline constexpr int kDialogAbout = 100;                  // the about box (its caption, a kQC_String)
inline constexpr int kDialogWatchSections = 13;           // the watch sections on a copy
inline constexpr int kDialogWatchProperties = 32;         // one watch's enable and comment
inline constexpr int kDialogChangeValue = 318;            // a word of the running controller
inline constexpr int kDialogChangeIOStatus = 319;         // a bit of the running controller
inline constexpr int kDialogChangeIOType = 320;           // the kind of an input or output block
inline constexpr int kDialogClockTimers = 809;            // the clock and timer sheet (Clock first)
inline constexpr int kDialogNewSheet = 77;                // the name of a new sheet
inline constexpr int kDialogNewFolder = 94;               // the name of a new folder of the workspace
inline constexpr int kDialogRename = 898;                 // a new name for a workspace item
inline constexpr int kDialogNewWorkspace = 899;           // the name and folder of a new workspace
inline constexpr int kDialogNewScript = 1172;             // the name of a new script
inline constexpr int kDialogCrashRecover = 1171;          // the files of a backup archive (CrashRecoverRequest)
inline constexpr int kDialogWindowList = kCmdWindowList;  // the open windows (WindowListRequest), by its command
// The bitmap file chooser with its preview is kDialogBitmapFile (docview/qt/FileChooser.h).

// What the clock and timer sheet is opened with: nothing, it owns its data.
struct ClockTimerSheetRequest {};

// What the crash recovery dialog is opened with: the folder of the project's backup
// archives (the open workspace's "bck" folder, with a trailing separator; empty
// while no workspace is open). The dialog chooses the archive it lists.
struct CrashRecoverRequest {
  std::string backupFolder;
};

// What the window list is opened with: how its opener tells the open document
// windows (their titles in the order they opened, the index of the active one, -1
// for none) and what it does with the one of an index: brings it to the front, saves
// its document (false when it could not), closes it.
struct WindowListRequest {
  std::function<std::vector<std::string>()> titles;
  std::function<int()> active;
  std::function<void(int)> activate;
  std::function<bool(int)> save;
  std::function<void(int)> close;
};
