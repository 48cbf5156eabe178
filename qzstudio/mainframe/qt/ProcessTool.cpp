#include "qzstudio/mainframe/qt/ProcessTool.h"

#include "commons/os/dispatcher.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/MessageBox.h"
#include "plclink/plclink.h"
#include "qzstudio/build/ArmBuild.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/mainframe/qt/FrameProcessUi.h"
#include "qzstudio/plclink/SessionController.h"
#include "qzstudio/plclink/qt/QtLinkUi.h"
#include "qzstudio/threads/LiveControlThread.h"
#include "qzstudio/threads/OnlineProcessHooks.h"
#include "qzstudio/threads/ProcessController.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/watches/PlcRequestLayer.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

constexpr uint16_t kSubscriberLiveControl = 1000;

// A line about the simulated controller in the Output pane; nothing for an empty one.
void Tell(const std::string& line) {
  if (!line.empty()) OutputPrintf("%s\n", line.c_str());
}

// The builds and the download are an open workspace's: with none open the user is
// told so, and false.
bool WorkspaceOpen() {
  if (!GetWorkspaceState().GetOpenFolder().empty()) return true;
  platform::ShowMessage("", kNoWorkspaceToBuild, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
  return false;
}

}  // namespace

ProcessTool::ProcessTool(FrameServices& frame, CommandRegistry& commands)
    : frame_(frame),
      processUi_(std::make_unique<FrameProcessUi>(frame, *this)),
      process_(std::make_unique<ProcessController>(
          *processUi_,
          OnlineProcessHooks([this] { return frame_.IsClosing(); }, [this](int) { frame_.OnCompileEnded(); },
                             [this] { ReplaceEndedSimulator(); }))),
      linkUi_(std::make_unique<QtLinkUi>(frame.DialogParent())) {
  // The builds ask to save first and do not start when that is refused; with no
  // workspace open they do not start, nor does the download.
  const auto build = [this](void (ProcessController::*start)()) {
    return [this, start] {
      if (WorkspaceOpen() && frame_.SaveBeforeBuild() != 0) (process_.get()->*start)();
    };
  };
  const std::pair<uint16_t, std::function<void()>> run[] = {
      {kCmdConnect, [this] { process_->Connect(); }},
      {kCmdDisconnect, [this] { process_->Disconnect(); }},
      {kCmdSync, [this] { process_->Synchronize(); }},
      {kCmdCompile, build(&ProcessController::Compile)},
      {kCmdDownload,
       [this] {
         if (WorkspaceOpen()) process_->Download();
       }},
      {kCmdRun, [this] { process_->Run(); }},
      {kCmdCompileDownloadRun, build(&ProcessController::CompileDownloadRun)},
      {kCmdStop, [this] { process_->Stop(); }},
      {kCmdCompileDownload, build(&ProcessController::CompileDownload)},
  };
  // A command given before the tick noticed the simulated controller's end finds the
  // link to it ended too, and starts only when it is still offered then.
  const auto available = [this](uint16_t id) { return IsProcessCommandAvailable(id, ProcessCommandState()) != 0; };
  for (const auto& [id, start] : run)
    commands.Add(
        id,
        [this, id, start, available] {
          NoteSimulatorEnd();
          if (available(id)) start();
        },
        [id, available] { return available(id); });
  AddMessages(commands);
}

ProcessTool::~ProcessTool() = default;

void ProcessTool::AddMessages(CommandRegistry& commands) {
  commands.AddMessage(USERMSG_CLOSE_COMPILING_DIALOG, [this](uintptr_t, intptr_t) {
    CloseCompilingDialog();
    return intptr_t{0};
  });
  commands.AddMessage(USERMSG_DISPATCHER_NOTIFY, [this](uintptr_t, intptr_t) {
    process_->OnDispatcherNotification();
    return intptr_t{0};
  });
  commands.AddMessage(USERMSG_WATCHDOG_STOP, [this](uintptr_t, intptr_t) {
    process_->OnWatchdogStop();
    return intptr_t{0};
  });
  commands.AddMessage(USERMSG_THREAD_COMPLETE, [this](uintptr_t wParam, intptr_t lParam) {
    process_->OnThreadComplete(wParam, lParam);
    return intptr_t{0};
  });
}

ProcessCommandInputs ProcessTool::ProcessCommandState() const {
  const PLCStatus& plc = GetPLCStatus();
  PlcRequestLayer& layer = GetPlcRequestLayer();
  ProcessCommandInputs in;
  in.runningMask = RunningProcessMask_Get();
  in.connectState = plc.GetConnectState();
  in.connectionInProgress = plc.IsConnectionInProgress();
  in.runState = plc.GetRunState();
  in.online = plc.IsOnline();
  // Read on every tick of the frame: the device letter alone, no address sent. The
  // link runs one command at a time and a download is one command for its whole image,
  // so a command of the user-interface thread would wait for the download to end, and
  // the window with it.
  in.portOpen =
      __PLC_Control_IsPortOpen(layer.GetPortKind(), static_cast<unsigned char>(layer.GetDeviceLetter(0))) == 1;
  in.liveControlRequestPending = HasPendingLiveControlRequests();
  in.processUnderWay = process_->ProcessUnderWay();
  in.workspaceStatus = GetWorkspaceState().GetStatusValue();
  in.workspaceEmpty = GetWorkspaceManager().IsEmpty() != 0;
  return in;
}

WorkspaceItem* ProcessTool::FirstSheetItem() {
  WorkspaceManager& workspace = GetWorkspaceManager();
  WorkspaceWalk walk(workspace);
  for (auto item = walk.First(); item; item = walk.Next()) {
    if (item->type == WSITEM_SHEET) return workspace.GetItemById(item->documentId);
  }
  return nullptr;
}

void ProcessTool::StopLiveControlThread() { ::StopLiveControlThread(); }

void ProcessTool::TerminateRunningThreads() { process_->TerminateRunningThreads(); }

std::string ProcessTool::StartSimulatedController(const std::string& program) {
  const std::string told = simulator_.Start(program, GetIDEConfiguration().comm);
  Tell(told);
  return told;
}

void ProcessTool::NoteSimulatorEnd() {
  const CommSection& comm = GetIDEConfiguration().comm;
  const std::string told = simulator_.NoteEnd(comm);
  if (told.empty()) return;
  Tell(told);
  // A controller of the user's own, named meanwhile, is the link's: it stays.
  if (!NamesOwnController(comm)) process_->EndLinkToGoneController(told);
}

void ProcessTool::ReplaceEndedSimulator() {
  const CommSection& comm = GetIDEConfiguration().comm;
  Tell(simulator_.NoteEnd(comm));
  Tell(simulator_.ReplaceEnded(comm));
}

int ProcessTool::DisconnectIfNeeded() {
  NoteSimulatorEnd();
  return process_->DisconnectIfNeeded();
}

void ProcessTool::OnTimer() {
  NoteSimulatorEnd();
  process_->OnTimer();
}

bool ProcessTool::HasPendingLiveControlRequests() {
  if (GetDispatcher().IsEnabled(kSubscriberLiveControl) == 0) return false;
  const DispatcherQueue* queue = GetDispatcher().GetQueue(kSubscriberLiveControl);
  return queue != nullptr && queue->GetPendingCount() > 0;
}

bool ProcessTool::OpenCompilingDialog() {
  if (compiling_.window != nullptr) return true;
  compiling_ = {};
  return GetDialogTable().Run(kDialogCompiling, frame_.DialogParent(), compiling_) > 0 && compiling_.window != nullptr;
}

void ProcessTool::UpdateCompilingDialog(const tagCOMPILINGPROGRESSION& record) {
  if (compiling_.window != nullptr && compiling_.update) compiling_.update(record);
}

void ProcessTool::PostCloseCompilingDialog() { frame_.PostToFrame(USERMSG_CLOSE_COMPILING_DIALOG, 0, 0); }

void ProcessTool::CloseCompilingDialog() {
  delete compiling_.window.data();
  compiling_ = {};
}
