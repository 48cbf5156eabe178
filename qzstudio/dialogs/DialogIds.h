// The ids of the configuration dialogs in the dialog table: a dialog's template
// number, for a property sheet the template number of its first page.
#pragma once

inline constexpr int kDialogEnvironment = 30;           // the environment sheet (Colors first)
inline constexpr int kDialogCompiling = 42;             // the modeless compiling window
inline constexpr int kDialogProjectConfiguration = 16;  // the project configuration sheet (Target first)
inline constexpr int kDialogPorts = 60;                 // the port sheet (Comm. Parms first)
inline constexpr int kDialogVariableProperties = 313;   // the new-variable dialog
inline constexpr int kDialogNewSheet = 77;              // the name of a new sheet
inline constexpr int kDialogNewFolder = 94;             // the name of a new folder of the workspace
inline constexpr int kDialogRename = 898;               // a new name for a workspace item
inline constexpr int kDialogNewWorkspace = 899;         // the name and folder of a new workspace
inline constexpr int kDialogNewScript = 1172;           // the name of a new script
