/*
 * Hands what the process queue reports to whoever shows it: the frame for status texts, the debug
 * document and the download flag, the process tool for the compiling window, the platform layer
 * for boxes and beeps. Nothing is kept here but the two references given at construction, whose
 * objects must outlive this one. The message box alone refreshes the frame before it shows.
 */
#include "qzstudio/mainframe/qt/FrameProcessUi.h"

#include "platform/MessageBox.h"
#include "qzstudio/mainframe/qt/ProcessTool.h"

void FrameProcessUi::ShowStatusMessage(const std::string& text) { frame_.ShowStatusMessage(text.c_str()); }

void FrameProcessUi::SetStatusBarText(const std::string& text) { frame_.SetStatusText(text.c_str()); }

void FrameProcessUi::ShowMessageBox(const std::string& caption, const std::string& text, Icon icon) {
  // A box opened from the frame's tick holds the tick up while it shows: the status bar
  // and the commands show beside it what they show once the tick comes again.
  frame_.UpdateStatusPanes();
  frame_.UpdateCommandStates();
  // An icon that is neither information nor error gives a box without one.
  const platform::MessageIcon shown = icon == kIconInformation ? platform::MessageIcon::Information
                                      : icon == kIconError     ? platform::MessageIcon::Error
                                                               : platform::MessageIcon::None;
  platform::ShowMessage(caption, text, platform::MessageButtons::Ok, shown);
}

void FrameProcessUi::Beep(BeepKind kind) {
  platform::MessageBeep(kind == kBeepOk ? platform::BeepKind::Ok : platform::BeepKind::Error);
}

// Without a sheet item nothing opens, and the caller is not told.
void FrameProcessUi::OpenDebugDocument() {
  if (WorkspaceItem* sheet = ProcessTool::FirstSheetItem()) frame_.OpenDebugDocument(sheet);
}

void FrameProcessUi::CloseDebugDocument() { frame_.CloseDebugDocument(); }

void FrameProcessUi::SetDownloadRunning(bool running) { frame_.SetDownloadRunning(running); }

bool FrameProcessUi::OpenCompilingDialog() { return process_.OpenCompilingDialog(); }

void FrameProcessUi::CloseCompilingDialog() { process_.CloseCompilingDialog(); }

void FrameProcessUi::UpdateCompilingDialog(const tagCOMPILINGPROGRESSION& record) {
  process_.UpdateCompilingDialog(record);
}
