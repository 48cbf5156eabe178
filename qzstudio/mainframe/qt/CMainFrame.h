// The one top-level window of the IDE: a tabbed document area with its painted
// background, the five docking panes (Output, Library, WorkSpace, Performance
// Monitor, Watch), four toolbars in the top area, the status bar and menu 128.
// After its window exists it loads config.xml and the board description, joins the
// dispatcher and lays the panes out; closing it saves config.xml and takes the
// frame down in a fixed order. Other modules reach it through MainFrameLink.h.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commons/os/kqprcs.h"
#include "commons/text/tptrlist.h"
#include "commons/vars/dynwatch.h"
#include "platform/Thread.h"
#include "platform/qt/QtMessageSink.h"
#include "qzstudio/controls/qt/ContextMenu.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/DockingLayout.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/mainframe/ConfigurationFile.h"
#include "qzstudio/mainframe/ProcessCommandRules.h"
#include "qzstudio/mainframe/RootFile.h"
#include "qzstudio/mainframe/StatusBarTexts.h"
#include "qzstudio/mainframe/WorkspaceFind.h"
#include "qzstudio/mainframe/qt/FrameWatchDialogs.h"
#include "qzstudio/mainframe/qt/SingleInstance.h"
#include "qzstudio/report/FBD_Print.h"
#include "qzstudio/report/PrintPreviewEngine.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "symengine/compnent/BrowsingString.h"
#include "xchgqueue/CompilingProgression.h"

class COutputWnd;
class FrameProcessUi;
class QtLinkUi;
class ProcessController;
class SchemaEditorDoc;
class SchemaText;
class DockingPane;
class LibraryV200;
class MainFrameSheetHost;
class SchemaEditorView;
class BasicScriptEditorView;
class MDIClientWindow;
class QZ3BaseDoc;
class kQC_LibraryDockBar;
class PerformanceMonitorPane;
class QAction;
class QActionGroup;
class QDockWidget;
class QLabel;
class QMdiSubWindow;
class QZToolBar;
class WatchWindow;

inline constexpr int kFrameTimerId = 32921;
inline constexpr int kFrameTimerMs = 100;
inline constexpr int32_t kMaxToolbarRows = 4;

// Control ids of the docking panes; the WorkSpace and Watch panes have the ids of the
// View menu commands that show or hide them.
enum : int {
  kLibraryPaneId = 32937,
  kWorkSpacePaneId = kCmdViewWorkspace,
  kPerformancePaneId = 32939,
  kWatchPaneId = kCmdViewWatches
};

class CMainFrame : public QMainWindow, public MessageWindow, public WorkspaceFrame, public PrintPreviewHost {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // Creates the window's contents and runs the start-up; 0, or -1 when the docking
  // panes could not be created.
  int OnCreate(const RootFileFolders& folders);

  // MessageWindow.
  void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  // Runs a command as a menu choice would: 1 when the frame has a handler and the
  // command is enabled, else 0.
  int ExecuteCommand(uint16_t id);
  // True when the frame has a handler for the command and its predicate allows it.
  bool IsCommandEnabled(uint16_t id) const;
  // The command's action (shared by its menu item and toolbar button), or null.
  QAction* FindAction(uint16_t id) const;

  // Status bar.
  void SetStatusText(const char* text) { statusTexts_.SetStatusText(text); }
  // "X: %d,Y: %d (%s)" in the cursor pane, at once.
  void SetCursorText(int32_t x, int32_t y, const char* name);
  int ShowStatusMessage(const char* text);
  QLabel* StatusPane(int id) const;

  // Panes and toolbars.
  QDockWidget* FindPaneById(int id) const;
  QZToolBar* FindToolbar(int id) const;
  COutputWnd* GetOutputPane() const { return output_; }
  kQC_LibraryDockBar* GetLibraryPane() const { return libraryBar_; }
  WatchWindow* GetWatchPane() const { return watch_; }
  PerformanceMonitorPane* GetPerformancePane() const { return performance_; }
  // The watch sections dialog on a copy of the sections; its OK puts them back,
  // refreshes the Watches pane and marks the workspace modified. 1.
  int EditWatchSections();
  MDIClientWindow* GetMDIClient() const { return mdiClient_; }
  int DockPaneToSide(QDockWidget* pane, char side);
  int AttachPaneToTab(QDockWidget* pane, int targetId);
  int ResetPaneLayout();
  int ActivatePaneTab();
  int CaptureToolbarState(uint8_t dockingSet, DockingPaneState& out, int32_t paneId);
  void CaptureToolbarLayout(uint8_t dockingSet);
  // Writes the top toolbar rows to the trace channel; 1.
  int TraceDockRows() const;
  DockingLayout& GetDockingLayout() { return dockingLayout_; }
  // The toolbar rows and floating toolbars of the configuration put back; 1, or 0
  // when its docking set is ignored (the toolbars stay as they are).
  int RestoreToolbarLayout();
  // The docked toolbars of the top area, row by row from the top, each from the left.
  std::vector<std::vector<QZToolBar*>> TopToolbarRows() const;

  // Configuration.
  int LoadXmlConfiguration();
  int SaveXmlConfiguration(int flag);

  // Looks.
  void OnApplicationLook(uint16_t id);
  uint16_t GetApplicationLook() const { return look_; }

  // "Saving all ...", the workspace's unconditional save-all, "Done" (as compiler
  // messages, so they reach the build tab at the next tick); 1.
  int SaveAllDocuments();
  // True when the live-control thread's subscriber is enabled and has messages waiting.
  static bool HasPendingLiveControlRequests();

  // Closing: the save prompts, the worker threads and the full configuration save;
  // 1 to go on.
  int PrepareClose();
  int GetSystemCommandFlag() const { return systemCommand_; }
  // The steps of the window's destruction, by name, in their order.
  static std::vector<const char*> DestroyStepNames();

  // Saves a picture of the window to `path` once the initialisation is complete,
  // then closes the window; the result is in ScreenshotSaved.
  void SetScreenshotPath(const QString& path) { screenshotPath_ = path; }
  // Loads a workspace file into the WorkSpace pane and names it in the title
  // ("Tarvex - <path>"); false for a file that is not a workspace or does not load.
  // Opens a workspace file; false, with the reason in `why` when given, when it does not load.
  bool OpenWorkspace(const std::string& path, std::string* why = nullptr);
  bool ScreenshotSaved() const { return screenshotSaved_; }
  // The window's text: "Tarvex - " and the text (the workspace file path).
  void SetMainTitle(const std::string& text);

  // USERMSG_INPUT_CHANGED from the Library pane: unless the controller runs, the
  // active window's document becomes the active one, and a sheet's view takes the
  // place-component tool for the component picked.
  int OnLibraryInputChanged();
  // The dynamic block definitions the sheets draw and place with.
  kQT_ClassPtrList<DynamicWatch>& GetUFBList() { return ufbList_; }
  bool HasScreenshotRequest() const { return !screenshotPath_.isEmpty(); }

  // ---- Documents (CMainFrameDocuments.cpp) ---------------------------------------------
  // The documents of the workspace's items, for the workspace.
  void AskSaveItemDocument(WorkspaceItem& item) override;
  void ActivateAnotherDocument(QZ3BaseDoc* closing) override;
  int SaveItemDocument(const WorkspaceItem& item) override;
  void CloseItemDocument(const WorkspaceItem& item) override;
  // A new empty document of the template (88: a sheet) in its frame; null when the
  // template makes none.
  QZ3BaseDoc* CreateDocumentFromTemplate(uint16_t templateId);
  // Opens the document of the item (a sheet) tied to it, or brings it to the front
  // when it is open; null when no item has the id or its file does not open.
  QZ3BaseDoc* OpenItemDocumentById(uint16_t id);
  // Opens a sheet file (.dfb, .fbd) outside the workspace; null, with the reason in
  // `why` when given, when it does not open.
  QZ3BaseDoc* OpenSheetFile(const std::string& path, std::string* why = nullptr);
  // The open documents, in the order they opened, and the frame that shows one.
  std::vector<QZ3BaseDoc*> GetDocuments() const;
  QMdiSubWindow* GetDocumentFrame(const QZ3BaseDoc* document) const;
  // Window > Windows...: the window list over the shown document windows in the order
  // they opened, which brings one to the front, saves or closes documents. Its answer.
  int OpenWindowList();
  QZ3BaseDoc* GetActiveDocument() const { return activeDocument_; }
  void SetActiveDocument(QZ3BaseDoc* document);
  // Scripts (CMainFrameScripts.cpp). Opens the script of the tree node's item, or
  // brings it to the front when it is open; 1, or 0 when there is no item or its file
  // does not open (reported, and no document is made).
  int OpenScriptItem(TreeNode node);
  int OpenScriptItemById(uint16_t id);
  // Asks for the name of a new script (the new-script dialog) and makes it, empty,
  // under the node; its file (the name with "bas" in the workspace folder) is written
  // by its first save. 1, or 0 when cancelled or it cannot be made.
  int NewScriptDocument(TreeNode parent);
  // kCmdOpenDocument from the workspace tree: the item's sheet or script opens.
  int OpenTreeItem(TreeNode node);
  // kCmdCompileScript from the workspace tree: compiles the script of the node's item with the
  // installed BrioBASIC compiler (the map file of the project's Lst folder given) and,
  // when it reports no error, assembles it into the object beside the script. Nothing
  // is sent to the controller. 0 always.
  int CompileScriptItem(TreeNode node);
  // kCmdEditComponent from the workspace tree: a new component-edit unit under the node, shown
  // white in a sheet document of mode 'L' and named with the first free "Unit%d"
  // (no item and no file in the workspace folder has it). 1, or 0 when it cannot be
  // made.
  int NewComponentEditDocument(TreeNode parent);

  // ---- Backups (CMainFrameBackup.cpp) ----------------------------------------------------
  // kCmdBackupArchive: a new archive in the workspace's "bck" folder of the workspace file, its
  // project configuration file and every sheet of the workspace. 1; 0 (internal
  // error -5, no archive written) when it cannot be made; 0 without writing while no
  // workspace is open.
  int CreateBackupArchive();
  // kCmdCrashRecover: the crash recovery dialog over the workspace's backup folder; its answer
  // is not used.
  void OpenCrashRecoverDialog();
  // The tab bar of the document area, whose right click posts the document menu.
  QTabBar* GetDocumentTabBar() const { return documentTabs_.data(); }

  // ---- Workspace commands (CMainFrameWorkspace.cpp) -------------------------------------
  // The File menu: a new workspace named in its dialog (only in memory until saved;
  // cancelled: no workspace, no path, the "*empty*" title); open a workspace file or
  // a sheet file as a one-sheet workspace (chooser; a failure is told and keeps the
  // error title and the last project folder); save the open documents, the workspace
  // and config.xml (0 without a workspace path: nothing written); save as; close
  // (asking, no cancel; the path cleared). Each 1, or 0 where it failed.
  int NewWorkspace();
  int OpenWorkspaceCommand();
  int SaveWorkspaceCommand();
  int SaveWorkspaceAs();
  int CloseWorkspaceCommand();
  // A sheet file (.fbd, .dfb, a .pjn converted to .fbd after asking) as a new
  // one-sheet workspace whose sheet is open; 1, or 0 (the reason in `why`).
  int OpenSheetAsWorkspace(const std::string& path, std::string* why = nullptr);
  // The folder of the path becomes the configuration's last project folder; 1.
  int SetLastProjectFolder(const std::string& path);
  // Every open sheet and script of the workspace written to its file, the modified
  // flags kept; 1, or 0 when one could not be written.
  int WriteAllOpenDocuments();
  // The pane's commands on a node.
  int AddFolderCommand(TreeNode parent);
  int NewSheetCommand(TreeNode parent);
  int AddExistingSheetCommand(TreeNode parent);
  int ImportSheetCommand(TreeNode parent);
  int RenameItemCommand(TreeNode node);
  int DeleteItemCommand(TreeNode node);
  int RemoveProjectCommand(TreeNode node, const char* question);
  int AddLibraryCommand();
  // True when a sheet or script item has the path (any letter case).
  static bool IsFileInWorkspace(const std::string& path);
  // Before a build: a modified workspace or document is saved after a Yes (No: 0,
  // the build does not start); with nothing modified everything is saved all the same; 1.
  int SaveBeforeBuild();

  // ---- Quick import (CMainFrameQuickImport.cpp) -----------------------------------------
  // A picked .fbd file copied beside itself as .dfb (asking before overwriting one)
  // and made a new workspace of that one sheet in the file's folder, open and saved;
  // 1 (also for a picked .dfb, which is left alone), or 0 when cancelled or it failed.
  int QuickFbdImport();
  int PickFbdFile(std::string& path);
  // 0 when a file of the path exists and the user does not want it replaced.
  int ConfirmOverwrite(const std::string& path);

  // ---- Sheet commands (CMainFrameSheets.cpp) ---------------------------------------------
  // The find dialog, then every sheet searched into the find tab ("%d occurrence(s)
  // have been found" after the hits); 1, or 16800 when a sheet could not be read.
  int FindCommand();
  // Opens the sheet of the item (unless only an open one is wanted), centres the
  // point (x low, y high 16 bits) and selects what lies there; 1 when shown.
  int GotoSource(uint16_t id, intptr_t point, bool onlyIfOpen);
  // The menu of a document's tab (kind 16) at the screen point: close or save the
  // item's document; 0.
  int OnDocumentContextMenu(uint16_t id, intptr_t point);
  // Who runs the document menu (tests record it); the default runs it modally.
  void SetDocumentMenuRunner(ContextMenu::Runner runner) {
    documentMenu_ = std::make_unique<ContextMenu>(std::move(runner));
  }
  // The page properties of the item's open sheet: no smaller than its contents (400
  // when empty), no larger than 20000; 1 when the sheet was resized.
  int PagePropertiesCommand(TreeNode node);
  // The text properties dialog on a copy of the text; OK writes it back. Its answer.
  int EditTextProperties(SchemaText& text);
  // The environment's colours: entries 20 to 25 to the symbol library's colours 1 to
  // 6, then every open sheet's view (entries 1 to 8) and renderer (9 to 19),
  // repainted. Unused entries change nothing.
  void ApplyEnvironmentColors();
  void ApplyColorsToAllSheets();
  // Lst/diag.txt of the workspace, then Out/<project>.asm when there is a project,
  // each shown read-only; 1.
  int OpenOutputFiles();
  // The file shown in a read-only script window; 0 (told) when it cannot be read.
  int OpenTextFile(const std::string& path);

  // The process-wide "initialisation complete" flag: posts 0x595 on its first call only.
  void PostInitComplete();

  // The print preview (kCmdPrintPreview in, 0x593 out); see CMainFramePreview.cpp.
  int EnterPrintPreview();
  // File > Print (kCmdPrint): the preview opened, and its Print pressed once the sheets are
  // collected; 0 when no preview opens.
  int PrintSheets();
  int LeavePrintPreview();
  bool IsInPrintPreview() const { return previewLayout_; }
  FBD_Print& GetPrintRender() { return printRender_; }
  int PreparePrintSheets() override;
  void SetPrintBlackAndWhite(int flag) override;
  void EndPrintPreview() override;
  int OnIDEInitComplete();
  // One tick of the frame timer.
  void OnTimer();

  // The modeless compiling window (the dialog table's kDialogCompiling): made when
  // there is none (false when it cannot be), given the exchange's progress record on
  // every tick, destroyed by USERMSG_CLOSE_COMPILING_DIALOG (which its button posts)
  // and when the frame closes. Only the UI thread touches it.
  bool OpenCompilingDialog();
  void UpdateCompilingDialog(const tagCOMPILINGPROGRESSION& record);
  void PostCloseCompilingDialog();
  void CloseCompilingDialog();
  QWidget* GetCompilingDialog() const { return compiling_.window; }

  // The settings commands' openers: the environment sheet (kCmdEnvironment) on copies of the
  // IDE section, the port sheet (kCmdPort) on a copy of the configuration; after OK the
  // copies go back and config.xml is saved (modified sections only).
  void EditEnvironment();
  void EditPorts();

  // ---- Settings (CMainFrameConfig.cpp) ---------------------------------------------------
  // The project configuration sheet (kCmdConfiguration on its Target page, the WorkSpace pane's
  // variables item on its Variables page) on copies of the project's variables and
  // pins; its OK brings them back, makes the chosen board the project's target and
  // marks the workspace modified. The sheet's answer.
  int OpenConfigurationSheet(int pageCode);
  // The names of the project's variables in list order, offered by component dialogs
  // (the sheet views refill it through their host before such a dialog opens).
  int RebuildResourceBrowsingList();
  ResourceBrowsingList& GetResourceBrowsingList() { return browsingList_; }

  // ---- Help and small commands (CMainFrameHelp.cpp) -------------------------------------
  // F1: the help folder's "MAIN_INDEX.htm" in the desktop's browser; 1, or 0 after
  // "Failed to open help file <folder>MAIN_INDEX.htm", followed by a line saying that
  // no browser could be started when the page is there.
  int OnHelpCommand();
  // Who shows a help page (tests replace it); an empty one restores the browser. The former.
  using DocumentOpener = std::function<bool(const std::string& path)>;
  static DocumentOpener SetHelpOpener(DocumentOpener opener);

  // ---- Automatic test (CMainFrameAutoTest.cpp) ------------------------------------------
  // kCmdAteRun: the runner over the data folder's "ate.txt" on its thread; 0 while a run goes on.
  int StartAutoTest();
  // kCmdAteValidate: asks, then keeps the build output as the reference; kCmdAteVerify compares them.
  int AteValidateCommand();
  int AteValidate();
  int AteVerify();
  // The frame timer's part of a run: a queued project is opened and compiled; 1 when
  // one was taken and opened.
  int PollAteRequest();
  // The end of the compile process during a run: the output verified, the runner answered.
  void OnAteCompileEnded();
  // What compiles a queued project (the Compile command; tests replace it).
  void SetAteCompile(std::function<int()> compile) { ateCompile_ = std::move(compile); }

  // ---- Build and controller commands (CMainFrameProcess.cpp) -----------------------------
  // The one process queue of the frame (commands kCmdConnect-kCmdStop and kCmdCompileDownload).
  ProcessController& GetProcessController() { return *process_; }
  // What the commands' enable rules read, taken now.
  static ProcessCommandInputs ProcessCommandState();
  // The workspace's first sheet item, or null.
  static WorkspaceItem* FirstSheetItem();

  // ---- The debug document (CMainFrameDebug.cpp) -------------------------------------------
  // Opens the one debug document (reusing it) with the item's sheet; 1.
  int OpenDebugDocument(WorkspaceItem* item);
  // Loads another sheet into it; 0 when there is none.
  int ChangeDebugDocument(WorkspaceItem& item);
  // Switches the animation off and empties it, then closes the document; 0 when none.
  int CloseDebugDocument();
  SchemaEditorDoc* GetDebugDocument() const { return debugDocument_; }
  void ForgetDebugDocument() { debugDocument_ = nullptr; }
  // USERMSG_CHANGE_DEBUG_DOCUMENT: the sheet of that item in the debug document; 0.
  int OnChangeDebugDocument(uint16_t itemId);
  void UpdateCommandStates();
  void UpdateStatusPanes();

 protected:
  bool event(QEvent* event) override;
  // A right click on the document area's tabs.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The system's font settings changed: the Output pane takes its fonts again.
  void changeEvent(QEvent* event) override;

 private:
  struct DestroyStep {
    const char* name;
    void (CMainFrame::*run)();
  };
  static const DestroyStep kDestroySteps[];

  intptr_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
  // The view of the current sheet window, which has the first word on the commands
  // it knows (CMainFrameSheetCommands.cpp); null when the current window is no sheet.
  SchemaEditorView* ActiveSheetView() const;
  // The editor of the current script window, which takes the Edit menu's undo, redo
  // and clipboard commands (CMainFrameScripts.cpp); null when the current window is
  // no script. Whether it enables such a command (nothing for another command or
  // without a script window), and the command run on it (false when it was not).
  BasicScriptEditorView* ActiveScriptView() const;
  std::optional<bool> IsScriptCommandEnabled(uint16_t id) const;
  bool RunScriptCommand(uint16_t id);
  // The check marks of the current sheet view's commands; none while the current
  // window is another document's.
  void UpdateSheetCommandChecks();
  void BuildMenu();
  void AddCommandHandlers();
  // The backup commands: handlers and their accelerators on the window.
  void AddBackupCommands();
  void AddConfigCommands();
  void AddHelpCommands();
  void AddAutoTestCommands();
  // A command that opens the dialog of `dialogId`: enabled while the dialog table
  // holds that dialog.
  void AddDialogCommand(uint16_t id, int dialogId, std::function<void()> run);
  void AddPreviewCommands();
  void SetPreviewLayout(int normal);
  QAction* MakeAction(uint16_t id);
  int CreateToolBars();
  int CreateToolBar(int id);
  int ArrangeToolBars();
  int CreateStatusBar();
  int CreateDockingWindows();
  DockingPane* AddPane(int id, const char* caption, DockingPane* pane);
  void TogglePane(int id);
  void ToggleToolbar(uint16_t command);
  void ShowStartupSplash();
  void SaveScreenshot();
  void LoadTargetInformation();
  void OnDestroy();
  // Documents.
  struct OpenDocument {
    std::unique_ptr<QZ3BaseDoc> document;
    QMdiSubWindow* frame = nullptr;
  };
  QZ3BaseDoc* NewSheetDocument();
  QZ3BaseDoc* NewBasicScriptDocument();
  // A sheet document of mode 'L' (template 930) in its frame, its view and renderer white.
  QZ3BaseDoc* NewComponentDocument();
  // The new item document takes the name as its title and the id, is tied to the
  // item added for it, marked new (state 1) and made the active document; the
  // workspace is marked modified. False when no item holds the document.
  bool TieNewItemDocument(QZ3BaseDoc* document, uint16_t id, const std::string& name);
  // Shows the new document in its frame and starts it empty; null (the frame closed)
  // when it does not start.
  QZ3BaseDoc* StartNewDocument(std::unique_ptr<QZ3BaseDoc> document, QMdiSubWindow* frame);
  // Shows the document's frame in the document area; the document goes when its
  // frame has gone.
  QZ3BaseDoc* AdoptDocument(std::unique_ptr<QZ3BaseDoc> document, QMdiSubWindow* frame);
  void RetireDocument(QZ3BaseDoc* document);
  // The workspace item of the document, if any, no longer has it.
  static void UntieItem(const QZ3BaseDoc* document);
  // The frames of the open documents not closed, in the order they opened.
  std::vector<QMdiSubWindow*> DocumentWindows() const;
  void InstallOtherDocumentCloser();
  void CloseAllDocuments();
  void PostDocumentMenu(QPoint global);

  // Loads every library file of the pattern, for the workspace's board and with the
  // component table, as the IDE's symbol library and shows it in the Library pane;
  // 1, or 0 (no library, the pane empty) when the table or a file does not load.
  int LoadSymbolLibraries(const std::string& pattern);
  // The workspace commands' save-all: asking, then closing every document and the
  // workspace (closing the frame); without asking, closing nothing (Save All).
  int SaveAllAndCloseWorkspace();
  void SaveAllWorkspace();
  // Bit 0 the workspace, bit 1 an open document is modified.
  uint32_t GetModifiedFlags() const;

  // Workspace commands.
  void AddWorkspaceCommandHandlers();
  // True when the message is one of the WorkSpace pane's that the workspace
  // commands handle.
  bool HandleWorkspaceMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
  void SetEmptyTitle(const char* what);
  std::string DefaultProjectFolder() const;
  int RefuseName(const std::string& name);
  int RemoveBranchCommand(TreeNode node);
  // The path with its extension changed; a file copied over another (false when not).
  static std::string WithExtension(const std::string& path, const char* extension);
  static bool CopyOver(const std::string& from, const std::string& to);
  // Lst/diag.txt of the workspace folder (the folder made), empty without a workspace folder.
  static std::string DiagnosticDumpPath();
  // The script written to its item's file, its modified state kept.
  bool WriteScriptDocument(const WorkspaceItem& item);

  // Steps whose work other modules of the IDE add.
  void ResetCompilingDialogState();
  void InitSheetFrameMap();
  // The right click on the document area's tabs, watched on its tab bar of the moment.
  void WatchDocumentTabs();
  void TickDocuments();
  // The sheet views learn that the start-up is complete: they may paint, from a reset.
  void PassInitCompleteToSheets();
  void OnDispatcherNotify();
  void MakeProcessController();
  void AddProcessCommandHandlers();
  SchemaEditorDoc* NewDebugDocument();
  // Step 4 of opening and changing: the item's sheet into the debug document.
  int LoadDebugSheet(WorkspaceItem& item, bool resetView);

  // Destruction steps.
  void DisableDispatcherClient();
  void StopLiveControlThread();
  void TerminateRunningThreads();
  void KillFrameTimer();
  void ShutdownDispatcher();
  void ReleaseGlobalObjects();

  platform::QtMessageSink sink_;
  SingleInstance instance_;
  COutputWnd* output_ = nullptr;
  FrameWatchDialogs watchHost_{this};
  WatchWindow* watch_ = nullptr;
  PerformanceMonitorPane* performance_ = nullptr;
  std::map<int, QZToolBar*> toolbars_;
  QStatusBar* statusBar_ = nullptr;
  std::map<int, QLabel*> statusPanes_;
  std::map<int, QDockWidget*> panes_;
  MDIClientWindow* mdiClient_ = nullptr;
  StatusBarTexts statusTexts_;
  std::array<kQC_Process, 5> processes_;
  QZ3BaseDoc* activeDocument_ = nullptr;
  kQT_ClassPtrList<DynamicWatch> ufbList_;
  kQC_LibraryDockBar* libraryBar_ = nullptr;
  std::vector<OpenDocument> documents_;
  // Documents whose frames have gone, by their retirement number, until the event
  // loop's next turn.
  std::map<uint32_t, std::unique_ptr<QZ3BaseDoc>> retired_;
  uint32_t retiredCount_ = 0;
  // The document area's tab bar while the documents are tabs (Cascade and Tile take it away).
  QPointer<QTabBar> documentTabs_;
  DockingLayout dockingLayout_;
  ConfigurationFile configurationFile_;
  int newDocumentCounter_ = 0;
  QTimer timer_;
  SchemaEditorDoc* debugDocument_ = nullptr;
  bool closing_ = false;
  std::unique_ptr<FrameProcessUi> processUi_;
  std::unique_ptr<ProcessController> process_;
  // The controller link's dialogs over the frame, for the frame's life.
  std::unique_ptr<QtLinkUi> linkUi_;
  int systemCommand_ = 0;
  uint16_t look_;
  std::map<uint16_t, QAction*> actions_;
  // The actions a sheet view has checked, cleared when no sheet window is current.
  std::vector<QAction*> sheetChecks_;
  // A command's action and, when it has one, the predicate that enables it.
  struct CommandHandler {
    std::function<void()> run;
    std::function<bool()> enabled;
  };
  std::map<uint16_t, CommandHandler> handlers_;
  // The predicates that check the actions of commands no pane, toolbar or look owns.
  std::map<uint16_t, std::function<bool()>> checks_;
  QActionGroup* lookGroup_ = nullptr;
  RootFileFolders folders_;
  std::unique_ptr<LibraryV200> library_;
  QString screenshotPath_;
  bool screenshotSaved_ = false;
  bool initCompletePosted_ = false;  // the initialisation-complete message went out
  bool destroyed_ = false;
  ModelessDialog<tagCOMPILINGPROGRESSION> compiling_;
  // The workspace and sheet commands' state.
  FindSettings findSettings_;
  std::unique_ptr<ContextMenu> documentMenu_ = std::make_unique<ContextMenu>();
  // What the sheet views ask of the frame.
  std::unique_ptr<MainFrameSheetHost> sheetHost_;
  ResourceBrowsingList browsingList_;
  std::unique_ptr<platform::Thread> ateThread_;
  std::function<int()> ateCompile_;
  // The print preview: the sheets' render, the engine while the preview is open (it
  // refers to the render), its job and the windows its layout hid.
  FBD_Print printRender_;
  PrintJobDescription printJob_;
  std::unique_ptr<PrintPreviewEngine> printEngine_;
  std::vector<QWidget*> previewHidden_;
  bool previewLayout_ = false;
};
