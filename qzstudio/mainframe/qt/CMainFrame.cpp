/*
 * Builds the main window, routes its commands and messages, and takes it down in a fixed order.
 * The constructor makes the tools, which register their commands, and OnCreate then builds menu,
 * toolbars, status bar and panes before it loads the configuration and libraries. A menu entry,
 * button or shortcut reaches ExecuteCommand, which offers it to the script editor, the active
 * sheet and the command registry in that order. Posted and sent messages meet in HandleMessage. A
 * timer refreshes the visible state, and the shutdown steps run once, on closing or in the
 * destructor.
 */
#include "qzstudio/mainframe/qt/CMainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QWindow>
#include <algorithm>
#include <cstdio>

#include "commons/streams/DiagnosticLog.h"
#include "msgcenter/msgcenter.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/TextCodec.h"
#include "platform/qt/QtUiThread.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/ColorScheme.h"
#include "qzstudio/core/CompilerMessages.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DPagedConfiguration.h"
#include "qzstudio/docbase/qt/QZ3DocViewFrameBase.h"
#include "qzstudio/dockingpanes/DockingPane.h"
#include "qzstudio/dockingpanes/QZToolBar.h"
#include "qzstudio/docview/qt/kQC_PropertySheet.h"
#include "qzstudio/librarybar/qt/kQC_LibraryDockBar.h"
#include "qzstudio/mainframe/ToolbarTable.h"
#include "qzstudio/mainframe/UserCopies.h"
#include "qzstudio/mainframe/qt/AutoTestTool.h"
#include "qzstudio/mainframe/qt/BackupTool.h"
#include "qzstudio/mainframe/qt/ComponentEditTool.h"
#include "qzstudio/mainframe/qt/ConfigTool.h"
#include "qzstudio/mainframe/qt/DebugDocumentTool.h"
#include "qzstudio/mainframe/qt/DocumentsTool.h"
#include "qzstudio/mainframe/qt/HelpTool.h"
#include "qzstudio/mainframe/qt/MDIClientWindow.h"
#include "qzstudio/mainframe/qt/MainFrameSheetHost.h"
#include "qzstudio/mainframe/qt/PreviewTool.h"
#include "qzstudio/mainframe/qt/ProcessTool.h"
#include "qzstudio/mainframe/qt/QuickImportTool.h"
#include "qzstudio/mainframe/qt/RecentFilesTool.h"
#include "qzstudio/mainframe/qt/ScriptsTool.h"
#include "qzstudio/mainframe/qt/SheetCommandsTool.h"
#include "qzstudio/mainframe/qt/SheetsTool.h"
#include "qzstudio/mainframe/qt/WorkspaceTool.h"
#include "qzstudio/messageview/COutputWnd.h"
#include "qzstudio/plclink/SessionController.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/splashscreen/BitmapResources.h"
#include "qzstudio/splashscreen/CSplashScreenEx.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/threads/ProcessController.h"
#include "qzstudio/threads/qt/PerformanceMonitorPane.h"
#include "qzstudio/watches/WatchData.h"
#include "qzstudio/watches/qt/WatchWindow.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "qzstudio/workspace/WorkspaceOpen.h"
#include "qzstudio/workspace/WorkspaceSave.h"
#include "qzstudio/workspacepane/WorkSpaceBarWnd.h"
#include "qzstudio/workspacepane/WorkSpaceTreeCtrl.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "xchgqueue/xchgqueue.h"

namespace {

constexpr uint16_t kDispatcherQueueSlots = 100;
constexpr int kFrameSplashMs = 3000;
// A picture waits this long at most for the window to settle, looking this often.
constexpr int kSettleMs = 10000;
constexpr int kSettleLookMs = 20;
constexpr const char* kLookValueName = "ApplicationLook";
// Only printed in the trace line of CaptureToolbarState. No layout decision depends on it.
constexpr int32_t kAlignTop = 0x2000;

// Ties a View command to the pane it shows or hides. The table feeds the handlers, the checkable
// menu entries and their check marks. Each command needs a menu row, because BuildMenu uses its
// action without a null test.
struct PaneToggle {
  uint16_t command;
  int pane;
};
constexpr PaneToggle kPaneToggles[] = {
    {kCmdViewLibraryBar, kLibraryPaneId}, {kCmdViewPerformanceMonitor, kPerformancePaneId},
    {kCmdViewWatches, kWatchPaneId},      {kCmdViewWorkspace, kWorkSpacePaneId},
    {kCmdViewOutput, kOutputPaneId},
};

// The program's texts are in code page 1252, while Qt's conversion expects UTF-8. Without the step
// in between, characters beyond ASCII would come out garbled.
QString Text(const char* cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }

// The command's image from its file of the icon theme, rendered at the toolbar's
// image size; null for a command without one, or when the theme is not installed.
QIcon ThemeImage(uint16_t id) {
  const std::string file = CommandImageFile(id);
  if (file.empty()) return {};
  // An icon made from a file name loads it on demand, so rendering it here is what shows whether
  // the image exists. CreateToolBar relies on the null icon to know that it must draw a tile.
  const QPixmap pixmap = QIcon(QString::fromStdString(file)).pixmap(kToolbarImageSize, kToolbarImageSize);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

// A 24 x 24 button image where the theme has none: a rounded tile in the toolbar's
// colour with the first letters of the command's short name.
QIcon ButtonIcon(uint16_t id, QColor colour) {
  const CommandAction* command = FindCommandAction(id);
  QString name = command != nullptr && command->text != nullptr ? Text(command->text).remove('&') : QString::number(id);
  QString letters;
  // The first letters of the words, at most three when drawn: "Save All" gives "SA". A single word
  // gives one letter, so its first two characters are used instead: "Compile" gives "Co". An id
  // with no text shows the first two digits of its number.
  for (const QString& word : name.split(' ', Qt::SkipEmptyParts)) letters += word.front().toUpper();
  if (letters.size() < 2) letters = name.left(2);
  QImage image(kToolbarImageSize, kToolbarImageSize, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour);
  painter.setPen(colour.darker(140));
  // The half-pixel origin centres the one-pixel outline on whole pixels, so it stays sharp. The
  // far edge lies at 1.5 + 21 = 22.5, which leaves one free pixel on each side of a 24-pixel
  // image.
  painter.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
  QFont font("DejaVu Sans");
  font.setPixelSize(9);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(image.rect(), Qt::AlignCenter, letters.left(3));
  return QIcon(QPixmap::fromImage(image));
}

QColor ToolbarColour(int id) {
  switch (id) {
    case kToolbarCompile: return QColor(0, 120, 60);
    case kToolbarDiagramTools: return QColor(40, 80, 170);
    case kToolbarLibrary: return QColor(150, 90, 0);
    default: return QColor(90, 90, 110);
  }
}

}  // namespace

// OnDestroy runs these from top to bottom. The frame stops listening to the dispatcher first, then
// the threads are ended, then the timer and the dispatcher. The global objects come last because
// the earlier steps may still need them, and because a thread still running could otherwise find
// them gone.
const CMainFrame::DestroyStep CMainFrame::kDestroySteps[] = {
    {"DisableDispatcherClient", &CMainFrame::DisableDispatcherClient},
    {"StopLiveControlThread", &CMainFrame::StopLiveControlThread},
    {"TerminateRunningThreads", &CMainFrame::TerminateRunningThreads},
    {"KillFrameTimer", &CMainFrame::KillFrameTimer},
    {"ShutdownDispatcher", &CMainFrame::ShutdownDispatcher},
    {"ReleaseGlobalObjects", &CMainFrame::ReleaseGlobalObjects},
};

CMainFrame::CMainFrame()
    : sink_(this),
      dockingLayout_(
          [this](uint8_t set, int32_t id, DockingPaneState& out) { return CaptureToolbarState(set, out, id); }),
      configurationFile_(GetIDEConfiguration(), dockingLayout_, [this] { CaptureToolbarLayout(DOCKINGSET_EDIT); }),
      look_(kDefaultLook) {
  setObjectName("MainFrame");
  SetMainFrame(this);
  sheetHost_ = std::make_unique<MainFrameSheetHost>(*this);
  SetSheetEditorHost(sheetHost_.get());
  GetWorkspaceState().InitFontDescriptors();
  GetWorkspaceState().CreateFonts();
  IdeOptionsSection& options = GetIDEConfiguration().ideOptions;
  // The display colours start as the built-in defaults, so there are valid values before OnCreate
  // loads the configuration.
  for (int n = 0; n < 32; ++n) options.display.colours[n] = DisplayColour{1, options.defaultColours[n]};
  ApplyColorScheme(GetColorTable(), 1);
  GetPLCStatus().runState = PLCStatus::kStopped;
  GetPLCStatus().connectState = 0;
  GetWorkspaceState().SetTargetName("Kestrel");
  // Only set up here. OnCreate starts the timer once the widgets that OnTimer updates exist.
  timer_.setInterval(kFrameTimerMs);
  connect(&timer_, &QTimer::timeout, this, [this] { OnTimer(); });
  MakeTools();
}

// The tools put their commands into commands_ as they are constructed, as AutoTestTool and
// BackupTool do. All of them must therefore exist before BuildMenu reads the registry's checks and
// window shortcuts to create actions.
void CMainFrame::MakeTools() {
  documents_ = std::make_unique<DocumentsTool>(*this, commands_);
  sheetCommands_ = std::make_unique<SheetCommandsTool>(*this, commands_);
  sheets_ = std::make_unique<SheetsTool>(*this, commands_);
  scripts_ = std::make_unique<ScriptsTool>(*this, commands_);
  componentEdit_ = std::make_unique<ComponentEditTool>(*this, commands_);
  debug_ = std::make_unique<DebugDocumentTool>(*this, commands_);
  workspace_ = std::make_unique<WorkspaceTool>(*this, commands_);
  recentFiles_ = std::make_unique<RecentFilesTool>(*this, commands_);
  quickImport_ = std::make_unique<QuickImportTool>(*this, commands_);
  backup_ = std::make_unique<BackupTool>(*this, commands_);
  preview_ = std::make_unique<PreviewTool>(*this, commands_);
  config_ = std::make_unique<ConfigTool>(*this, commands_);
  help_ = std::make_unique<HelpTool>(*this, commands_);
  autoTest_ = std::make_unique<AutoTestTool>(*this, commands_);
  process_ = std::make_unique<ProcessTool>(*this, commands_);
}

CMainFrame::~CMainFrame() {
  // Does nothing when closeEvent has already run the steps. It covers a frame that is destroyed
  // without having been closed.
  OnDestroy();
  // The global pointers are cleared only while they still point to this frame's objects, so a
  // successor that has registered itself is left alone.
  if (&GetSheetEditorHost() == sheetHost_.get()) SetSheetEditorHost(nullptr);
  if (GetMainFrame() == this) SetMainFrame(nullptr);
  GetWorkspaceState().DeleteFonts();
}

int CMainFrame::OnCreate(const RootFileFolders& folders) {
  folders_ = folders;
  mdiClient_ = new MDIClientWindow(this, [this] { PostInitComplete(); });
  setCentralWidget(mdiClient_);
  // The menu comes before the toolbars and before any update of command states: it registers the
  // frame's own handlers and creates the actions that UpdateCommandStates looks up without a null
  // test.
  BuildMenu();
  instance_.Mark();
  OnApplicationLook(look_);
  CreateToolBars();
  CreateStatusBar();
  // The commands follow the window that becomes current at once, not at the next tick.
  connect(mdiClient_, &QMdiArea::subWindowActivated, this, [this] { UpdateCommandStates(); });
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);
  setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::South);
  // The one failure that stops creation. Missing libraries or target information are only
  // reported, and the frame starts without them.
  if (CreateDockingWindows() == 0) {
    TraceWrite('B', "Failed to create docking windows\n");
    return -1;
  }
  SetOutputWnd(output_);
  SetUiLanguage(kUiLanguageEnglish);
  mdiClient_->LoadBackgroundBitmap();
  timer_.start();
  setWindowTitle(kProductName);
  // The configuration must be loaded first: RestoreToolbarLayout reads the docking states, and the
  // library pattern below uses the configured folder.
  LoadXmlConfiguration();
  RestoreToolbarLayout();
  LoadTargetInformation();
  const std::string libraries =
      RootFile::NormalizeFolder(GetIDEConfiguration().directories.slifiles.GetSafeString()) + "*.slx";
  if (LoadSymbolLibraries(libraries) == 0)
    LogMessage(platform::Format("Error loading libraries <%s>\n", libraries.c_str()).c_str(), __FILE__, __LINE__);
  sheets_->ApplyEnvironmentColors();
  OutputPrintf("RootFile = %s\n", folders_.rootFile.c_str());
  OutputPrintf("AppDir = %s\n", folders_.program.c_str());
  OutputPrintf("DatDir = %s\n", folders_.data.c_str());
  LogMessage("Start", __FILE__, __LINE__);
  GetWorkspaceManager().SetFrame(this);
  InitSheetFrameMap();
  GetDispatcher().Subscribe(SUBSCRIBER_MAINFRAME, &sink_, kDispatcherQueueSlots);
  // Gives the panes their standard places at every start. CreateDockingWindows has merely put them
  // all at the bottom.
  ResetPaneLayout();
  TraceWrite('B', "Mainframe creation complete...\n");
  TraceWrite('B', "Software informations:\n");
  TraceFormat('B', "   [%04d.%02d.%02d - %02d:%02d:%02d - Build number %d]\n", 2018, 1, 2, 12, 57, 49, 6458);
  ShowStartupSplash();
  UpdateCommandStates();
  UpdateStatusPanes();
  return 0;
}

// ------------------------------------------------------------------ messages

void CMainFrame::Post(uint32_t message, uintptr_t wParam, intptr_t lParam) { sink_.Post(message, wParam, lParam); }

// For callers that need the answer. The result is captured by reference, so this depends on
// RunOnUiThread returning only after the handler has run. Post, in contrast, does not give back a
// result.
intptr_t CMainFrame::Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  intptr_t result = 0;
  platform::RunOnUiThread([&] { result = HandleMessage(message, wParam, lParam); });
  return result;
}

intptr_t CMainFrame::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // The frame answers two messages itself and leaves the others to the registry. A message that
  // nobody handles gives 0.
  switch (message) {
    case USERMSG_IDE_INIT_COMPLETE: return OnIDEInitComplete();
    case USERMSG_INPUT_CHANGED: return OnLibraryInputChanged();
    default: return commands_.HandleMessage(message, wParam, lParam).value_or(0);
  }
}

bool CMainFrame::event(QEvent* event) {
  // Messages sent with Post come back through the event loop as this event type. The handler's
  // result is dropped, since the sender is no longer waiting for it.
  if (event->type() != platform::PostedMessageEvent::EventType()) return QMainWindow::event(event);
  const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
  HandleMessage(m.message, m.wParam, m.lParam);
  return true;
}

void CMainFrame::PostInitComplete() {
  // The MDI client's callback may come more than once, but the completion message is posted for
  // the first call only. Posting it lets the callback return before OnIDEInitComplete runs.
  if (initCompletePosted_) return;
  initCompletePosted_ = true;
  TraceWrite('B', "Posting: USERMSG_IDE_INIT_COMPLETE\n");
  Post(USERMSG_IDE_INIT_COMPLETE, 0, 0);
}

int CMainFrame::OnIDEInitComplete() {
  // ResetPaneLayout left Watches in front of WorkSpace, so this brings the WorkSpace tab forward.
  ActivatePaneTab();
  documents_->PassInitCompleteToSheets();
  TraceWrite('B', "OnIDEInitComplete\n");
  // IsSettled stays false until this is set, so it must come before the screenshot wait starts.
  initCompleted_ = true;
  if (!screenshotPath_.isEmpty()) SaveScreenshotWhenSettled(QDeadlineTimer(kSettleMs));
  return 0;
}

// The window system tells a window's new size (a maximized one's) before the window
// has taken it: the size the window system has is compared.
bool CMainFrame::IsSettled() const {
  // The handle is null until the native window exists, and such a window counts as not settled.
  const QWindow* window = windowHandle();
  return initCompleted_ && window != nullptr && window->geometry().size() == size() && HasActiveWindow() &&
         CompilerMessageCheck() == 0 && documents_->IsSettled();
}

bool CMainFrame::HasActiveWindow() const {
  // The walk goes up through the parents, so an active dialog that belongs to the frame counts as
  // the frame being active.
  for (const QWidget* window = QApplication::activeWindow(); window != nullptr; window = window->parentWidget()) {
    if (window == this) return true;
  }
  return false;
}

// The window settles over turns of the event loop: the toolkit activates it, and a
// document's activation reaches the frame as a posted message, which may post others
// (the Library pane's choice for the active sheet). Those waiting are handled before
// each look.
void CMainFrame::SaveScreenshotWhenSettled(QDeadlineTimer deadline) {
  QCoreApplication::sendPostedEvents();
  if (!IsSettled() && !deadline.hasExpired()) {
    if (!HasActiveWindow()) activateWindow();
    // The same deadline is handed on to each new look, so the waiting has one overall limit: at 20
    // ms a look, at most about 500 looks in 10000 ms. Since the frame is the timer's context
    // object, a pending look is dropped if the frame is destroyed.
    QTimer::singleShot(kSettleLookMs, this, [this, deadline] { SaveScreenshotWhenSettled(deadline); });
    return;
  }
  if (!IsSettled())
    std::fprintf(stderr, "qzstudio: the window had not settled after %d s; the picture shows it as it was\n",
                 kSettleMs / 1000);
  // Menu and toolbar states are brought up to date first, so the picture does not show those of
  // the last tick.
  UpdateCommandStates();
  SaveScreenshot();
}

void CMainFrame::SaveScreenshot() {
  screenshotSaved_ = grab().save(screenshotPath_, "PNG");
  // Taking the picture ends the session through the normal closeEvent, whether or not the file
  // could be written.
  close();
}

// Output, processes and documents are advanced first, so the status panes and command states
// refreshed after them show this tick's result. The test request comes last because it may open
// another workspace and start a compile.
void CMainFrame::OnTimer() {
  statusTexts_.TickStatusText(process_->GetProcessController().ProcessUnderWay());
  if (output_ != nullptr) output_->PumpMessages();
  process_->OnTimer();
  documents_->TickDocuments();
  UpdateStatusPanes();
  UpdateCommandStates();
  autoTest_->PollAteRequest();
}

// ------------------------------------------------------------------ commands

QAction* CMainFrame::MakeAction(uint16_t id) {
  // One action per command id, shared by menu, toolbars and window shortcuts. Enabling, checking
  // or giving it an icon once therefore shows everywhere. A second call returns the existing
  // action.
  if (QAction* existing = FindAction(id)) return existing;
  const CommandAction* command = FindCommandAction(id);
  auto* action =
      new QAction(command != nullptr && command->text != nullptr ? Text(command->text) : QString::number(id), this);
  action->setData(id);
  action->setIcon(ThemeImage(id));
  if (command != nullptr && *command->accelerator != '\0') action->setShortcut(QKeySequence(command->accelerator));
  char tooltip[200];
  action->setToolTip(Text(ToolbarTooltipText(id, tooltip)));
  // Only the part of the prompt before the first newline becomes the status tip.
  if (const char* prompt = GetCommandString(id)) action->setStatusTip(Text(prompt).section('\n', 0, 0));
  // Connected to triggered, which setChecked does not emit. UpdateCommandStates can therefore set
  // check marks without running commands.
  connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
  actions_[id] = action;
  return action;
}

QAction* CMainFrame::FindAction(uint16_t id) const {
  const auto found = actions_.find(id);
  return found != actions_.end() ? found->second : nullptr;
}

void CMainFrame::BuildMenu() {
  // Must come first, because the checks and window shortcuts read here and in the loops below
  // include what is registered there.
  AddCommandHandlers();
  std::vector<QMenu*> open;
  lookGroup_ = new QActionGroup(this);
  lookGroup_->setExclusive(true);
  for (const MenuRow& row : MainMenuRows()) {
    switch (row.kind) {
      case MenuRowKind::kPopup:
        // The vector is the stack of open menus. With it empty, a popup goes on the menu bar,
        // otherwise into the innermost menu. The rows popup, item, popup, item, end, end give
        // depths 1, 1, 2, 2, 1, 0. Items and separators need an open popup, and every popup needs
        // its end row.
        open.push_back(open.empty() ? menuBar()->addMenu(Text(row.text)) : open.back()->addMenu(Text(row.text)));
        break;
      case MenuRowKind::kEndPopup: open.pop_back(); break;
      case MenuRowKind::kSeparator: open.back()->addSeparator(); break;
      case MenuRowKind::kItem: open.back()->addAction(MakeAction(row.id)); break;
    }
  }
  // The looks, panes, toolbars and status bar entries are expected to have actions by now, so the
  // ids in their tables must also appear in the menu rows.
  for (uint16_t id = kFirstLook; id <= kLastLook; ++id) {
    FindAction(id)->setCheckable(true);
    lookGroup_->addAction(FindAction(id));
  }
  for (const PaneToggle& toggle : kPaneToggles) FindAction(toggle.command)->setCheckable(true);
  for (const ToolbarDefinition& toolbar : ToolbarDefinitions()) FindAction(toolbar.toggleCommand)->setCheckable(true);
  FindAction(kCmdViewStatusBar)->setCheckable(true);
  // Uses MakeAction rather than FindAction, since a registered check may belong to a command that
  // no menu row has created.
  for (const auto& entry : commands_.Checks()) MakeAction(entry.first)->setCheckable(true);
}

void CMainFrame::AddCommandHandlers() {
  // The handlers are registered before the toolbars, status bar and panes are made. They reach
  // these through the frame's members when they run, so the early registration does no harm.
  for (const PaneToggle& toggle : kPaneToggles)
    commands_.Add(toggle.command, [this, toggle] { TogglePane(toggle.pane); });
  for (const ToolbarDefinition& toolbar : ToolbarDefinitions())
    commands_.Add(toolbar.toggleCommand, [this, command = toolbar.toggleCommand] { ToggleToolbar(command); });
  for (uint16_t id = kFirstLook; id <= kLastLook; ++id) commands_.Add(id, [this, id] { OnApplicationLook(id); });
  commands_.Add(kCmdViewStatusBar, [this] { statusBar_->setVisible(!statusBar_->isVisible()); });
  commands_.Add(kCmdCascade, [this] { mdiClient_->CascadeDocuments(); });
  commands_.Add(kCmdTile, [this] { mdiClient_->TileDocuments(); });
  commands_.Add(kCmdExit, [this] { close(); });
  commands_.Add(kCmdResetPaneLayout, [this] { ResetPaneLayout(); });
  commands_.Add(kCmdCaptureEditToolbars, [this] { CaptureToolbarLayout(DOCKINGSET_EDIT); });
  commands_.Add(kCmdCaptureRunToolbars, [this] { CaptureToolbarLayout(DOCKINGSET_RUN); });
  // The library shortcuts select their component in the Library pane once it holds a library.
  for (const auto& [id, name] : {std::pair{kCmdPlaceGnd, "GND"}, std::pair{kCmdPlaceInput, "INPUT"},
                                 std::pair{kCmdPlaceOutput, "OUTPUT"}, std::pair{kCmdPlacePwr, "PWR"}}) {
    commands_.Add(
        id, [this, component = name] { libraryBar_->SelectComponent(component); },
        [this] { return libraryBar_ != nullptr && libraryBar_->HasLibrary(); });
  }
  // The commands no menu holds: their actions and accelerators live on the window.
  for (const uint16_t id : commands_.WindowShortcuts()) addAction(MakeAction(id));
}

bool CMainFrame::IsCommandEnabled(uint16_t id) const {
  // The script editor's answer, if it gives one, is final. Next comes the active sheet. It can
  // always disable a command it knows, but its yes counts only for commands the registry lacks. If
  // the registry has the command too, the registry's own condition decides, so both have to agree.
  if (const std::optional<bool> script = scripts_->IsEditCommandEnabled(id)) return *script;
  if (SchemaEditorView* view = sheetCommands_->ActiveSheetView()) {
    const SheetCommandState state = view->QueryCommand(id);
    if (state.handled && (!state.enabled || !commands_.Has(id))) return state.enabled;
  }
  return commands_.IsEnabled(id);
}

int CMainFrame::ExecuteCommand(uint16_t id) {
  // Tested again at the moment of running, because the action's enabled state may date from the
  // last tick.
  if (!IsCommandEnabled(id)) return 0;
  if (scripts_->RunEditCommand(id)) {
    UpdateCommandStates();
    return 1;
  }
  SchemaEditorView* view = sheetCommands_->ActiveSheetView();
  // The order follows IsCommandEnabled: script editor, sheet, registry. A sheet that does not take
  // the command returns false, and the registry gets its turn. The states are refreshed after each
  // success, because a command can change what others may do.
  if (view != nullptr && view->OnCommand(id)) {
    UpdateCommandStates();
    return 1;
  }
  if (!commands_.Run(id)) return 0;
  UpdateCommandStates();
  return 1;
}

// Needs the actions from BuildMenu. It runs on every tick, after each command and when another
// document window becomes active.
void CMainFrame::UpdateCommandStates() {
  for (const auto& [id, action] : actions_) action->setEnabled(IsCommandEnabled(id));
  for (const PaneToggle& toggle : kPaneToggles) {
    const QDockWidget* pane = FindPaneById(toggle.pane);
    // isHidden asks about the pane itself. isVisible would also be false while the frame has not
    // been shown yet, and the marks would be wrong at the end of OnCreate.
    FindAction(toggle.command)->setChecked(pane != nullptr && !pane->isHidden());
  }
  for (const ToolbarDefinition& definition : ToolbarDefinitions()) {
    const QZToolBar* toolbar = FindToolbar(definition.id);
    FindAction(definition.toggleCommand)->setChecked(toolbar != nullptr && !toolbar->isHidden());
  }
  FindAction(kCmdViewStatusBar)->setChecked(statusBar_ != nullptr && !statusBar_->isHidden());
  // The look actions form an exclusive group, so checking the current one clears the others.
  if (QAction* look = FindAction(look_)) look->setChecked(true);
  for (const auto& [id, check] : commands_.Checks()) FindAction(id)->setChecked(check());
  sheetCommands_->UpdateSheetCommandChecks(actions_);
  recentFiles_->UpdateMenuEntries(actions_);
}

void CMainFrame::OnApplicationLook(uint16_t id) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  look_ = id;
  // Tested first, since setting the style again would make Qt restyle every widget for nothing.
  if (QApplication::style()->name().compare("fusion", Qt::CaseInsensitive) != 0)
    QApplication::setStyle(QStyleFactory::create("Fusion"));
  update();
  QSettings settings;
  settings.setValue(kLookValueName, static_cast<int>(id));
  QApplication::restoreOverrideCursor();
}

// ------------------------------------------------------------------ toolbars

int CMainFrame::CreateToolBar(int id) {
  // The leading :: is needed because the member FindToolbar hides the table lookup. The id must be
  // in the table, as the result is used without a test.
  const ToolbarDefinition* definition = ::FindToolbar(id);
  auto* toolbar = new QZToolBar(id, Text(definition->title), this);
  toolbar->setObjectName(QString("Toolbar%1").arg(id));
  toolbar->setIconSize(QSize(kToolbarImageSize, kToolbarImageSize));
  toolbar->setAllowedAreas(Qt::TopToolBarArea);
  toolbar->setFloatable(true);
  toolbar->setMovable(true);
  for (const uint16_t button : definition->buttons) {
    // A zero in the button list marks a separator.
    if (button == 0) {
      toolbar->addSeparator();
      continue;
    }
    QAction* action = MakeAction(button);
    // The action is shared, so a drawn tile takes the colour of the first toolbar that creates it.
    // Later toolbars find an icon and keep it.
    if (action->icon().isNull()) action->setIcon(ButtonIcon(button, ToolbarColour(id)));
    toolbar->addAction(action);
  }
  toolbars_[id] = toolbar;
  return 1;
}

int CMainFrame::CreateToolBars() {
  for (const ToolbarDefinition& definition : ToolbarDefinitions()) CreateToolBar(definition.id);
  for (const int id : {kToolbarStandard, kToolbarDiagramTools, kToolbarCompile, kToolbarLibrary})
    addToolBar(Qt::TopToolBarArea, toolbars_[id]);
  return ArrangeToolBars();
}

// "Compile Toolbar" left of "FBD Diagram Tools" and "Standard & Edit" left of
// "Library Short-cut": two rows.
int CMainFrame::ArrangeToolBars() {
  // Each call moves a toolbar in front of the other one named. From Standard, Diagram, Compile,
  // Library, the first move gives Standard, Compile, Diagram, Library and the second Compile,
  // Diagram, Standard, Library. The break before Standard then splits them into two rows.
  insertToolBar(toolbars_[kToolbarDiagramTools], toolbars_[kToolbarCompile]);
  insertToolBar(toolbars_[kToolbarLibrary], toolbars_[kToolbarStandard]);
  insertToolBarBreak(toolbars_[kToolbarStandard]);
  return 1;
}

namespace {

// True when some of the window rectangle lies on a screen.
bool IsOnAScreen(const QRect& window) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  // An empty rectangle fails before any screen is asked. Otherwise one shared pixel is enough.
  return !window.isEmpty() && std::any_of(screens.begin(), screens.end(), [&window](const QScreen* screen) {
    return screen->geometry().intersects(window);
  });
}

}  // namespace

// The configuration's docking set in place of the default rows: the docked toolbars
// in their rows, the floating ones at their window rectangles. A set that misses a
// toolbar, puts a docked one off the window's top area or a floating one off every
// screen is ignored (the default rows stay).
int CMainFrame::RestoreToolbarLayout() {
  std::map<int32_t, std::vector<std::pair<int32_t, QZToolBar*>>> rows;
  std::vector<std::pair<QZToolBar*, QRect>> floating;
  // The whole set is checked in this loop before any toolbar is touched, so a return of 0 leaves
  // the default rows complete.
  for (const auto& [id, bar] : toolbars_) {
    const DockingPaneState* state = dockingLayout_.GetStates().Find(DOCKINGSET_EDIT, id);
    if (state == nullptr) return 0;
    if (state->floating != 0) {
      const DockingRect& r = state->floatingRect;
      // The stored right and bottom edges lie one past the last pixel, so the width is the plain
      // difference: 100 to 300 is 200 wide. CaptureToolbarState adds 1 to match.
      const QRect window(r.left, r.top, r.right - r.left, r.bottom - r.top);
      if (!IsOnAScreen(window)) return 0;
      floating.emplace_back(bar, window);
      continue;
    }
    if (state->row < 0 || state->row >= kMaxToolbarRows || state->column < 0 || state->dockedRect.left < 0 ||
        state->dockedRect.left > width())
      return 0;
    rows[state->row].push_back({state->column, bar});
  }
  for (const auto& [id, bar] : toolbars_) {
    // Every toolbar is taken out before the first is put back, so none keeps its old place in a
    // row. Removing a toolbar hides it, which is why each one is shown again below.
    removeToolBar(bar);
    if (bar->isWindow()) bar->setWindowFlags(Qt::Widget);
  }
  bool first = true;
  // The map runs in order of row number, and only rows that hold a toolbar are in it. Stored rows
  // 0 and 2 therefore become two rows directly below each other. Within a row the column numbers
  // matter only for the order.
  for (auto& [row, bars] : rows) {
    std::sort(bars.begin(), bars.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!first) addToolBarBreak(Qt::TopToolBarArea);
    first = false;
    for (const auto& [column, bar] : bars) {
      addToolBar(Qt::TopToolBarArea, bar);
      bar->show();
    }
  }
  // A floating toolbar stays the frame's, to be docked again by dragging it back.
  for (const auto& [bar, window] : floating) {
    addToolBar(Qt::TopToolBarArea, bar);
    // Changing the window flags hides a widget, so show has to follow. The geometry is set in
    // between, so the toolbar appears at its stored place.
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    bar->setGeometry(window);
    bar->show();
  }
  return 1;
}

QZToolBar* CMainFrame::FindToolbar(int id) const {
  const auto found = toolbars_.find(id);
  return found != toolbars_.end() ? found->second : nullptr;
}

void CMainFrame::ToggleToolbar(uint16_t command) {
  const ToolbarDefinition* definition = FindToolbarByToggle(command);
  QZToolBar* toolbar = definition != nullptr ? FindToolbar(definition->id) : nullptr;
  // Passing isHidden to setVisible reverses the present state.
  if (toolbar != nullptr) toolbar->setVisible(toolbar->isHidden());
}

// The docked toolbars of the top area, row by row from the top, each row from the left.
std::vector<std::vector<QZToolBar*>> CMainFrame::TopToolbarRows() const {
  // Toolbars of one row are recognised by having exactly the same top coordinate. The ordered map
  // then gives the rows from the top down, and no row is empty.
  std::map<int, std::vector<QZToolBar*>> byTop;
  for (const auto& [id, bar] : toolbars_) {
    if (!bar->isFloating() && toolBarArea(bar) == Qt::TopToolBarArea) byTop[bar->geometry().top()].push_back(bar);
  }
  std::vector<std::vector<QZToolBar*>> rows;
  for (auto& [top, row] : byTop) {
    std::sort(row.begin(), row.end(),
              [](const QZToolBar* a, const QZToolBar* b) { return a->geometry().left() < b->geometry().left(); });
    rows.push_back(row);
  }
  return rows;
}

// A docked toolbar: its row and position in the top area and its rectangle relative
// to the area's top-left corner. A floating one: its window rectangle.
int CMainFrame::CaptureToolbarState(uint8_t dockingSet, DockingPaneState& out, int32_t paneId) {
  // Cleared first, so a toolbar that is unknown or docked outside the top area leaves an empty
  // state along with the 0.
  out.Clear();
  QZToolBar* toolbar = FindToolbar(paneId);
  if (toolbar == nullptr) return 0;
  out.dockingSet = dockingSet;
  out.id = paneId;
  if (toolbar->isFloating()) {
    const QRect r = toolbar->frameGeometry();
    out.floating = 1;
    // QRect's right and bottom are the last pixels inside. Adding 1 stores the edge just outside:
    // left 100 and width 200 give right() 299, stored as 300, from which RestoreToolbarLayout gets
    // 200 again.
    out.floatingRect = {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    return 1;
  }
  const std::vector<std::vector<QZToolBar*>> rows = TopToolbarRows();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const auto found = std::find(rows[row].begin(), rows[row].end(), toolbar);
    if (found == rows[row].end()) continue;
    const int areaTop = rows.front().front()->geometry().top();
    const QRect r = toolbar->geometry();
    out.row = static_cast<int32_t>(row);
    out.column = static_cast<int32_t>(found - rows[row].begin());
    // Vertical positions count from the top of the first row, so the menu bar's height does not
    // enter them. A toolbar at 62 below an area starting at 30 is stored with top 32.
    out.dockedRect = {r.left(), r.top() - areaTop, r.right() + 1, r.bottom() + 1 - areaTop};
    TraceFormat('B', "Toolbar %d is on row %d in position %d layout is %d\n", paneId, out.row, out.column,
                int{kAlignTop});
    return 1;
  }
  return 0;
}

void CMainFrame::CaptureToolbarLayout(uint8_t dockingSet) {
  for (const int32_t id : {kToolbarLibrary, kToolbarStandard, kToolbarCompile, kToolbarDiagramTools})
    dockingLayout_.CaptureState(dockingSet, id);
  // Traced after the captures, to log the arrangement they were taken from.
  TraceDockRows();
}

int CMainFrame::TraceDockRows() const {
  const std::vector<std::vector<QZToolBar*>> rows = TopToolbarRows();
  TraceFormat('B', "Docking site consist of %d rows\n", static_cast<int>(rows.size()));
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t position = 0; position < rows[row].size(); ++position) {
      const QRect r = rows[row][position]->geometry();
      // Row and position are printed counting from 1, IRow counting from 0.
      TraceFormat('B', "   - Row %d pos %d toolbar-id %d (%d,%d,%d,%d) (IRow=%d)\n", static_cast<int>(row + 1),
                  static_cast<int>(position + 1), rows[row][position]->GetId(), r.left(), r.top(), r.right() + 1,
                  r.bottom() + 1, static_cast<int>(row));
    }
  }
  return 1;
}

// ------------------------------------------------------------------ status bar

int CMainFrame::CreateStatusBar() {
  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName("StatusBar");
  for (const ::StatusPane& pane : kStatusPanes) {
    auto* label = new QLabel(Text(pane.initial), statusBar_);
    label->setObjectName(QString("StatusPane%1").arg(pane.id));
    // A width of 0 marks the pane that stretches. The others are permanent widgets, which Qt keeps
    // at the right end and does not cover with temporary messages.
    if (pane.width == 0) {
      statusBar_->addWidget(label, 1);
    } else {
      // At least its width, and wider for a longer text: the message pane on the
      // left gives up its room first.
      label->setMinimumWidth(pane.width);
      statusBar_->addPermanentWidget(label);
    }
    statusPanes_[pane.id] = label;
  }
  setStatusBar(statusBar_);
  return 1;
}

QLabel* CMainFrame::StatusPane(int id) const {
  const auto found = statusPanes_.find(id);
  return found != statusPanes_.end() ? found->second : nullptr;
}

void CMainFrame::UpdateStatusPanes() {
  // Skips the update while there is no status bar.
  if (statusBar_ == nullptr) return;
  const std::optional<SessionController> session = GetSessionController();
  const std::pair<int, std::string> texts[] = {
      {kPaneActivity, statusTexts_.ActivityText()},
      {kPaneConnection, StatusBarTexts::ConnectionText(WithSessionController(GetIDEConfiguration().comm),
                                                       GetPLCStatus(), session && session->ended)},
      {kPaneTarget, GetWorkspaceState().GetTargetName().GetSafeString()},
      {kPaneMode, "ADV"},
      {kPaneCursor, statusTexts_.GetCursorText()},
      {kPaneModified, StatusBarTexts::ModifiedFlagsText(GetModifiedFlags())},
  };
  // The pane is used without a null test, so every id in the list above must also be in
  // kStatusPanes.
  for (const auto& [id, text] : texts) StatusPane(id)->setText(Text(text.c_str()));
}

void CMainFrame::SetCursorText(int32_t x, int32_t y, const char* name) {
  statusTexts_.SetCursorText(x, y, name);
  // Written at once, so the coordinates follow the pointer instead of waiting for the next tick.
  if (QLabel* pane = StatusPane(kPaneCursor)) pane->setText(Text(statusTexts_.GetCursorText().c_str()));
}

int CMainFrame::ShowStatusMessage(const char* text) {
  SetStatusText(text);
  CompilerMessagePushInfo(text);
  const std::string_view view = text != nullptr ? text : "";
  // "Saved" gets a newline and "Saved\n" does not, so the next message starts on its own line
  // without a blank one in between.
  if (view.empty() || view.back() != '\n') CompilerMessagePushInfo("\n");
  return 1;
}

// ------------------------------------------------------------------ panes

DockingPane* CMainFrame::AddPane(int id, const char* caption, DockingPane* pane) {
  pane->setObjectName(caption);
  // AddPane also enters the pane in panes_, which is what lets FindPaneById, and with it the
  // toggles and the layout, find it.
  pane->setProperty("controlId", id);
  pane->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                    QDockWidget::DockWidgetFloatable);
  panes_[id] = pane;
  return pane;
}

int CMainFrame::CreateDockingWindows() {
  output_ = new COutputWnd(this);
  output_->setProperty("controlId", kOutputPaneId);
  output_->SetProcessSlots(processes_);
  panes_[kOutputPaneId] = output_;
  libraryBar_ = new kQC_LibraryDockBar(this);
  libraryBar_->SetNotifyWindow(this);
  AddPane(kLibraryPaneId, "Library", libraryBar_);
  AddPane(kWorkSpacePaneId, "WorkSpace", new WorkSpaceBarWnd(this));
  performance_ = new PerformanceMonitorPane(this, "Performance Monitor");
  AddPane(kPerformancePaneId, "Performance Monitor", performance_);
  // The performance pane and the watch model are published through global pointers.
  // ReleaseGlobalObjects sets both back to null before the panes are destroyed with the frame.
  SetPerformanceMonitor(performance_);
  watch_ = new WatchWindow(this, "Watches", GetWatchInfoManager(), watchHost_);
  AddPane(kWatchPaneId, "Watches", watch_);
  SetWatchWindow(&watch_->Model());
  for (const int id :
       {int{kOutputPaneId}, int{kLibraryPaneId}, int{kWorkSpacePaneId}, int{kPerformancePaneId}, int{kWatchPaneId}}) {
    QDockWidget* pane = panes_[id];
    pane->setAllowedAreas(Qt::AllDockWidgetAreas);
    // A common starting place only. ResetPaneLayout moves the panes to their sides at the end of
    // OnCreate.
    addDockWidget(Qt::BottomDockWidgetArea, pane);
  }
  return 1;
}

bool CMainFrame::OpenWorkspace(const std::string& requested, std::string* why) {
  // An empty path means that no usable file was found. The frame then returns before the present
  // workspace is touched, with the reason in why if the caller asked for it.
  const std::string path = UserCopies::ForThisUser().Open(requested, why);
  if (path.empty()) return false;
  const WorkspaceOpenResult opened = OpenWorkspaceFile(path.c_str(), why);
  // The Watches pane shows the watches the workspace's project file brought, and no others.
  if (watch_ != nullptr) watch_->Model().ShowSection(0, 0);
  // A missing project still counts as opened and returns true, but the title shows the error and
  // the path does not enter the recent files.
  switch (opened) {
    case kWorkspaceNotLoaded: return false;
    case kWorkspaceProjectMissing: SetEmptyTitle("ERROR IN LOADING PROJECT"); return true;
    case kWorkspaceOpened: break;
  }
  SetMainTitle(path);
  AddRecentFile(path);
  return true;
}

int CMainFrame::OpenChosenWorkspace(const std::string& path) { return workspace_->OpenChosenWorkspace(path); }

void CMainFrame::AddRecentFile(const std::string& path) { recentFiles_->Add(path); }

QDockWidget* CMainFrame::FindPaneById(int id) const {
  const auto found = panes_.find(id);
  return found != panes_.end() ? found->second : nullptr;
}

// A pane docked to a side lies within the panes docked before it: the corners of
// that side go to the sides beside it.
int CMainFrame::DockPaneToSide(QDockWidget* pane, char side) {
  static constexpr struct {
    char letter;
    Qt::DockWidgetArea area;
    Qt::Corner corners[2];
    Qt::DockWidgetArea beside[2];
  } kSides[] = {{'B',
                 Qt::BottomDockWidgetArea,
                 {Qt::BottomLeftCorner, Qt::BottomRightCorner},
                 {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}},
                {'L',
                 Qt::LeftDockWidgetArea,
                 {Qt::TopLeftCorner, Qt::BottomLeftCorner},
                 {Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea}},
                {'R',
                 Qt::RightDockWidgetArea,
                 {Qt::TopRightCorner, Qt::BottomRightCorner},
                 {Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea}},
                {'T',
                 Qt::TopDockWidgetArea,
                 {Qt::TopLeftCorner, Qt::TopRightCorner},
                 {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}}};
  for (const auto& s : kSides) {
    // An unknown letter or a null pane matches no row. The method then changes nothing and still
    // returns 1.
    if (s.letter != side || pane == nullptr) continue;
    // The tab partners are noted before the move, because moving the pane takes it out of its
    // group. They are joined to it again at the new side.
    const QList<QDockWidget*> group = tabifiedDockWidgets(pane);
    // For 'B', the bottom corners go to the left and right areas, so the bottom pane lies between
    // the side panes instead of running below them.
    for (int i = 0; i < 2; ++i) setCorner(s.corners[i], s.beside[i]);
    addDockWidget(s.area, pane);
    for (QDockWidget* member : group) tabifyDockWidget(pane, member);
    pane->show();
  }
  return 1;
}

int CMainFrame::AttachPaneToTab(QDockWidget* pane, int targetId) {
  QDockWidget* target = FindPaneById(targetId);
  if (pane == nullptr || target == nullptr) return 0;
  tabifyDockWidget(target, pane);
  pane->show();
  // The attached pane ends up in front of the one it joins.
  pane->raise();
  return 1;
}

int CMainFrame::ResetPaneLayout() {
  DockPaneToSide(FindPaneById(kOutputPaneId), 'B');
  DockPaneToSide(FindPaneById(kPerformancePaneId), 'R');
  AttachPaneToTab(FindPaneById(kLibraryPaneId), kPerformancePaneId);
  DockPaneToSide(FindPaneById(kWorkSpacePaneId), 'L');
  AttachPaneToTab(FindPaneById(kWatchPaneId), kWorkSpacePaneId);
  // Output is docked a second time for the corners: docking at 'R' and 'L' gave the two bottom
  // corners to the bottom area. This call hands them back to the sides, so the side panes reach
  // down to the status bar and Output fits between them.
  return DockPaneToSide(FindPaneById(kOutputPaneId), 'B');
}

int CMainFrame::ActivatePaneTab() {
  QDockWidget* workspace = FindPaneById(kWorkSpacePaneId);
  // Raised only while it shares its place with other tabs.
  if (workspace != nullptr && !tabifiedDockWidgets(workspace).isEmpty()) workspace->raise();
  return 1;
}

void CMainFrame::TogglePane(int id) {
  QDockWidget* pane = FindPaneById(id);
  if (pane != nullptr) pane->setVisible(pane->isHidden());
}

void CMainFrame::ShowStartupSplash() {
  auto* splash = new CSplashScreenEx();
  splash->Create(
      this, nullptr, kFrameSplashMs,
      CSplashScreenEx::kFadeIn | CSplashScreenEx::kFadeOut | CSplashScreenEx::kShadow | CSplashScreenEx::kCenter);
  splash->SetBitmap(kBitmapFrameSplash, std::nullopt);
  splash->Show();
}

// ------------------------------------------------------------------ configuration

// The user's config.xml, made from the data folder's default at his first start, and
// again when it is damaged; a section or folder it lacks comes from the default. When
// it cannot be made, the session starts from the default (and says so when it saves).
// The folders the file choosers and new workspaces start in are the user's own: one
// named inside the data folder (the default's samples) becomes the user's copy of it,
// made at once (so his first start copies the samples).
int CMainFrame::LoadXmlConfiguration() {
  const std::string path = GetIdeConfigurationFileName().GetSafeString();
  const std::string defaults = GetDefaultConfigurationFileName();
  const bool own = ConfigurationFile::MakeUserFile(path, defaults, GetDataFolder().GetSafeString());
  const int loaded = configurationFile_.Load(own ? path : defaults, defaults, GetProgramFolder().GetSafeString(),
                                             GetDataFolder().GetSafeString());
  IDEConfiguration& configuration = GetIDEConfiguration();
  const UserCopies copies = UserCopies::ForThisUser();
  // Both folder settings are replaced in any case: by the copy if Open delivers one, otherwise by
  // the path CopyPath names for it.
  for (kQC_String* folder : {&configuration.ideOptions.folder_lastprojectdir, &configuration.directories.project}) {
    const std::string copy = copies.Open(folder->GetSafeString());
    *folder = (copy.empty() ? copies.CopyPath(folder->GetSafeString()) : copy).c_str();
  }
  return loaded;
}

int CMainFrame::SaveXmlConfiguration(int flag) {
  const std::string path = GetIdeConfigurationFileName().GetSafeString();
  return configurationFile_.Save(path, flag);
}

void CMainFrame::LoadTargetInformation() {
  kQC_String folder;
  GetDirectory(kDirAppData, folder, 1);
  // The file name follows directly, so the folder text must end in a separator.
  const std::string path = std::string(folder.GetSafeString()) + "targetinfo.xml";
  unsigned short failure = 0;
  if (GetIDEConfiguration().targetInfo.Load(&failure, path.c_str(), nullptr,
                                            GetWorkspaceState().GetTargetName().GetSafeString()) == 0)
    OutputPrintf("Error loading target informations using %s (Failure Point %d)\n", path.c_str(), failure);
}

// ------------------------------------------------------------------ closing

int CMainFrame::LoadSymbolLibraries(const std::string& pattern) {
  // A new library is filled first and takes the old one's place only on success. When loading
  // fails, the previous library and the global pointer stay as they were.
  auto library = std::make_unique<LibraryV200>();
  const std::string board = GetWorkspaceState().GetTargetName().GetSafeString();
  if (libraryBar_->LoadLibraries(*library, board, pattern) == 0) return 0;
  library_ = std::move(library);
  SetSymbolLibrary(library_.get());
  return 1;
}

int CMainFrame::SaveAllAndCloseWorkspace() { return CloseWorkspace(false, true); }

void CMainFrame::SaveAllWorkspace() { CloseWorkspace(true, false); }

uint32_t CMainFrame::GetModifiedFlags() const { return WorkspaceModifiedFlags(); }

int CMainFrame::SaveAllDocuments() {
  CompilerMessagePushInfo("Saving all ...\n");
  SaveAllWorkspace();
  const std::string workspace = GetWorkspaceState().GetProjectFile().GetSafeString();
  // Only a workspace whose file is really on disk enters the recent files.
  if (GetWorkspaceManager().IsOpened() != 0 && platform::IsRegularFile(workspace)) AddRecentFile(workspace);
  CompilerMessagePushInfo("Done\n");
  return 1;
}

bool CMainFrame::HasPendingLiveControlRequests() { return ProcessTool::HasPendingLiveControlRequests(); }

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Font changes can arrive before the output pane has been created.
  if (event->type() == QEvent::FontChange && output_ != nullptr) output_->UpdateFonts();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  process_->CloseCompilingDialog();
  closing_ = true;
  // After an earlier shutdown the first test accepts the event without saving again. If
  // PrepareClose returns 0, the event is refused, closing_ goes back to false and the session
  // continues.
  if (destroyed_ || PrepareClose() == 0) {
    closing_ = destroyed_;
    event->setAccepted(destroyed_);
    return;
  }
  systemCommand_ = 1;
  // Run here while all widgets still exist. The destructor calls it again, which then has no
  // effect.
  OnDestroy();
  help_->CloseHelpWindow();
  event->accept();
}

int CMainFrame::PrepareClose() {
  // Saving comes first because it is the step that can call off the close. Nothing has been
  // stopped at that point, so the frame can carry on.
  if (SaveAllAndCloseWorkspace() == 0) return 0;
  TerminateRunningThreads();
  SaveXmlConfiguration(1);
  return 1;
}

std::vector<const char*> CMainFrame::DestroyStepNames() {
  std::vector<const char*> names;
  for (const DestroyStep& step : kDestroySteps) names.push_back(step.name);
  return names;
}

void CMainFrame::OnDestroy() {
  if (destroyed_) return;
  // Set before the steps run, so a step that leads back here does not start them a second time.
  destroyed_ = true;
  for (const DestroyStep& step : kDestroySteps) (this->*step.run)();
}

void CMainFrame::DisableDispatcherClient() { GetDispatcher().Disable(SUBSCRIBER_MAINFRAME); }

void CMainFrame::StopLiveControlThread() { process_->StopLiveControlThread(); }

void CMainFrame::TerminateRunningThreads() { process_->TerminateRunningThreads(); }

void CMainFrame::KillFrameTimer() { timer_.stop(); }

void CMainFrame::ShutdownDispatcher() { GetDispatcher().Shutdown(); }

int CMainFrame::EditWatchSections() { return watch_ != nullptr ? watch_->Model().EditSections() : 1; }

void CMainFrame::ReleaseGlobalObjects() {
  // The documents are closed first, while the workspace manager and the symbol library they may
  // refer to are still in place.
  CloseAllDocuments();
  if (GetWorkspaceManager().GetFrame() == this) GetWorkspaceManager().SetFrame(nullptr);
  ShutdownDispatcher();
  SetPerformanceMonitor(nullptr);
  SetWatchWindow(nullptr);
  // The frame owns the library, so the global pointer must not outlive it. A library set by
  // someone else is left in place.
  if (GetSymbolLibrary() == library_.get()) SetSymbolLibrary(nullptr);
  GetWorkspaceManager().Shutdown();
  GetProjectVariables().RemoveAllItems();
  if (mdiClient_ != nullptr) mdiClient_->DeleteBackgroundBitmap();
}

// ------------------------------------------------------------------ documents

void CMainFrame::SetMainTitle(const std::string& text) {
  setWindowTitle(QString::fromStdString(std::string(kProductName) + " - " + text));
}

void CMainFrame::SetEmptyTitle(const char* what) {
  setWindowTitle(QString::fromStdString(platform::Format("%s (%s)", kProductName, what)));
}

int CMainFrame::OnLibraryInputChanged() {
  // While the controller runs, a new choice in the library does not change the active document or
  // tool.
  if (GetPLCStatus().IsRunning() != 0) return 0;
  QMdiSubWindow* child = mdiClient_->activeSubWindow();
  const auto* frame = dynamic_cast<QZ3DocViewFrameBase*>(child);
  // Cleared first, so the next call is a change from no document even when the same one becomes
  // active again. With an open sheet in front, the component placing tool is then selected.
  documents_->SetActiveDocument(nullptr);
  SetActiveDocument(frame != nullptr ? frame->GetDocument() : nullptr);
  if (auto* sheet = dynamic_cast<SchemaEditorFrame*>(child)) sheet->GetView().SelectToolCommand(kCmdPlaceComponent);
  return 0;
}

void CMainFrame::InitSheetFrameMap() {
  documents_->WatchDocumentTabs();
  // The tabs are watched now and again whenever the MDI client reports them shown.
  mdiClient_->SetTabsShown([this] { documents_->WatchDocumentTabs(); });
}

std::vector<QWidget*> CMainFrame::LayoutWindows() const {
  std::vector<QWidget*> windows{mdiClient_, menuBar()};
  for (const auto& [id, toolbar] : toolbars_) windows.push_back(toolbar);
  for (const auto& [id, pane] : panes_) windows.push_back(pane);
  return windows;
}

// ------------------------------------------------------------------ the tools' services

void CMainFrame::AskSaveItemDocument(WorkspaceItem& item) { SaveModifiedDocument(*this, item, false); }

// From here on the methods only pass the call to the tool that holds the state. The tools see one
// another through the frame in this way and need no pointers among themselves.
void CMainFrame::ActivateAnotherDocument(QZ3BaseDoc* closing) { documents_->ActivateAnotherDocument(closing); }

int CMainFrame::SaveItemDocument(const WorkspaceItem& item) { return documents_->SaveItemDocument(item); }

void CMainFrame::CloseItemDocument(const WorkspaceItem& item) { documents_->CloseItemDocument(item); }

void CMainFrame::AddDocumentTemplate(uint16_t templateId, DocumentMaker maker) {
  documents_->AddTemplate(templateId, std::move(maker));
}

QZ3BaseDoc* CMainFrame::CreateDocumentFromTemplate(uint16_t templateId) {
  return documents_->CreateDocumentFromTemplate(templateId);
}

QZ3BaseDoc* CMainFrame::StartNewDocument(std::unique_ptr<QZ3BaseDoc> document, QMdiSubWindow* frame) {
  // Ownership of the document goes to the documents tool. The pointer returned is for use only and
  // must not be deleted by the caller.
  return documents_->StartNewDocument(std::move(document), frame);
}

bool CMainFrame::TieNewItemDocument(QZ3BaseDoc* document, uint16_t id, const std::string& name) {
  return documents_->TieNewItemDocument(document, id, name);
}

void CMainFrame::InstallOtherDocumentCloser() { documents_->InstallOtherDocumentCloser(); }

QZ3BaseDoc* CMainFrame::OpenItemDocumentById(uint16_t id) { return documents_->OpenItemDocumentById(id); }

std::vector<QZ3BaseDoc*> CMainFrame::GetDocuments() const { return documents_->GetDocuments(); }

QMdiSubWindow* CMainFrame::GetDocumentFrame(const QZ3BaseDoc* document) const {
  return documents_->GetDocumentFrame(document);
}

QZ3BaseDoc* CMainFrame::GetActiveDocument() const { return documents_->GetActiveDocument(); }

void CMainFrame::SetActiveDocument(QZ3BaseDoc* document) { documents_->SetActiveDocument(document); }

void CMainFrame::CloseAllDocuments() { documents_->CloseAllDocuments(); }

void CMainFrame::ApplyEnvironmentColors() { sheets_->ApplyEnvironmentColors(); }

int CMainFrame::OpenScriptItem(TreeNode node) { return scripts_->OpenScriptItem(node); }

int CMainFrame::OpenDebugDocument(WorkspaceItem* item) { return debug_->OpenDebugDocument(item); }

int CMainFrame::CloseDebugDocument() { return debug_->CloseDebugDocument(); }

SchemaEditorDoc* CMainFrame::GetDebugDocument() const { return debug_->GetDebugDocument(); }

void CMainFrame::ForgetDebugDocument() { debug_->ForgetDebugDocument(); }

void CMainFrame::FollowWorkspaceSheets() { debug_->FollowWorkspaceSheets(); }

void CMainFrame::SetDownloadRunning(bool running) { debug_->SetDownloadRunning(running); }

ResourceBrowsingList& CMainFrame::GetResourceBrowsingList() { return config_->GetResourceBrowsingList(); }

int CMainFrame::RebuildResourceBrowsingList() { return config_->RebuildResourceBrowsingList(); }

// Called for any compile. The tool itself passes over those that do not belong to an automatic
// test.
void CMainFrame::OnCompileEnded() { AutoTestTool::OnAteCompileEnded(); }

int CMainFrame::CloseWorkspaceCommand() { return workspace_->CloseWorkspaceCommand(); }

int CMainFrame::DisconnectIfNeeded() { return process_->DisconnectIfNeeded(); }

int CMainFrame::SetLastProjectFolder(const std::string& path) { return workspace_->SetLastProjectFolder(path); }

int CMainFrame::SaveBeforeBuild() { return workspace_->SaveBeforeBuild(); }

int CMainFrame::PreparePrintSheets() { return preview_->PreparePrintSheets(); }

void CMainFrame::SetPrintBlackAndWhite(int flag) { preview_->SetPrintBlackAndWhite(flag); }

void CMainFrame::EndPrintPreview() { preview_->EndPrintPreview(); }
