#include "qzstudio/mainframe/qt/CqzstudioApp.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include "commons/streams/RaiseError.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/Clipboard.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtUiEvents.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/diagnostics/Diag.h"
#include "qzstudio/mainframe/qt/CMainFrame.h"
#include "qzstudio/plclink/PLCControlLayer.h"
#include "qzstudio/splashscreen/BitmapResources.h"
#include "qzstudio/splashscreen/CSplashScreenEx.h"

namespace {

constexpr int kSplashMs = 2500;
constexpr uint32_t kSplashStyle = 15;
constexpr const char* kScreenshotOption = "--screenshot";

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

CqzstudioApp::~CqzstudioApp() {
  delete splash_.data();  // still up when the program ends early
  frame_.reset();
  // The clipboard goes back to the default only when it is still this one.
  platform::Clipboard* installed = platform::SetSystemClipboard(nullptr);
  if (installed != &clipboard_) platform::SetSystemClipboard(installed);
}

void CqzstudioApp::InstallHooks() {
  // A picturing run answers its message boxes on stderr: nobody is there to click.
  if (!unattended_) platform::InstallQtMessageHandler(nullptr);
  platform::InstallQtUiEventsHook();
  platform::InstallQtBeepHandler();
  platform::SetSystemClipboard(&clipboard_);
}

void CqzstudioApp::InstallDiagnosticLog() { InstallDiagnostics(); }
void CqzstudioApp::InstallOnlineControl() { InstallPLCControlLayer(); }

void CqzstudioApp::RegisterTemplates() {
  for (int slot = 0; slot < kTemplateSlots; ++slot) templates_[slot] = kTemplates[slot];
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
  SetApplicationFolders(folders_.program.c_str(), folders_.data.c_str());
  return 1;
}

void CqzstudioApp::LoadRecentFiles() {
  QSettings settings;
  for (int n = 1; n <= kRecentFiles; ++n) {
    const QString file = settings.value(QString("Recent File List/File%1").arg(n)).toString();
    if (!file.isEmpty()) recentFiles_.push_back(file);
  }
}

// No argument opens nothing; "--screenshot FILE" pictures the window once it is up;
// a workspace file (.qzw) opens in the WorkSpace pane. Any other document needs a
// document class that can open it.
bool CqzstudioApp::ProcessShellCommand(const QStringList& arguments) {
  QStringList paths;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    if (arguments[i] != kScreenshotOption) {
      paths << arguments[i];
    } else if (++i < arguments.size()) {
      frame_->SetScreenshotPath(arguments[i]);
    }
  }
  if (paths.isEmpty()) return true;
  if (paths.size() > 1 || !paths.front().endsWith(".qzw", Qt::CaseInsensitive)) return false;
  return frame_->OpenWorkspace(paths.front().toStdString());
}

bool CqzstudioApp::InitInstance(const QStringList& arguments, const std::string& executableFolder) {
  unattended_ = arguments.contains(kScreenshotOption);
  InstallHooks();
  InstallDiagnosticLog();
  InstallOnlineControl();
  templates_ = {};
  if (!SingleInstance::IsOnlyInstance()) {
    platform::ShowMessage(kRootFileMessageTitle, "A program instance is already active.", platform::MessageButtons::Ok,
                          platform::MessageIcon::Information);
    return false;
  }
  splash_ = ShowSplash();
  QCoreApplication::setOrganizationName("Veltrona Research");
  QCoreApplication::setApplicationName("qzstudio");
  QSettings::setDefaultFormat(QSettings::IniFormat);
  LoadRecentFiles();
  RegisterTemplates();
  if (LocateRootFile(executableFolder) == 0) return false;
  frame_ = std::make_unique<CMainFrame>();
  if (frame_->OnCreate(folders_) != 0) {
    frame_.reset();
    return false;
  }
  if (!unattended_) platform::InstallQtMessageHandler(frame_.get());
  if (!ProcessShellCommand(arguments)) return false;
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
