// The ids of the configuration dialogs in the dialog table: a dialog's template
// number, for a property sheet the template number of its first page.
#pragma once

inline constexpr int kDialogEnvironment = 30;           // the environment sheet (Colors first)
inline constexpr int kDialogCompiling = 42;             // the modeless compiling window
inline constexpr int kDialogProjectConfiguration = 16;  // the project configuration sheet (Target first)
inline constexpr int kDialogPorts = 60;                 // the port sheet (Comm. Parms first)
inline constexpr int kDialogVariableProperties = 313;   // the new-variable dialog
inline constexpr int kDialogFind = 55;                  // the find dialog (a FindRequest)
inline constexpr int kDialogPageProperties = 78;        // the page properties sheet (a SheetSizeRecord)
inline constexpr int kDialogSummary = 312;              // the summary dialog (a SummaryInfo)
inline constexpr int kDialogTextProperties = 12;        // the text properties dialog (TextProperties)
inline constexpr int kDialogFbdImport = 1170;           // the FBD import dialog (FbdImportPaths)
inline constexpr int kDialogAbout = 100;                // the about box (its caption, a kQC_String)
inline constexpr int kDialogWatchSections = 13;         // the watch sections on a copy
inline constexpr int kDialogWatchProperties = 32;       // one watch's enable and comment
inline constexpr int kDialogChangeValue = 318;          // a word of the running controller
inline constexpr int kDialogChangeIOStatus = 319;       // a bit of the running controller
inline constexpr int kDialogChangeIOType = 320;         // the kind of an input or output block
// The bitmap file chooser with its preview is kDialogBitmapFile (docview/qt/FileChooser.h).
