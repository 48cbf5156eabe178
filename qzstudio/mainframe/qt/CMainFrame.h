// The one top-level window of the IDE: a tabbed document area with its painted
// background, the five docking panes (Output, Library, WorkSpace, Performance
// Monitor, Watch), four toolbars in the top area, the status bar and menu 128.
// After its window exists it loads config.xml and the board description, joins the
// dispatcher and lays the panes out; closing it saves config.xml and takes the
// frame down in a fixed order. Other modules reach it through MainFrameLink.h; its
// command groups are tools that see it through FrameServices and register their
// commands in its CommandRegistry, and the frame holds them.
#pragma once

#include <QDeadlineTimer>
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
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/DockingLayout.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/mainframe/CommandRegistry.h"
#include "qzstudio/mainframe/ConfigurationFile.h"
#include "qzstudio/mainframe/FrameServices.h"
#include "qzstudio/mainframe/RootFile.h"
#include "qzstudio/mainframe/StatusBarTexts.h"
#include "qzstudio/mainframe/qt/FrameWatchDialogs.h"
#include "qzstudio/mainframe/qt/SingleInstance.h"
#include "qzstudio/report/PrintPreviewEngine.h"
#include "qzstudio/workspace/WorkspaceManager.h"

class AutoTestTool;
class BackupTool;
class ComponentEditTool;
class ConfigTool;
class DebugDocumentTool;
class DockingPane;
class DocumentsTool;
class HelpTool;
class MainFrameSheetHost;
class PerformanceMonitorPane;
class PreviewTool;
class ProcessTool;
class QAction;
class QActionGroup;
class QDockWidget;
class QLabel;
class QZToolBar;
class QuickImportTool;
class RecentFilesTool;
class ScriptsTool;
class SheetCommandsTool;
class SheetsTool;
class WorkspaceTool;

inline constexpr int kFrameTimerId = 32921;
inline constexpr int kFrameTimerMs = 100;
inline constexpr int32_t kMaxToolbarRows = 4;

// Control ids of the docking panes.
enum : int {
  kLibraryPaneId = 32937,
  kWorkSpacePaneId = kCmdViewWorkspace,
  kPerformancePaneId = 32939,
  kWatchPaneId = kCmdViewWatches
};

class CMainFrame : public QMainWindow,
                   public MessageWindow,
                   public WorkspaceFrame,
                   public PrintPreviewHost,
                   public FrameServices {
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
  // command is enabled, else 0. The current script editor, then the current sheet's
  // view answer first for the commands they know, then the registry's handlers.
  int ExecuteCommand(uint16_t id) override;
  // True when the frame has a handler for the command and its predicate allows it.
  bool IsCommandEnabled(uint16_t id) const;
  // The command's action (shared by its menu item and toolbar button), or null.
  QAction* FindAction(uint16_t id) const;
  void UpdateCommandStates() override;
  void UpdateStatusPanes() override;

  // The tools that run the frame's command groups.
  DocumentsTool& Documents() { return *documents_; }
  SheetsTool& Sheets() { return *sheets_; }
  ScriptsTool& Scripts() { return *scripts_; }
  DebugDocumentTool& Debug() { return *debug_; }
  WorkspaceTool& Workspace() { return *workspace_; }
  RecentFilesTool& RecentFiles() { return *recentFiles_; }
  QuickImportTool& QuickImport() { return *quickImport_; }
  ComponentEditTool& ComponentEdit() { return *componentEdit_; }
  BackupTool& Backup() { return *backup_; }
  PreviewTool& Preview() { return *preview_; }
  ConfigTool& Config() { return *config_; }
  HelpTool& Help() { return *help_; }
  AutoTestTool& AutoTest() { return *autoTest_; }
  ProcessTool& Process() { return *process_; }

  // Status bar.
  void SetStatusText(const char* text) override { statusTexts_.SetStatusText(text); }
  void SetCursorText(int32_t x, int32_t y, const char* name) override;
  int ShowStatusMessage(const char* text) override;
  QLabel* StatusPane(int id) const;

  // Panes and toolbars.
  QDockWidget* FindPaneById(int id) const;
  QZToolBar* FindToolbar(int id) const;
  COutputWnd* GetOutputPane() const override { return output_; }
  kQC_LibraryDockBar* GetLibraryPane() const override { return libraryBar_; }
  WatchWindow* GetWatchPane() const override { return watch_; }
  PerformanceMonitorPane* GetPerformancePane() const { return performance_; }
  // The watch sections dialog on a copy of the sections; its OK puts them back,
  // refreshes the Watches pane and marks the workspace modified. 1.
  int EditWatchSections();
  MDIClientWindow* GetMDIClient() const override { return mdiClient_; }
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
  int SaveXmlConfiguration(int flag) override;

  // Looks.
  void OnApplicationLook(uint16_t id);
  uint16_t GetApplicationLook() const { return look_; }

  // "Saving all ...", the workspace's unconditional save-all, "Done" (as compiler
  // messages, so they reach the build tab at the next tick); 1.
  int SaveAllDocuments() override;
  // True when the live-control thread's subscriber is enabled and has messages waiting.
  static bool HasPendingLiveControlRequests();

  // Closing: the save prompts, the worker threads and the full configuration save;
  // 1 to go on.
  int PrepareClose();
  int GetSystemCommandFlag() const { return systemCommand_; }
  // The steps of the window's destruction, by name, in their order.
  static std::vector<const char*> DestroyStepNames();

  // Saves a picture of the window to `path` once it has settled after the
  // initialisation, its command states updated, then closes the window; the result is
  // in ScreenshotSaved.
  void SetScreenshotPath(const QString& path) { screenshotPath_ = path; }
  // Loads a workspace file into the WorkSpace pane and names it in the title
  // ("Tarvex - <path>"); false for a file that is not a workspace or does not load,
  // with the reason in `why` when given. A workspace of the data folder loads from the
  // user's copy (UserCopies). One that loads whole becomes the first of the recent
  // workspaces.
  bool OpenWorkspace(const std::string& path, std::string* why = nullptr) override;
  int OpenChosenWorkspace(const std::string& path) override;
  void AddRecentFile(const std::string& path) override;
  bool ScreenshotSaved() const { return screenshotSaved_; }
  // The window's text: "Tarvex - " and the text (the workspace file path).
  void SetMainTitle(const std::string& text) override;
  void SetEmptyTitle(const char* what) override;

  // USERMSG_INPUT_CHANGED from the Library pane: unless the controller runs, the
  // active window's document becomes the active one, and a sheet's view takes the
  // place-component tool for the component picked.
  int OnLibraryInputChanged();
  // The dynamic block definitions the sheets draw and place with.
  kQT_ClassPtrList<DynamicWatch>& GetUFBList() { return ufbList_; }
  bool HasScreenshotRequest() const { return !screenshotPath_.isEmpty(); }
  // True once the window has settled: its initialisation complete, its size the one the
  // window system gave it, it or a window of its own (a dialog over it) the active
  // window, every compiler message waiting taken by the Output pane, and the document
  // window its area shows the active document, a sheet's view ready and painted (or the
  // area shows none).
  bool IsSettled() const;
  // True when the active window is the frame or a window of its own.
  bool HasActiveWindow() const;

  // The documents (DocumentsTool), for the workspace and the tools.
  void AskSaveItemDocument(WorkspaceItem& item) override;
  void ActivateAnotherDocument(QZ3BaseDoc* closing) override;
  int SaveItemDocument(const WorkspaceItem& item) override;
  void CloseItemDocument(const WorkspaceItem& item) override;
  void AddDocumentTemplate(uint16_t templateId, DocumentMaker maker) override;
  QZ3BaseDoc* CreateDocumentFromTemplate(uint16_t templateId) override;
  QZ3BaseDoc* StartNewDocument(std::unique_ptr<QZ3BaseDoc> document, QMdiSubWindow* frame) override;
  bool TieNewItemDocument(QZ3BaseDoc* document, uint16_t id, const std::string& name) override;
  void InstallOtherDocumentCloser() override;
  QZ3BaseDoc* OpenItemDocumentById(uint16_t id) override;
  std::vector<QZ3BaseDoc*> GetDocuments() const override;
  QMdiSubWindow* GetDocumentFrame(const QZ3BaseDoc* document) const override;
  QZ3BaseDoc* GetActiveDocument() const;
  void SetActiveDocument(QZ3BaseDoc* document) override;
  void CloseAllDocuments() override;

  // What the tools do for one another.
  void ApplyEnvironmentColors() override;
  int OpenScriptItem(TreeNode node) override;
  int OpenDebugDocument(WorkspaceItem* item) override;
  int CloseDebugDocument() override;
  SchemaEditorDoc* GetDebugDocument() const override;
  void ForgetDebugDocument() override;
  void FollowWorkspaceSheets() override;
  void SetDownloadRunning(bool running) override;
  ResourceBrowsingList& GetResourceBrowsingList() override;
  int RebuildResourceBrowsingList() override;
  void OnCompileEnded() override;
  int CloseWorkspaceCommand() override;
  int DisconnectIfNeeded() override;
  int SetLastProjectFolder(const std::string& path) override;
  int SaveBeforeBuild() override;

  // The window as the tools see it.
  QWidget* DialogParent() override { return this; }
  PrintPreviewHost& PreviewOwner() override { return *this; }
  std::vector<QWidget*> LayoutWindows() const override;
  void PostToFrame(uint32_t message, uintptr_t wParam, intptr_t lParam) override { Post(message, wParam, lParam); }
  bool IsClosing() const override { return closing_; }
  LibraryV200* GetLoadedLibrary() const override { return library_.get(); }

  // The process-wide "initialisation complete" flag: posts 0x595 on its first call only.
  void PostInitComplete();
  // The print preview's host (PreviewTool).
  int PreparePrintSheets() override;
  void SetPrintBlackAndWhite(int flag) override;
  void EndPrintPreview() override;
  int OnIDEInitComplete();
  // One tick of the frame timer.
  void OnTimer();

 protected:
  bool event(QEvent* event) override;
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
  void MakeTools();
  void BuildMenu();
  // The frame's own commands: panes, toolbars, looks, windows and the library shortcuts.
  void AddCommandHandlers();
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
  // Takes the picture once the window has settled, or when `deadline` has passed.
  void SaveScreenshotWhenSettled(QDeadlineTimer deadline);
  void SaveScreenshot();
  void LoadTargetInformation();
  void OnDestroy();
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
  // The right click on the document area's tabs, watched on its tab bar of the moment.
  void InitSheetFrameMap();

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
  kQT_ClassPtrList<DynamicWatch> ufbList_;
  kQC_LibraryDockBar* libraryBar_ = nullptr;
  DockingLayout dockingLayout_;
  ConfigurationFile configurationFile_;
  QTimer timer_;
  bool closing_ = false;
  int systemCommand_ = 0;
  uint16_t look_;
  std::map<uint16_t, QAction*> actions_;
  // Every command's handler, by id: the frame's own and its tools'.
  CommandRegistry commands_;
  QActionGroup* lookGroup_ = nullptr;
  RootFileFolders folders_;
  std::unique_ptr<LibraryV200> library_;
  QString screenshotPath_;
  bool screenshotSaved_ = false;
  bool initCompletePosted_ = false;  // the initialisation-complete message went out
  bool initCompleted_ = false;       // and was handled
  bool destroyed_ = false;
  // What the sheet views ask of the frame.
  std::unique_ptr<MainFrameSheetHost> sheetHost_;
  // The command groups, made in this order (the documents first: the others add
  // their templates to them).
  std::unique_ptr<DocumentsTool> documents_;
  std::unique_ptr<SheetCommandsTool> sheetCommands_;
  std::unique_ptr<SheetsTool> sheets_;
  std::unique_ptr<ScriptsTool> scripts_;
  std::unique_ptr<ComponentEditTool> componentEdit_;
  std::unique_ptr<DebugDocumentTool> debug_;
  std::unique_ptr<WorkspaceTool> workspace_;
  std::unique_ptr<RecentFilesTool> recentFiles_;
  std::unique_ptr<QuickImportTool> quickImport_;
  std::unique_ptr<BackupTool> backup_;
  std::unique_ptr<PreviewTool> preview_;
  std::unique_ptr<ConfigTool> config_;
  std::unique_ptr<HelpTool> help_;
  std::unique_ptr<AutoTestTool> autoTest_;
  std::unique_ptr<ProcessTool> process_;
};
