/*
 * Registers its commands in the constructor and serves them from there on. Help goes from the
 * folder's index file to the opener, if one is set, or else to a help window kept between calls; a
 * failure on the way ends in one message box. The window destroys itself when closed, and the
 * tool's guarded pointer then turns null.
 */
#include "qzstudio/mainframe/qt/HelpTool.h"

#include <QUrl>
#include <utility>

#include "commons/streams/PathUtility.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/mainframe/qt/DialogCommand.h"
#include "qzstudio/mainframe/qt/HelpWindow.h"

namespace {

constexpr const char* kHelpIndex = "MAIN_INDEX.htm";

// Empty while the help window shows the pages.
HelpTool::DocumentOpener& HelpOpener() {
  // One opener serves the whole program, so setting it changes the help of every tool.
  static HelpTool::DocumentOpener opener;
  return opener;
}

}  // namespace

HelpTool::DocumentOpener HelpTool::SetHelpOpener(DocumentOpener opener) {
  return std::exchange(HelpOpener(), std::move(opener));
}

HelpTool::HelpTool(FrameServices& frame, CommandRegistry& commands) : frame_(frame) {
  // The handlers hold this, so the tool must live as long as the registry can run them.
  for (const uint16_t id : {kCmdRtcWeekTimer, kCmdRtcTest, kCmdRtcWeekTimerAlt}) {
    AddDialogCommand(commands, id, kDialogClockTimers, [this] {
      ClockTimerSheetRequest request;
      GetDialogTable().Run(kDialogClockTimers, frame_.DialogParent(), request);
    });
  }
  // No menu holds these two: their actions (Ctrl+Alt+T) live on the window.
  for (const uint16_t id : {kCmdRtcTest, kCmdRtcWeekTimerAlt}) commands.AddWindowShortcut(id);
  commands.Add(kCmdHelp, [this] { OnHelpCommand(); });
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
  // The name is joined without a separator, so the folder text must end in its own.
  const std::string path = std::string(folder.GetSafeString()) + kHelpIndex;
  const bool present = PathUtility::FileExists(path.c_str()) == 1;
  // An opener that is set replaces the window altogether: when it answers false, the window is not
  // tried.
  if (present && (HelpOpener() ? HelpOpener()(path) : ShowHelpWindow(path))) return 1;
  platform::ShowMessage("", platform::Format("Failed to open help file %s%s", folder.GetSafeString(), kHelpIndex));
  return 0;
}

bool HelpTool::ShowHelpWindow(const std::string& path) {
  if (window_ == nullptr) {
    auto* window = new HelpWindow(frame_.DialogParent());
    // The window is stored only once its page has shown; a failed one is deleted and the next call
    // starts afresh.
    if (!window->ShowPage(QUrl::fromLocalFile(QString::fromStdString(path)))) {
      delete window;
      return false;
    }
    window_ = window;
  }
  window_->showNormal();
  window_->raise();
  window_->activateWindow();
  return true;
}

HelpWindow* HelpTool::GetHelpWindow() const { return window_.data(); }

void HelpTool::CloseHelpWindow() {
  // The deletion waits for the event loop, so GetHelpWindow can still give the window just after
  // this.
  if (window_ != nullptr) window_->close();
}
