// The main frame's small commands: Help (the help folder's index page in the
// desktop's browser), About, the enable rule of the clock and timer sheet, and the
// two compile-toolbar buttons that do nothing.
#include <QDesktopServices>
#include <QUrl>

#include "commons/streams/PathUtility.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/mainframe/qt/CMainFrame.h"

namespace {

constexpr const char* kHelpIndex = "MAIN_INDEX.htm";
// Said under the failure when the page is there but no browser opened it.
constexpr const char* kNoBrowser = "\nNo web browser could be started to show it.";

bool OpenInBrowser(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

CMainFrame::DocumentOpener& HelpOpener() {
  static CMainFrame::DocumentOpener opener = OpenInBrowser;
  return opener;
}

}  // namespace

CMainFrame::DocumentOpener CMainFrame::SetHelpOpener(DocumentOpener opener) {
  return std::exchange(HelpOpener(), opener ? std::move(opener) : OpenInBrowser);
}

void CMainFrame::AddHelpCommands() {
  handlers_[kCmdHelp].run = [this] { OnHelpCommand(); };
  AddDialogCommand(kCmdAbout, kDialogAbout, [this] {
    kQC_String caption = "About ...";
    GetDialogTable().Run(kDialogAbout, this, caption);
  });
  // The clock and timer sheet from the menu needs a working link to the controller.
  handlers_[kCmdRtcWeekTimer].enabled = [] {
    const PLCStatus& plc = GetPLCStatus();
    return GetDialogTable().IsRegistered(kDialogClockTimers) && plc.GetConnectState() != 0 && plc.IsOnline() != 0;
  };
  for (const uint16_t id : {kCmdWatchSectionsEdit, kCmdMonitoring}) handlers_[id].run = [] {};
}

int CMainFrame::OnHelpCommand() {
  kQC_String folder;
  GetDirectory(kDirHelp, folder, 1);
  const std::string path = std::string(folder.GetSafeString()) + kHelpIndex;
  const bool present = PathUtility::FileExists(path.c_str()) == 1;
  if (present && HelpOpener()(path)) return 1;
  platform::ShowMessage("", platform::Format("Failed to open help file %s%s", folder.GetSafeString(), kHelpIndex) +
                                (present ? kNoBrowser : ""));
  return 0;
}
