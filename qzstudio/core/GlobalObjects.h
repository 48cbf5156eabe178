// The IDE's long-lived shared objects and their accessors. They are built on first
// use in one fixed order and live until the process ends; the folders, the
// configuration object and the parameters table come from the foundation
// (commons/IdeGlobals.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "commons/archive/ArchivePlus.h"
#include "commons/os/dispatcher.h"
#include "commons/streams/clipboard.h"
#include "commons/text/kQC_String.h"
#include "commons/vars/AliasVariable.h"
#include "commons/xml/IDEConfiguration.h"
#include "commons/xml/IdeGlobals.h"
#include "commons/xml/pinproperties.h"
#include "platform/DeviceContext.h"
#include "qzstudio/core/PLCStatus.h"
#include "qzstudio/core/WorkspaceState.h"

PLCStatus& GetPLCStatus();
// Holds the configuration chunk of sheet files.
ArchivePlus& GetSheetConfigurationArchive();
WorkspaceState& GetWorkspaceState();
// The project configuration archive (paths such as \quenby4\pwmparms).
ArchivePlus& GetProjectArchive();
AliasVariableList& GetProjectVariables();
// The project's connector pins.
PinPropertiesList& GetPinConfiguration();
// The loaded symbol library (owned by the main frame); null before one is loaded.
class LibraryV200;
void SetSymbolLibrary(LibraryV200* library);
LibraryV200* GetSymbolLibrary();
Dispatcher& GetDispatcher();
// The library pane's selected component: its index with its name in `name`, -1 when
// nothing is selected. The pane installs the source it answers from (an empty
// source: none, the default).
using LibrarySelectionSource = std::function<int(kQC_String& name)>;
LibrarySelectionSource SetLibrarySelectionSource(LibrarySelectionSource source);
int GetSelectedLibraryComponent(kQC_String& name);
// Selects the named component in the library pane (the sheet's library shortcuts):
// 1 when the pane has it, 0 otherwise or without a pane. The pane installs the
// selector (an empty one: none, the default).
using LibrarySelector = std::function<int(const char* name)>;
LibrarySelector SetLibrarySelector(LibrarySelector selector);
int SelectLibraryComponentByName(const char* name);
ClipboardTransfer& GetClipboardTransfer();

// One bit per running IDE process (0x4 build, 0x100 automatic test, 0x200 live
// control); 0 while none runs. The process queue sets and clears the bits.
std::atomic<uint32_t>& GetRunningProcessMask();

// Empties the project variables and the sheet configuration archive (program exit).
void ReleaseGlobalData();

// Parts of the configuration.
DisplayOptions& GetEnvironmentBlock();
// 32 entries indexed by colour id.
DisplayColour* GetColorTable();

// Directory kinds of GetDirectory.
enum DirectoryKind : int {
  kDirApplication = 0,
  kDirTemp = 1,
  kDirInclude = 2,
  kDirLibrary = 4,
  kDirProject = 5,
  kDirLibObj = 6,
  kDirBackup = 8,
  kDirDataRoot = 9,
  kDirCaller = 10,  // the caller's own text in `out`
  kDirHelp = 11,
  kDirAppData = 14,
};

// The configured folder of a kind (0 to 14) in `out`, with a trailing separator when
// `addSeparator` is set; 1, or 0 when the folder is empty (kinds 3, 7, 12 and 13
// always are, and then empty `out`). A kind outside 0 to 14 answers 0 and leaves
// `out` alone.
int GetDirectory(int kind, kQC_String& out, int addSeparator);

// The file `path` names seen from the open workspace's folder, as a workspace item's
// stored path is resolved (PathUtility::ResolveRelativePath): a full path is itself,
// a relative one lies below the folder; `path` itself while the workspace has no
// folder.
std::string InWorkspaceFolder(const char* path);

// Fonts of the workspace state: kinds 1, 2, 3 "Verdana" 8, 10, 12; 5 "Courier" 16;
// 20 "Terminal" 9; 21 "Courier" 12; null for any other kind.
const platform::Font* GetIdeFont(int kind);
const platform::Font* GetStandardFont();
const FontDescriptor* GetDefaultFontDescriptor(int kind);
