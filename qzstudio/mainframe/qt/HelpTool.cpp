#include "qzstudio/mainframe/qt/HelpTool.h"

#include <QDesktopServices>
#include <QUrl>

#include "commons/streams/PathUtility.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/mainframe/qt/DialogCommand.h"

namespace {

constexpr const char* kHelpIndex = "MAIN_INDEX.htm";
// Said under the failure when the page is there but no browser opened it.
constexpr const char* kNoBrowser = "\nNo web browser could be started to show it.";

bool OpenInBrowser(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

HelpTool::DocumentOpener& HelpOpener() {
  static HelpTool::DocumentOpener opener = OpenInBrowser;
  return opener;
}

}  // namespace

HelpTool::DocumentOpener HelpTool::SetHelpOpener(DocumentOpener opener) {
  return std::exchange(HelpOpener(), opener ? std::move(opener) : OpenInBrowser);
}

HelpTool::HelpTool(FrameServices& frame, CommandRegistry& commands) : frame_(frame) {
  for (const uint16_t id : {kCmdRtcWeekTimer, kCmdRtcTest, kCmdRtcWeekTimerAlt}) {
    AddDialogCommand(commands, id, kDialogClockTimers, [this] {
      ClockTimerSheetRequest request;
      GetDialogTable().Run(kDialogClockTimers, frame_.DialogParent(), request);
    });
  }
  // No menu holds these two: their actions (Ctrl+Alt+T) live on the window.
  for (const uint16_t id : {kCmdRtcTest, kCmdRtcWeekTimerAlt}) commands.AddWindowShortcut(id);
  commands.Add(kCmdHelp, [] { OnHelpCommand(); });
  AddDialogCommand(commands, kCmdAbout, kDialogAbout, [this] {
    kQC_String caption = "About ...";
    GetDialogTable().Run(kDialogAbout, frame_.DialogParent(), caption);
  });
  // The clock and timer sheet from the menu needs a working link to the controller.
  commands.SetRule(kCmdRtcWeekTimer, [] {
    const PLCStatus& plc = GetPLCStatus();
    return GetDialogTable().IsRegistered(kDialogClockTimers) && plc.GetConnectState() != 0 && plc.IsOnline() != 0;
  });
  for (const uint16_t id : {kCmdWatchSectionsEdit, kCmdMonitoring}) commands.Add(id, [] {});
}

int HelpTool::OnHelpCommand() {
  kQC_String folder;
  GetDirectory(kDirHelp, folder, 1);
  const std::string path = std::string(folder.GetSafeString()) + kHelpIndex;
  const bool present = PathUtility::FileExists(path.c_str()) == 1;
  if (present && HelpOpener()(path)) return 1;
  platform::ShowMessage("", platform::Format("Failed to open help file %s%s", folder.GetSafeString(), kHelpIndex) +
                                (present ? kNoBrowser : ""));
  return 0;
}
