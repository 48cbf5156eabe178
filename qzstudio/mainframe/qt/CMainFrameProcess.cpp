// The main frame's build and controller commands: one process queue over the frame's
// user interface and the program's hooks (the build thread, the variables mapping,
// the frame's closing flag), the commands' handlers and enable rules, the replies of
// the live-control thread and the ends of the workers, and the worker threads
// stopped when the frame goes.
#include "plclink/plclink.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/mainframe/qt/CMainFrame.h"
#include "qzstudio/mainframe/qt/FrameProcessUi.h"
#include "qzstudio/plclink/qt/QtLinkUi.h"
#include "qzstudio/threads/LiveControlThread.h"
#include "qzstudio/threads/OnlineProcessHooks.h"
#include "qzstudio/threads/ProcessController.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/watches/PlcRequestLayer.h"

void CMainFrame::MakeProcessController() {
  processUi_ = std::make_unique<FrameProcessUi>(*this);
  process_ = std::make_unique<ProcessController>(
      *processUi_, OnlineProcessHooks([this] { return closing_; }, [this](int) { OnAteCompileEnded(); }));
  linkUi_ = std::make_unique<QtLinkUi>(this);
}

ProcessCommandInputs CMainFrame::ProcessCommandState() {
  const PLCStatus& plc = GetPLCStatus();
  PlcRequestLayer& layer = GetPlcRequestLayer();
  ProcessCommandInputs in;
  in.runningMask = RunningProcessMask_Get();
  in.connectState = plc.GetConnectState();
  in.connectionInProgress = plc.IsConnectionInProgress();
  in.runState = plc.GetRunState();
  in.online = plc.IsOnline();
  in.portOpen =
      __PLC_Control_IsPortOpen(layer.GetPortKind(), static_cast<unsigned char>(layer.GetDeviceLetter(1))) == 1;
  in.liveControlRequestPending = HasPendingLiveControlRequests();
  in.workspaceStatus = GetWorkspaceState().GetStatusValue();
  in.workspaceEmpty = GetWorkspaceManager().IsEmpty() != 0;
  return in;
}

void CMainFrame::AddProcessCommandHandlers() {
  // The builds ask to save first and do not start when that is refused.
  const auto build = [this](void (ProcessController::*start)()) {
    return [this, start] {
      if (SaveBeforeBuild() != 0) (process_.get()->*start)();
    };
  };
  const std::pair<uint16_t, std::function<void()>> commands[] = {
      {kCmdConnect, [this] { process_->Connect(); }},
      {kCmdDisconnect, [this] { process_->Disconnect(); }},
      {kCmdSync, [this] { process_->Synchronize(); }},
      {kCmdCompile, build(&ProcessController::Compile)},
      {kCmdDownload, [this] { process_->Download(); }},
      {kCmdRun, [this] { process_->Run(); }},
      {kCmdCompileDownloadRun, build(&ProcessController::CompileDownloadRun)},
      {kCmdStop, [this] { process_->Stop(); }},
      {kCmdCompileDownload, build(&ProcessController::CompileDownload)},
  };
  for (const auto& [id, run] : commands)
    handlers_[id] = {run, [id] { return IsProcessCommandAvailable(id, ProcessCommandState()) != 0; }};
}

WorkspaceItem* CMainFrame::FirstSheetItem() {
  WorkspaceManager& workspace = GetWorkspaceManager();
  WorkspaceWalk walk(workspace);
  for (auto item = walk.First(); item; item = walk.Next()) {
    if (item->type == WSITEM_SHEET) return workspace.GetItemById(item->documentId);
  }
  return nullptr;
}

void CMainFrame::OnDispatcherNotify() { process_->OnDispatcherNotification(); }

void CMainFrame::StopLiveControlThread() { ::StopLiveControlThread(); }

void CMainFrame::TerminateRunningThreads() { process_->TerminateRunningThreads(); }
