#include "qzstudio/mainframe/qt/CqzstudioApp.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLockFile>
#include <QScreen>
#include <QSettings>
#include <cstdio>

#include "commons/streams/RaiseError.h"
#include "commons/streams/UserFolders.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/Clipboard.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtUiEvents.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/diagnostics/Diag.h"
#include "qzstudio/mainframe/ShellCommandLine.h"
#include "qzstudio/mainframe/qt/CMainFrame.h"
#include "qzstudio/mainframe/qt/DocumentsTool.h"
#include "qzstudio/mainframe/qt/ProcessTool.h"
#include "qzstudio/plclink/PLCControlLayer.h"
#include "qzstudio/splashscreen/BitmapResources.h"
#include "qzstudio/splashscreen/CSplashScreenEx.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

constexpr int kSplashMs = 2500;
constexpr uint32_t kSplashStyle = 15;
// Set by a start script that runs the program on a virtual screen nobody sees.
constexpr const char* kVirtualScreenVariable = "QZSTUDIO_VIRTUAL_SCREEN";

// Slot by slot; slot 1 holds the script template.
const DocumentTemplate kTemplates[CqzstudioApp::kTemplateSlots] = {
    {88, "FBD Diagram", "\nFBD Diagram\nFBD Diagram\n\n\nFBD Diagram.Document\nFBD Diagram", {}},
    {974, "BASIC", "\nBASIC\nBASIC\n\n\nBASIC.Document\nBrioBASIC Script", {}},
    {1075,
     "FBD Debug Diagram",
     "\nFBD Debug Diagram\nFBD Debug Diagram\n\n\nFBD Debug Diagram.Document\nFBD Debug Diagram",
     {}},
    {930, "COMPEDIT", "\nCOMPEDIT\nCOMPEDIT\n\n\nCOMPEDIT.Document\nComponent Edit Document", {}},
};

CSplashScreenEx* ShowSplash() {
  auto* splash = new CSplashScreenEx();
  splash->Create(nullptr, nullptr, kSplashMs, kSplashStyle);
  splash->SetBitmap(kBitmapSplash, 255, 0, 255);
  splash->Show();
  return splash;
}

}  // namespace

CqzstudioApp::CqzstudioApp() = default;

// No display name: the toolkit would add it to every window's title.
void CqzstudioApp::NameApplication() {
  QCoreApplication::setOrganizationName("Veltrona Research");
  QCoreApplication::setApplicationName("qzstudio");  // the settings' folder
}

CqzstudioApp::~CqzstudioApp() {
  delete splash_.data();  // still up when the program ends early
  frame_.reset();
  // The clipboard goes back to the default only when it is still this one.
  platform::Clipboard* installed = platform::SetSystemClipboard(nullptr);
  if (installed != &clipboard_) platform::SetSystemClipboard(installed);
}

void CqzstudioApp::InstallHooks() {
  // A picturing run, or one on a screen nobody sees, answers its message boxes on
  // stderr: nobody is there to click.
  if (ScreenVisible()) platform::InstallQtMessageHandler(nullptr, kProductName);
  platform::InstallQtUiEventsHook();
  platform::InstallQtBeepHandler();
  platform::SetSystemClipboard(&clipboard_);
}

void CqzstudioApp::InstallDiagnosticLog() { InstallDiagnostics(); }
void CqzstudioApp::InstallOnlineControl() { InstallPLCControlLayer(); }

void CqzstudioApp::RemoveAbandonedSettingsLock() {
  QLockFile lock(QSettings().fileName() + ".lock");
  qint64 owner = 0;
  QString host;
  QString program;
  if (lock.getLockInfo(&owner, &host, &program) && platform::ProcessExists(static_cast<uint32_t>(owner))) return;
  lock.removeStaleLockFile();
}

void CqzstudioApp::RegisterTemplates() {
  for (int slot = 0; slot < kTemplateSlots; ++slot) templates_[slot] = kTemplates[slot];
  for (const int slot : {0, 1}) {
    templates_[slot].create = [this, id = templates_[slot].id] {
      return frame_ != nullptr && frame_->CreateDocumentFromTemplate(id) != nullptr;
    };
  }
}

int CqzstudioApp::NewDocumentFromTemplate(uint16_t id) {
  for (const DocumentTemplate& entry : templates_) {
    if (entry.id == id && entry.create) entry.create();
  }
  return 1;
}

int CqzstudioApp::LocateRootFile(const std::string& executableFolder) {
  const std::vector<std::string> candidates =
      candidates_.empty() ? RootFile::Candidates(executableFolder) : candidates_;
  if (RootFile::Search(candidates, folders_) == 0) return 0;
  SetApplicationFolders(folders_.program.c_str(), folders_.data.c_str(), UserFolders::Settings().c_str());
  return 1;
}

// A workspace file (.qzw) opens in the WorkSpace pane, a sheet file (.dfb, .fbd) in
// a sheet window. A file that is not there is told as a recent workspace gone is, and
// the program goes on without it. False, with the reason told, when a file that is
// there does not open.
bool CqzstudioApp::ProcessShellCommand(const ShellCommandLine& line) {
  if (!line.screenshot.empty()) frame_->SetScreenshotPath(QString::fromStdString(line.screenshot));
  if (line.documents.empty()) return true;
  const std::string& path = line.documents.front();
  if (!platform::IsRegularFile(path)) {
    WorkspaceManager::TellMissingDocument(path);
    return true;
  }
  const QString name = QString::fromStdString(path);
  const auto named = [&name](const char* extension) { return name.endsWith(extension, Qt::CaseInsensitive); };
  std::string why = "only a workspace file (.qzw) or a sheet file (.dfb, .fbd) opens from the command line";
  if (named(".qzw") && frame_->OpenWorkspace(path, &why)) return true;
  if ((named(".dfb") || named(".fbd")) && frame_->Documents().OpenSheetFile(path, &why) != nullptr) return true;
  RefuseStart("cannot open " + path + ": " + why);
  return false;
}

bool CqzstudioApp::ScreenVisible() const {
  if (unattended_ || !qEnvironmentVariableIsEmpty(kVirtualScreenVariable)) return false;
  const QString platform = QGuiApplication::platformName();
  return platform != "offscreen" && platform != "minimal";
}

void CqzstudioApp::StartSimulatedController(const std::string& program) {
  const std::string told = frame_->Process().StartSimulatedController(program);
  std::printf("qzstudio: %s\n", told.c_str());
  std::fflush(stdout);
}

void CqzstudioApp::RefuseStart(const std::string& why, bool boxShown) {
  std::fprintf(stderr, "qzstudio: %s\n", why.c_str());
  if (!boxShown && ScreenVisible())
    platform::ShowMessage(kRootFileMessageTitle, why, platform::MessageButtons::Ok, platform::MessageIcon::Information);
}

bool CqzstudioApp::InitInstance(const QStringList& arguments, const std::string& executableFolder) {
  std::vector<std::string> words;
  for (const QString& argument : arguments) words.push_back(argument.toStdString());
  const ShellCommandLine line = ShellCommandLine::Parse(words, platform::CurrentFolder());
  unattended_ = !line.screenshot.empty();
  InstallHooks();
  InstallDiagnosticLog();
  InstallOnlineControl();
  templates_ = {};
  if (!line.error.empty()) {
    RefuseStart(line.error + " (qzstudio --help tells the usage)");
    return false;
  }
  if (!SingleInstance::IsOnlyInstance()) {
    RefuseStart("A program instance is already active.");
    return false;
  }
  splash_ = ShowSplash();
  NameApplication();
  QSettings::setDefaultFormat(QSettings::IniFormat);
  RemoveAbandonedSettingsLock();
  RegisterTemplates();
  if (LocateRootFile(executableFolder) == 0) {
    // The search has told the user in a box; a run without a screen has it on stderr already.
    if (ScreenVisible()) RefuseStart("no root file veltrona.dat names the program and data folders", true);
    return false;
  }
  frame_ = std::make_unique<CMainFrame>();
  if (frame_->OnCreate(folders_) != 0) {
    frame_.reset();
    RefuseStart("the main window could not be created");
    return false;
  }
  if (ScreenVisible()) platform::InstallQtMessageHandler(frame_.get(), kProductName);
  if (!line.simulator.empty()) StartSimulatedController(line.simulator);
  if (!ProcessShellCommand(line)) return false;
  // Without a window manager a maximised window keeps its size: give it the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) frame_->setGeometry(screen->availableGeometry());
  frame_->showMaximized();
  return true;
}

int CqzstudioApp::ExitInstance() {
  const bool screenshotFailed = frame_ != nullptr && !frame_->ScreenshotSaved() && frame_->HasScreenshotRequest();
  frame_.reset();
  SetRaiseErrorHandler({});
  platform::SetSystemClipboard(nullptr);
  ReleaseGlobalData();
  return screenshotFailed ? 1 : 0;
}
