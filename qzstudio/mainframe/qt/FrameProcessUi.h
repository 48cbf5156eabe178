// The process queue's user interface on the main frame: status texts in the status
// bar and the Output pane, message boxes and beeps through the platform layer, the
// debug document of the workspace's first sheet (its sheet list not offered while a
// download runs) and the compiling window of the dialog table. Called on the UI
// thread only.
#pragma once

#include "qzstudio/mainframe/FrameServices.h"
#include "qzstudio/threads/ProcessUi.h"

class ProcessTool;

class FrameProcessUi : public ProcessUi {
 public:
  FrameProcessUi(FrameServices& frame, ProcessTool& process) : frame_(frame), process_(process) {}

  void ShowStatusMessage(const std::string& text) override;
  void SetStatusBarText(const std::string& text) override;
  void ShowMessageBox(const std::string& caption, const std::string& text, Icon icon) override;
  void Beep(BeepKind kind) override;
  void OpenDebugDocument() override;
  void CloseDebugDocument() override;
  void SetDownloadRunning(bool running) override;
  bool OpenCompilingDialog() override;
  void CloseCompilingDialog() override;
  void UpdateCompilingDialog(const tagCOMPILINGPROGRESSION& record) override;

 private:
  FrameServices& frame_;
  ProcessTool& process_;
};
