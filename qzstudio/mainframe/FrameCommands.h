// The main frame's commands: one table of ids, menu texts, accelerators and the
// command strings that status texts and toolbar tooltips show; the layout of menu
// 128 over it; the application looks. Whether a command runs is the frame's
// business: a command without a handler shows disabled.
#pragma once

#include <cstdint>
#include <span>

// The frame's command ids: the menus, the toolbars and the handlers use these names.
enum FrameCommandId : uint16_t {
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
  kCmdExportBlock = 32822,
  kCmdImportBlock = 32823,
  kCmdSaveAll = 32831,
  kCmdPlaceGnd = 32832,
  kCmdPlaceInput = 32833,
  kCmdPlaceOutput = 32834,
  kCmdPlacePwr = 32835,
  kCmdRtcTest = 32836,  // the clock and timer sheet ("Test" of the debugging menu)
  kCmdNewScript = 32861,
  kCmdGrid = 32865,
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
  kCmdViewWorkspace = 32938,
  kCmdViewWatches = 32940,
  kCmdResetPaneLayout = 32941,
  kCmdCaptureEditToolbars = 32942,
  kCmdCaptureRunToolbars = 32944,
  kCmdNewWorkspace = 32947,
  kCmdAteRun = 32951,           // the automatic test: a test run, no menu entry
  kCmdAteValidate = 32952,      // keep the project's build output as the reference
  kCmdAteTimeStamps = 32953,    // time stamps in generated files on or off
  kCmdAteVerify = 32954,        // compare the build output with the reference
  kCmdRtcWeekTimerAlt = 32955,  // the clock and timer sheet, no menu entry
  kCmdQuickFbdImport = 32958,
  kCmdOutputFiles = 32959,
  kCmdViewPerformanceMonitor = 32962,
  kCmdViewOutput = 32963,
  kCmdViewDiagramTools = 32964,
  kCmdCrashRecover = 32968,   // the crash recovery dialog, no menu entry
  kCmdBackupArchive = 32969,  // a new backup archive, no menu entry
  kCmdRtcWeekTimer = 32974,
  kCmdPrint = 57607,
  kCmdPrintPreview = 57609,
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

struct FrameCommand {
  uint16_t id;
  const char* text;         // menu text with its '&' mark
  const char* accelerator;  // "Ctrl+S", or "" for none
  const char* prompt;       // the command string ("status text\ntooltip"), or null for none
};

enum class MenuRowKind : uint8_t { kPopup, kEndPopup, kItem, kSeparator };

struct MenuRow {
  MenuRowKind kind;
  uint16_t id;       // the command of an item
  const char* text;  // the title of a popup
};

inline constexpr uint16_t kMainMenuId = 128;

// The command of that id, or null.
const FrameCommand* FindFrameCommand(uint16_t id);
// The command string of the id, or null when the string table has none.
const char* GetCommandString(uint16_t id);
// The tooltip of a toolbar button: the whole command string (at most 199
// characters), or "???" when there is none.
const char* ToolbarTooltipText(uint16_t id, char (&out)[200]);

// Menu 128 row by row; popups nest.
std::span<const MenuRow> MainMenuRows();

// The application looks, in id order; every start applies kDefaultLook.
inline constexpr uint16_t kFirstLook = kCmdLookWindows2000;
inline constexpr uint16_t kLastLook = kCmdLookWindows7;
inline constexpr uint16_t kDefaultLook = kCmdLookVisualStudio2008;
