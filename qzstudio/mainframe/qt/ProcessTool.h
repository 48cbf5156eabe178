// The frame's build and controller commands: one process queue over the frame's user
// interface and the program's hooks (the build thread, the variables mapping, the
// frame's closing flag), the commands' handlers and enable rules, the modeless
// compiling window, the replies of the live-control thread and the ends of the
// workers, the worker threads stopped when the frame goes, and the simulated
// controller the program starts beside itself: its end noticed on the frame's tick and
// before each command, told in the Output pane and the link to it ended at once, a new
// one started in its place as the next connection is made, and it ended with the frame.
#pragma once

#include <memory>

#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/mainframe/CommandRegistry.h"
#include "qzstudio/mainframe/FrameServices.h"
#include "qzstudio/mainframe/ProcessCommandRules.h"
#include "qzstudio/mainframe/SimulatedController.h"
#include "xchgqueue/CompilingProgression.h"

class FrameProcessUi;
class ProcessController;
class QtLinkUi;

class ProcessTool {
 public:
  ProcessTool(FrameServices& frame, CommandRegistry& commands);
  ~ProcessTool();

  // The one process queue of the frame (commands kCmdConnect-kCmdStop and kCmdCompileDownload).
  ProcessController& GetProcessController() { return *process_; }
  // What the commands' enable rules read, taken now.
  ProcessCommandInputs ProcessCommandState() const;
  // True when the live-control thread's subscriber is enabled and has messages waiting.
  static bool HasPendingLiveControlRequests();
  // The workspace's first sheet item, or null.
  static WorkspaceItem* FirstSheetItem();

  // The modeless compiling window (the dialog table's kDialogCompiling): made when
  // there is none (false when it cannot be), given the exchange's progress record on
  // every tick, destroyed by USERMSG_CLOSE_COMPILING_DIALOG (which its button posts)
  // and when the frame closes. Only the UI thread touches it.
  bool OpenCompilingDialog();
  void UpdateCompilingDialog(const tagCOMPILINGPROGRESSION& record);
  void PostCloseCompilingDialog();
  void CloseCompilingDialog();
  QWidget* GetCompilingDialog() const { return compiling_.window; }

  // Starts the simulated controller that `program` runs (SimulatedController) and
  // tells in the Output pane what was done; the line told.
  std::string StartSimulatedController(const std::string& program);

  // The link to the controller, when there is one, ended before the call returns
  // (ProcessController::DisconnectIfNeeded); 1.
  int DisconnectIfNeeded();

  // One tick of the frame timer.
  void OnTimer();
  void StopLiveControlThread();
  void TerminateRunningThreads();

 private:
  void AddMessages(CommandRegistry& commands);
  // The end of the simulated controller noticed: told, and the link to it ended.
  void NoteSimulatorEnd();
  // Before a connection: the end of the simulated controller noticed, and one that
  // ended replaced.
  void ReplaceEndedSimulator();

  FrameServices& frame_;
  SimulatedController simulator_;
  std::unique_ptr<FrameProcessUi> processUi_;
  std::unique_ptr<ProcessController> process_;
  // The controller link's dialogs over the frame, for the frame's life.
  std::unique_ptr<QtLinkUi> linkUi_;
  ModelessDialog<tagCOMPILINGPROGRESSION> compiling_;
};
