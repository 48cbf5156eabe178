// The IDE's commands, each once: its id and name, its menu text, accelerator, the
// key the sheet view answers with, command string (the status text and the toolbar tooltip), the UI text its
// right-click menus show, its toolbar image and the rule that enables and checks it.
// The menus, the toolbars, the right-click menus, the status bar and the sheet view
// read this table; the layout of menu 128 over it; the application looks. Whether a
// frame command runs is the frame's business: a command without a handler shows
// disabled.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The command ids: every menu, toolbar, right-click menu, accelerator and handler
// uses these names.
enum CommandId : uint16_t {
  kCmdWindowList = 32774,
  kCmdLookWindows2000 = 32799,
  kCmdLookOfficeXP = 32800,
  kCmdLookWindowsXP = 32801,
  kCmdLookOffice2003 = 32802,
  kCmdLookVisualStudio2005 = 32803,
  kCmdLookVisualStudio2008 = 32804,
  kCmdLookBlue = 32805,
  kCmdLookBlack = 32806,
  kCmdLookSilver = 32807,
  kCmdLookAqua = 32808,
  kCmdLookWindows7 = 32809,
  kCmdPointer = 32810,
  kCmdPlaceComponent = 32811,
  kCmdPlaceWire = 32812,
  kCmdSelectArea = 32813,
  kCmdPlaceText = 32814,
  kCmdPlaceBitmap = 32815,
  kCmdZoomIn = 32816,
  kCmdZoomOut = 32817,
  kCmdZoomFit = 32818,
  kCmdZoomOneToOne = 32819,
  kCmdZoomInCentre = 32820,
  kCmdZoomOutCentre = 32821,
  kCmdExportBlock = 32822,
  kCmdImportBlock = 32823,
  kCmdShortcutGnd = 32824,
  kCmdShortcutIdent = 32825,
  kCmdShortcutConst = 32826,
  kCmdShortcutInput = 32827,
  kCmdShortcutNcInput = 32828,
  kCmdShortcutRelay = 32829,
  kCmdShortcutOutput = 32830,
  kCmdSaveAll = 32831,
  kCmdPlaceGnd = 32832,
  kCmdPlaceInput = 32833,
  kCmdPlaceOutput = 32834,
  kCmdPlacePwr = 32835,
  kCmdRtcTest = 32836,  // the clock and timer sheet ("Test" of the debugging menu)
  kCmdContextCopy = 32837,
  kCmdContextCut = 32838,
  kCmdContextDelete = 32839,
  kCmdContextPaste = 32840,
  kCmdContextPasteAtCursor = 32841,
  kCmdPageProperties = 32842,
  kCmdDeleteWire = 32843,
  kCmdDeleteComponent = 32844,
  kCmdComponentProperties = 32845,
  kCmdAddWatch = 32846,
  kCmdRemoveWatch = 32847,
  kCmdChangeIoType = 32848,
  kCmdChangeIoStatus = 32849,
  kCmdChangeValue = 32850,
  kCmdTextProperties = 32851,
  kCmdAddProject = 32852,
  kCmdWorkspaceProperties = 32853,
  kCmdAddFolder = 32854,
  kCmdNewSheet = 32855,
  kCmdImportSheet = 32856,
  kCmdNewFileGroup = 32857,
  kCmdRename = 32858,
  kCmdFolderProperties = 32859,
  kCmdRenameSheet = 32860,
  kCmdNewScript = 32861,
  kCmdDeleteEntry = 32862,
  kCmdCopyEntry = 32863,
  kCmdCtrlW = 32864,
  kCmdGrid = 32865,
  kCmdNoOperations = 32866,
  kCmdOpenDocument = 32868,
  kCmdToolbarNewWorkspace = 32869,
  kCmdToolbarOpenWorkspace = 32870,
  kCmdToolbarSaveWorkspace = 32871,
  kCmdNotes = 32872,        // a toolbar button without action
  kCmdNoAction = 32873,     // a toolbar button without action
  kCmdNodeNumbers = 32874,  // the sheets' node numbers shown or hidden
  kCmdPinHelp = 32875,      // the pins' help under the mouse shown or not
  kCmdReferenceGrid = 32876,
  kCmdConnect = 32877,
  kCmdDisconnect = 32878,
  kCmdSync = 32879,
  kCmdCompile = 32880,
  kCmdDownload = 32881,
  kCmdRun = 32882,
  kCmdCompileDownloadRun = 32883,
  kCmdPause = 32884,
  kCmdStop = 32885,
  kCmdWatchSectionsEdit = 32886,
  kCmdMonitoring = 32887,
  kCmdOpenWorkspace = 32890,
  kCmdSaveWorkspace = 32891,
  kCmdSaveWorkspaceAs = 32892,
  kCmdCloseWorkspace = 32893,
  kCmdConfiguration = 32900,
  kCmdPort = 32901,
  kCmdEnvironment = 32904,
  kCmdFindNext = 32916,
  kCmdCompileDownload = 32917,
  kCmdViewCompileToolbar = 32918,
  kCmdViewLibraryBar = 32919,
  kCmdViewLibraryShortcut = 32920,
  kCmdMoveItem = 32929,
  kCmdCloseDocument = 32930,
  kCmdSaveDocument = 32931,
  kCmdActivateDebugWindow = 32932,
  kCmdVariables = 32933,
  kCmdViewWorkspace = 32938,
  kCmdViewWatches = 32940,
  kCmdResetPaneLayout = 32941,
  kCmdCaptureEditToolbars = 32942,
  kCmdCaptureRunToolbars = 32944,
  kCmdNewWorkspace = 32947,
  kCmdRemoveProject = 32948,
  kCmdRemoveSourceFolder = 32949,
  kCmdAddExistingSheet = 32950,
  kCmdAteRun = 32951,           // the automatic test: a test run, no menu entry
  kCmdAteValidate = 32952,      // keep the project's build output as the reference
  kCmdAteTimeStamps = 32953,    // time stamps in generated files on or off
  kCmdAteVerify = 32954,        // compare the build output with the reference
  kCmdRtcWeekTimerAlt = 32955,  // the clock and timer sheet, no menu entry
  kCmdSheetProperties = 32957,
  kCmdQuickFbdImport = 32958,
  kCmdOutputFiles = 32959,
  kCmdResetPointer = 32960,
  kCmdDeselectAll = 32961,
  kCmdViewPerformanceMonitor = 32962,
  kCmdViewOutput = 32963,
  kCmdViewDiagramTools = 32964,
  kCmdAddLibrary = 32965,
  kCmdAddLibraryUnit = 32966,
  kCmdEditComponent = 32967,
  kCmdCrashRecover = 32968,   // the crash recovery dialog, no menu entry
  kCmdBackupArchive = 32969,  // a new backup archive, no menu entry
  kCmdCompileScript = 32971,
  kCmdSaveScript = 32972,
  kCmdRtcWeekTimer = 32974,
  kCmdExpand = 32975,
  kCmdCollapse = 32976,
  kCmdOpenDocumentMenu = 32977,
  kCmdPrint = 57607,
  kCmdPrintPreview = 57609,
  kCmdRecentFile1 = 57616,  // the File menu's recent workspaces, most recent first
  kCmdRecentFile2 = 57617,
  kCmdRecentFile3 = 57618,
  kCmdRecentFile4 = 57619,
  kCmdCopy = 57634,
  kCmdCut = 57635,
  kCmdFind = 57636,
  kCmdPaste = 57637,
  kCmdUndo = 57643,
  kCmdRedo = 57644,
  kCmdCascade = 57650,
  kCmdTile = 57651,
  kCmdAbout = 57664,
  kCmdExit = 57665,
  kCmdHelp = 57666,
  kCmdViewStandardToolbar = 59392,
  kCmdViewStatusBar = 59393,
};

// Who enables and checks a command. The frame's commands are enabled while the frame
// has a handler for them (and its answer, if it has one, says so); the sheet view
// answers first for the commands of its rules (their evaluation is the view's, by this
// key); the build and controller commands follow the process rules (ProcessCommandRules
// in the main frame, by this key).
enum class CommandRule : uint8_t {
  kFrame,
  kProcessConnect,        // no connection, nothing but live control running, the controller stopped
  kProcessDisconnect,     // the port open and no connect under way
  kProcessSync,           // online and the controller not running
  kProcessCompile,        // no process running
  kProcessDownload,       // online, the controller not running, nothing but live control running
  kProcessRun,            // online, the controller not running, the project downloaded
  kProcessOnline,         // online
  kProcessStop,           // online and the controller running
  kSheetAlways,           // enabled
  kSheetTool,             // editing allowed; checked while its tool is on
  kSheetEditing,          // editing allowed
  kSheetZoomOneToOne,     // not debugging, and another process runs or the summary tab is not shown
  kSheetUndo,             // editing allowed and a step to undo
  kSheetRedo,             // editing allowed and a step to redo
  kSheetSelection,        // editing allowed and a selection
  kSheetPaste,            // editing allowed and sheet objects on the clipboard
  kSheetExportBlock,      // not debugging, objects, idle and a selection
  kSheetImportBlock,      // not debugging and idle
  kSheetNotDebug,         // not debugging
  kSheetLibraryShortcut,  // not debugging and the frame's library shortcut flag
  kSheetGrid,             // checked with the grid
  kSheetReferenceGrid,    // checked with the reference grid
  kSheetNodeNumbers,      // checked with the node numbers
  kSheetPinHelp,          // checked with the pin help
};

struct CommandAction {
  uint16_t id;
  const char* name;         // the id's name in the code
  const char* text;         // menu text with its '&' mark, or null for a command no menu bar shows
  const char* accelerator;  // "Ctrl+S", or "" for none: the frame's, wherever the keyboard is in its window
  // The key the sheet view answers with while it has the focus, or "". A view key that
  // is the command's accelerator too reaches the current sheet's view from anywhere in
  // the frame's window.
  const char* viewKey;
  const char* prompt;  // the command string ("status text\ntooltip"), or null for none
  const char* uiText;  // the UI text of the id (the right-click menus), or null for none
  const char* image;   // the theme's name of the command's image, or null for none
  CommandRule rule;
};

enum class MenuRowKind : uint8_t { kPopup, kEndPopup, kItem, kSeparator };

struct MenuRow {
  MenuRowKind kind;
  uint16_t id;       // the command of an item
  const char* text;  // the title of a popup
};

inline constexpr uint16_t kMainMenuId = 128;

// Every command, in id order.
std::span<const CommandAction> CommandActions();
// The command of that id, or null.
const CommandAction* FindCommandAction(uint16_t id);
// The command string of the id, or null when the string table has none.
const char* GetCommandString(uint16_t id);
// The tooltip of a toolbar button: the whole command string (at most 199
// characters), or "???" when there is none.
const char* ToolbarTooltipText(uint16_t id, char (&out)[200]);

// Menu 128 row by row; popups nest.
std::span<const MenuRow> MainMenuRows();

// Where the command images come from: the 22-pixel action images of the breeze icon
// theme (Debian's breeze-icon-theme, which scripts/setup.sh installs), read by their
// paths, so that no other theme the machine has stands in for one; drawn at the
// toolbar's image size.
inline constexpr const char* kCommandImageFolder = "/usr/share/icons/breeze/actions/22/";
// The theme's name of the image of a command, chosen by its meaning; null for a
// command without one.
const char* CommandImageName(uint16_t id);
// The image file of a command in kCommandImageFolder; empty for a command without one.
std::string CommandImageFile(uint16_t id);

// The File menu's entries of the recent workspaces, in their order.
inline constexpr uint16_t kRecentFileCommands[] = {kCmdRecentFile1, kCmdRecentFile2, kCmdRecentFile3, kCmdRecentFile4};

// The application looks, in id order; every start applies kDefaultLook.
inline constexpr uint16_t kFirstLook = kCmdLookWindows2000;
inline constexpr uint16_t kLastLook = kCmdLookWindows7;
inline constexpr uint16_t kDefaultLook = kCmdLookVisualStudio2008;
