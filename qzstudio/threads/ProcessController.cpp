/*
 * Runs connect, synchronise, compile, download and run as a chain of process codes. A command
 * fills the queue and NextProcess starts a step; the step's end comes back through HandleMessage
 * as a dispatcher reply or a thread's end, and a success starts the next one. awaiting_ names the
 * step whose reply is due and stopsAwaited_ counts open stops, which lets late replies be told
 * from expected ones. Taking the link down pumps messages, so handlers can run nested; reentry_,
 * ending_ and resumeChain_ keep those in order.
 */
#include "qzstudio/threads/ProcessController.h"

#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "commons/os/dispatcher.h"
#include "commons/records/LittleEndian.h"
#include "commons/streams/RaiseError.h"
#include "commons/xml/IdeGlobals.h"
#include "msgcenter/msgcenter.h"
#include "platform/Format.h"
#include "platform/SocketAddress.h"
#include "platform/UiEvents.h"
#include "plclink/plclink.h"
#include "qzlang/MessageCodes.h"
#include "qzlang/qzlang.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/diagnostics/AteProjectList.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/threads/LiveControlThread.h"
#include "qzstudio/threads/PerformanceRecord.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/watches/PlcRequestLayer.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "xchgqueue/xchgqueue.h"

namespace {

constexpr const char* kProcessControllerSource = "ProcessController.cpp";
constexpr uint32_t kCompileOk = 0x20;
constexpr int kCompileFailedFlags = 0xE6;
constexpr uint16_t kReplyBytes = 1024;
constexpr uint8_t kCloseProgressCommand = 14;

// Bytes 2 and 3 hold the result, low byte first: FF 00 2C 01 gives 0x012C, which is 300. A reply
// shorter than four bytes counts as result 0.
uint16_t ResultOf(const std::vector<uint8_t>& reply) {
  return reply.size() >= 4 ? DecodeLittleEndian<uint16_t>(reply.data() + 2) : 0;
}
// An empty reply reads as 0xFF, so it is handled as a failure and not as status 0.
uint8_t StatusOf(const std::vector<uint8_t>& reply) { return reply.empty() ? 0xFF : reply[0]; }

// These codes are shown with the information icon and without an error number.
bool IsSuccessCode(int code) {
  return code == 0 || code == codes::kDownloadComplete || code == codes::kConnectOk ||
         code == codes::kCompiledWithoutErrors || code == codes::kSyncProgramAreaEmpty;
}

// Why an online step failed, in words, by the result the link or the live-control
// thread gave; a result not listed here is told with the message table's text.
struct FailureReason {
  // Both ends belong to the range; a single code stands in both.
  int first, last;
  const char* why;
};
constexpr char kNotAnswering[] = "the controller stopped answering";
constexpr char kNoProgramFile[] = "the program's file could not be read (build it first)";
// The ranges rest on the numeric order of the message codes, so a code that is added or renumbered
// may fall into one of them. ReasonOf takes the first entry that fits.
constexpr FailureReason kFailureReasons[] = {
    {codes::kPortNotOpened, codes::kNoAnswer, kNotAnswering},
    {codes::kCommunicationError, codes::kCommunicationError, kNotAnswering},
    {codes::kDownloadOpenFailed, codes::kDownloadOpenFailed, kNoProgramFile},
    {codes::kDownloadNoFile, codes::kDownloadNoFile, kNoProgramFile},
    {codes::kDownloadReadFailed, codes::kDownloadReadFailed, kNoProgramFile},
    {codes::kDownloadHandshake, codes::kDownloadHandshake, kNotAnswering},
    {codes::kDownloadUnexpectedReply, codes::kDownloadUnexpectedReply, "the controller answered out of turn"},
    {codes::kDownloadControllerFailure, codes::kDownloadControllerFailure, "the controller refused the program"},
    {codes::kDownloadOtherBlock, codes::kDownloadNoEndAck, kNotAnswering},
    {codes::kDownloadNoReady, codes::kNoDataReply, kNotAnswering},
    {codes::kImageBlockUnfit, codes::kImageBlockUnfit, "the program does not fit the controller's memory"},
    {codes::kHostUnreachable, codes::kRunStopNotAcked, kNotAnswering},
    {codes::kLiveControlRefused, codes::kLiveControlRefused, "the controller is not connected"},
    {codes::kNoReply, codes::kNoReply, kNotAnswering},
    {codes::kCommunicationBroken, codes::kCommunicationBroken, kNotAnswering},
};

// The result is never empty: a code outside the table gets its message text, and one without a
// text gets the general phrase.
std::string ReasonOf(int code) {
  for (const FailureReason& r : kFailureReasons) {
    if (code >= r.first && code <= r.last) return r.why;
  }
  const char* text = GetMessageByCode(static_cast<unsigned short>(code));
  return text != nullptr && text[0] != '\0' ? text : "the controller link failed";
}

// The reason and the result it was told by.
std::string WithCode(int code) { return platform::Format("%s (code %d)", ReasonOf(code), code); }

constexpr char kControllerEnded[] = "the controller has ended";
constexpr char kAbortPressed[] = "Abort was pressed while it ran";
constexpr char kNoLink[] = "the controller is not connected (it has ended or stopped answering)";

constexpr const char* kWatchdogStopText =
    "The PLC's watchdog stopped the program: one of its cycles did not end (a loop that never ends?). Run starts it "
    "again from the start; download a mended program to replace it.";
// How long a link taken down waits for its thread's end message.
constexpr auto kThreadEndWait = std::chrono::seconds(5);

// Text that is too long is cut and still ends in a zero. The size has to be that of the array
// itself, so callers pass sizeof the field.
void CopyText(char* field, std::size_t size, const char* text) { std::snprintf(field, size, "%s", text); }

// Bit 0x02 of the workspace state's status: the connected controller holds a
// program, so Run may start it (as often as the user likes).
constexpr int32_t kControllerHoldsProgram = 0x02;

// Changes the one bit and keeps the others: 0x05 becomes 0x07 when set and 0x05 again when
// cleared.
void SetControllerHoldsProgram(bool holds) {
  WorkspaceState& state = GetWorkspaceState();
  const int32_t value = state.GetStatusValue();
  state.SetStatusValue(holds ? value | kControllerHoldsProgram : value & ~kControllerHoldsProgram);
}

// What a synchronisation learnt of the controller's program: one there (ours, one
// of another build or one without our information file), none, or nothing known
// after a failure of the link.
void NoteSynchronisedProgram(const std::vector<uint8_t>& reply) {
  const uint16_t result = ResultOf(reply);
  // The two results named here come with a failed synchronisation but still prove that a program
  // is there. A failure with another result leaves the bit as it was, except for the empty program
  // area below.
  if (StatusOf(reply) == 0 || result == codes::kSyncNoInfoFile || result == codes::kSyncMismatch) {
    SetControllerHoldsProgram(true);
  } else if (result == codes::kSyncProgramAreaEmpty) {
    SetControllerHoldsProgram(false);
  }
}

}  // namespace

ProcessController::ProcessController(ProcessUi& ui, ProcessHooks hooks) : ui_(ui), hooks_(std::move(hooks)) {}

// With `clear` the old chain is dropped, and with it the claim on the link that was prepared for
// it. queued_ is kept in step with the queue, so both have to change together.
void ProcessController::Queue(std::initializer_list<uint8_t> codes, bool clear) {
  if (clear) {
    queue_.Clear();
    queued_.clear();
    linkForChain_ = false;
  }
  for (uint8_t code : codes) {
    queue_.Append(code);
    queued_.push_back(code);
  }
}

// ---- commands ----

void ProcessController::Connect() {
  // Reset so that a later end of the live-control thread counts as a broken link and not as the
  // user's wish.
  GetPLCStatus().userDisconnect = 0;
  // A refusal leaves the queue untouched, since it is cleared only below.
  if (!PrepareConnection()) return;
  Queue({PROCESS_CONNECT, PROCESS_SYNC}, true);
  StartProcessChain();
}

void ProcessController::Disconnect() {
  // Set before the request goes out: EndLiveControl reads it and then shows no broken-link box.
  GetPLCStatus().userDisconnect = 1;
  Queue({PROCESS_DISCONNECT}, true);
  StartProcessChain();
}

void ProcessController::Synchronize() {
  Queue({PROCESS_SYNC}, true);
  StartProcessChain();
}

void ProcessController::Compile() {
  Queue({PROCESS_COMPILE}, true);
  NextProcess();
}

void ProcessController::Download() {
  Queue({PROCESS_DOWNLOAD}, true);
  NextProcess();
}

// Goes round the queue: the codes in it stay as they are, and a push that fails leaves awaiting_
// unchanged.
void ProcessController::Run() {
  ui_.SetStatusBarText("Running PLC ...");
  // Its answer is awaited as a chain's run is: a controller that ends first fails it.
  if (LiveControl_Push(REQ_LIVECONTROLMSG_PLC_RUN, SUBSCRIBER_MAINFRAME) != 0) awaiting_ = PROCESS_RUN;
}

void ProcessController::Stop() {
  ui_.SetStatusBarText("Stopping PLC ...");
  // A count and not a flag, because a second stop may be sent before the first is answered.
  if (LiveControl_Push(REQ_LIVECONTROLMSG_PLC_STOP, SUBSCRIBER_MAINFRAME) != 0) ++stopsAwaited_;
}

void ProcessController::CompileDownloadRun() { QueueBuildChain({PROCESS_DOWNLOAD, PROCESS_RUN}); }

void ProcessController::CompileDownload() { QueueBuildChain({PROCESS_DOWNLOAD}); }

// Without a connection, CompileDownloadRun queues compile, connect, sync, download, run; with one
// it queues compile, download, run. The link is prepared before the build starts, although the
// connect step comes after it.
void ProcessController::QueueBuildChain(std::initializer_list<uint8_t> after) {
  Queue({PROCESS_COMPILE}, true);
  if (GetPLCStatus().GetConnectState() == 0) {
    // Has to be read before PrepareConnection, which starts the thread.
    const bool linkIdle = !RunningProcessMask_AnyOf(RUNNING_LIVECONTROL);
    if (!PrepareConnection()) return;
    // Set after the clearing Queue call, which resets it. EndCompile uses it to take down a link
    // that was prepared for this chain, and to leave alone one whose thread ran before.
    linkForChain_ = linkIdle;
    Queue({PROCESS_CONNECT, PROCESS_SYNC}, false);
  }
  Queue(after, false);
  StartProcessChain();
}

// ---- the chain ----

int ProcessController::StartProcessChain() {
  queue_.Rewind();
  NextProcess();
  return 1;
}

// Reads one code and starts its step without waiting for the end. 0 means that connect could not
// start or that no known code was read, as at the end of the chain; EndProcess then returns the
// status bar to "Ready". For the other steps the result of the start is not passed on.
int ProcessController::NextProcess() {
  const uint8_t code = queue_.ReadNext();
  TraceFormat('B', "NextProcess: %d\n", code);
  switch (code) {
    case PROCESS_CONNECT: return DoConnect() ? 1 : 0;
    case PROCESS_DISCONNECT: StartDisconnect(); return 1;
    case PROCESS_COMPILE: StartCompile(); return 1;
    case PROCESS_DOWNLOAD: StartDownload(); return 1;
    case PROCESS_RUN: StartRun(); return 1;
    case PROCESS_STOP: StartStop(); return 1;
    case PROCESS_SYNC: StartSync(); return 1;
    case PROCESS_LIVECONTROL: return 1;
    default: return 0;
  }
}

// Clears the marks of an earlier link's end, then makes sure that a live-control thread runs. A
// port that is already open is raised as an internal error and stops the command.
bool ProcessController::PrepareConnection() {
  GetPLCStatus().disconnecting = 0;
  goneController_ = false;
  PlcRequestLayer& layer = GetPlcRequestLayer();
  if (__PLC_Control_IsPortOpen(layer.GetPortKind(), static_cast<unsigned char>(layer.GetDeviceLetter(1))) == 1) {
    RaiseError(kInternal, 1, 1, kProcessControllerSource, __LINE__, nullptr);
    return false;
  }
  if (!RunningProcessMask_AnyOf(RUNNING_LIVECONTROL)) {
    int running = 0;
    StartLiveControlThread(running);
    // The mask said that no thread runs, so a thread found running contradicts it. That is raised,
    // but the connection still goes on.
    if (running) RaiseError(kInternal, 1, 1, kProcessControllerSource, __LINE__, nullptr);
  }
  return true;
}

int ProcessController::PostToLiveControl(uint16_t code) {
  return GetDispatcher().Post(SUBSCRIBER_LIVECONTROL, SUBSCRIBER_MAINFRAME, code, nullptr, 0);
}

// A post that fails leaves awaiting_ at 0, so the controller does not wait for a reply that cannot
// come.
int ProcessController::PostAwaited(uint8_t process, uint16_t code) {
  const int posted = PostToLiveControl(code);
  awaiting_ = posted != 0 ? process : 0;
  return posted;
}

// A build has no entry in awaiting_, because it ends with a thread message and not a reply; the
// process mask tells of it.
bool ProcessController::ProcessUnderWay() const {
  return awaiting_ != 0 || stopsAwaited_ > 0 || RunningProcessMask_AnyOf(RUNNING_BUILD);
}

// Names the step the user asked for, not the one under way: while connect or sync is awaited in a
// chain that holds a download, the answer is "Download". A null result leaves it to the caller to
// tell of the lost connection.
const char* ProcessController::FailingStep() const {
  if (awaiting_ == PROCESS_RUN) return "Run";
  if (awaiting_ != 0 && queue_.Contains(PROCESS_DOWNLOAD, nullptr)) return "Download";
  return nullptr;
}

void ProcessController::TellStep(const std::string& text, ProcessUi::Icon icon) {
  ui_.ShowStatusMessage(text);
  ui_.ShowMessageBox("Operation status", text, icon);
}

// awaiting_ is cleared before the box opens, so a message handled meanwhile finds no step pending.
void ProcessController::TellFailed(const char* step, const std::string& why) {
  awaiting_ = 0;
  TellStep(platform::Format("%s failed: %s.", step, why), ProcessUi::kIconError);
}

void ProcessController::TellAborted(const char* step) {
  TellStep(platform::Format("%s aborted: %s.", step, kAbortPressed), ProcessUi::kIconInformation);
}

bool ProcessController::DownloadToCome() const {
  return RunningProcessMask_AnyOf(RUNNING_BUILD) && queue_.Contains(PROCESS_DOWNLOAD, nullptr) != 0;
}

// Uses up the expectation: the first reply of an awaited step gets true, a repeated or late one
// gets false.
bool ProcessController::Answered(uint8_t process) {
  const bool awaited = awaiting_ == process;
  if (awaited) awaiting_ = 0;
  return awaited;
}

int ProcessController::DoConnect() {
  if (hooks_.connecting) hooks_.connecting();
  // The thread may have ended since PrepareConnection, for example during a long build, so it is
  // started again here.
  if (!RunningProcessMask_AnyOf(RUNNING_LIVECONTROL)) {
    TraceWrite('B', "DoConnect: Restarting LiveControlThread\n");
    int running = 0;
    StartLiveControlThread(running);
    // Gives the thread up to three seconds to show in the mask. The sleeps block the caller and
    // handle no messages.
    for (int i = 0; i < 3 && !RunningProcessMask_AnyOf(RUNNING_LIVECONTROL); ++i) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  }
  if (!RunningProcessMask_AnyOf(RUNNING_LIVECONTROL)) {
    TraceWrite('B', "DoConnect: LiveControlThread IS OFF!!! Connection will be not put in progress\n");
    return 0;
  }
  // Set before the request is posted and reset by each way the attempt can end: OpEndConnect,
  // TakeDownLink or EndLiveControl.
  GetPLCStatus().connectionInProgress = 1;
  PostAwaited(PROCESS_CONNECT, REQ_LIVECONTROLMSG_PLC_CONNECT);
  return 1;
}

int ProcessController::StartDisconnect() {
  if (!RunningProcessMask_AnyOf(RUNNING_LIVECONTROL)) {
    ui_.ShowStatusMessage("Live-Control thread is OFF...");
    return 0;
  }
  ui_.ShowStatusMessage("Disconnecting...");
  // awaiting_ is not set, as HandleReply takes the answer to a disconnect in any case.
  return PostToLiveControl(REQ_LIVECONTROLMSG_PLC_DISCONNECT);
}

int ProcessController::StartCompile() {
  ui_.OpenCompilingDialog();
  // Cleared at the start so that an earlier success does not outlast a failed build; EndCompile
  // sets it again.
  statusWord_ &= ~kCompileOk;
  // The result tells whether the build started. Its outcome comes later as a thread's end with
  // PROCESS_COMPILE.
  if (hooks_.startBuild) return hooks_.startBuild();
  return 0;
}

int ProcessController::StartDownload() {
  if (!RunningProcessMask_AnyOf(RUNNING_LIVECONTROL)) {
    ui_.ShowStatusMessage("Live-Control thread is OFF...");
    TellFailed("Download", kNoLink);
    return 0;
  }
  ui_.ShowStatusMessage("Downloading...");
  if (PostAwaited(PROCESS_DOWNLOAD, REQ_LIVECONTROLMSG_PLC_DOWNLOAD) == 0) {
    TellFailed("Download", kNoLink);
    return 0;
  }
  // Set once the request is on its way. OpEndDownload turns it off, or EndLiveControl when the
  // thread ends without a reply.
  ui_.SetDownloadRunning(true);
  return 1;
}

// The mapping's status text comes first: the step's own text stays on the status bar
// while its answer is awaited.
int ProcessController::StartRun() {
  InitMappingEnvironment();
  ui_.ShowStatusMessage("Running PLC...");
  return PostAwaited(PROCESS_RUN, REQ_LIVECONTROLMSG_PLC_RUN);
}

int ProcessController::StartStop() {
  ui_.ShowStatusMessage("Stopping PLC...");
  const int posted = PostToLiveControl(REQ_LIVECONTROLMSG_PLC_STOP);
  // Counted only when the post succeeded, as each count stands for a reply still to come.
  if (posted != 0) ++stopsAwaited_;
  return posted;
}

int ProcessController::StartSync() {
  InitMappingEnvironment();
  ui_.ShowStatusMessage("Syncronizing...");
  PostAwaited(PROCESS_SYNC, REQ_LIVECONTROLMSG_PLC_SYNC);
  LiveControl_Push(REQ_LIVECONTROLMSG_UPLOAD_WATCHES, 0);  // the watch window's upload request
  return 1;
}

void ProcessController::InitMappingEnvironment() {
  ui_.SetStatusBarText("Init mapping environment ...");
  if (hooks_.mapVariables) hooks_.mapVariables();
  // Asked for after the mapping, which resolves the symbols of the watched items; an earlier
  // upload could be served with the old ones.
  LiveControl_Push(REQ_LIVECONTROLMSG_UPLOAD_WATCHES, 0);
}

void ProcessController::DisconnectCleanup() {
  ui_.ShowStatusMessage("Disconnecting ...");
  TakeDownLink();
  ui_.ShowStatusMessage("Disconnecting complete...");
}

void ProcessController::TakeDownLink() {
  PLCStatus& plc = GetPLCStatus();
  // Tells EndLiveControl that this end is intended, so it shows no broken-link box. It stays set
  // until PrepareConnection clears it.
  plc.disconnecting = 1;
  // The live-control thread may be waiting out a silent controller's reply time with
  // the link: the link's break ends that wait, and the thread's keeps it from asking
  // again, so the disconnect takes the link at once.
  SendBreakToLiveControlThread();
  __PLC_SetBreak(1);
  ui_.CloseDebugDocument();
  GetPlcRequestLayer().Disconnect();
  __PLC_SetBreak(1);
  // Pumps messages until the thread has exited, so other handlers of this class may run inside
  // this call.
  StopLiveControlThread();
  // Set here as well as in EndLiveControl, because that one runs only when the thread's end
  // message is handled, and the wait below may give up first.
  plc.runState = PLCStatus::kStopped;
  plc.connectState = 0;
  plc.connectionInProgress = 0;
  // What the thread's end does (the status bar's "Ready" among it) comes before what
  // the caller tells next.
  AwaitLiveControlEnd();
}

// The mask bit goes when the pumped end message reaches EndLiveControl, so this loop has to handle
// messages; sleeping alone would use up the whole wait. It returns at once when the bit is already
// off.
void ProcessController::AwaitLiveControlEnd() {
  const auto until = std::chrono::steady_clock::now() + kThreadEndWait;
  while (RunningProcessMask_AnyOf(RUNNING_LIVECONTROL) && std::chrono::steady_clock::now() < until)
    platform::ProcessUiEvents();
}

// A thread that is still waiting for its connect counts too, so DisconnectIfNeeded ends it as
// well.
bool ProcessController::Linked() {
  return RunningProcessMask_AnyOf(RUNNING_LIVECONTROL) || GetPLCStatus().GetConnectState() != 0;
}

int ProcessController::DisconnectIfNeeded() {
  if (!Linked()) return 1;
  GetPLCStatus().userDisconnect = 1;
  // Empties the chain before messages are pumped, so nothing that ends meanwhile finds a step to
  // go on with.
  Queue({}, true);
  DisconnectCleanup();
  return 1;
}

void ProcessController::EndLinkToGoneController(const std::string& told) {
  const bool linked = Linked();
  // Stored before the early return, so that OnTimer can repeat the call with the same text. With
  // no link it is false and nothing is repeated. On a repeat `told` is goneTold_ itself, and
  // assigning a string to itself keeps it.
  goneController_ = linked;
  goneTold_ = told;
  // A reply being handled, or this very call further out, has the link in hand: the
  // next tick ends it.
  if (!linked || reentry_ != 0 || ending_) return;
  ending_ = true;
  // A step that waits for the gone controller's answer has failed; an answer the link
  // still gives for it is not taken. Else a connection, or one being made, is lost,
  // unless the chain's download, still to come, finds it gone and tells so.
  const char* failed = FailingStep();
  // Worked out before the lines below, which clear awaiting_ and, through TakeDownLink, the
  // connect state that it reads.
  const bool lost = failed == nullptr && (GetPLCStatus().GetConnectState() != 0 || awaiting_ != 0) && !DownloadToCome();
  awaiting_ = 0;
  stopsAwaited_ = 0;
  TakeDownLink();
  // Reset only after the link is down: a tick handled during TakeDownLink calls in again and sets
  // it, then returns because of ending_.
  goneController_ = false;
  ending_ = false;
  if (failed != nullptr) {
    TellFailed(failed, kControllerEnded);
  } else if (lost && !(hooks_.closing && hooks_.closing())) {
    ui_.SetStatusBarText(told);
    ui_.ShowMessageBox("Operation status", told, ProcessUi::kIconError);
  }
  // Set when a build succeeded while TakeDownLink pumped messages. The flag is read and cleared in
  // one step, so the chain goes on once.
  if (std::exchange(resumeChain_, false)) NextProcess();
}

void ProcessController::OnWatchdogStop() {
  // The link and the mark of a held program are left alone, so Run stays possible.
  GetPLCStatus().runState = PLCStatus::kStopped;
  ui_.ShowStatusMessage(kWatchdogStopText);
}

// ---- replies ----

bool ProcessController::HandleMessage(const platform::PostedMessage& message) {
  // False hands the message back to the caller as not handled here.
  switch (message.message) {
    case USERMSG_DISPATCHER_NOTIFY: OnDispatcherNotification(); return true;
    case USERMSG_THREAD_COMPLETE: OnThreadComplete(message.wParam, message.lParam); return true;
    case USERMSG_CLOSE_COMPILING_DIALOG: ui_.CloseCompilingDialog(); return true;
    case USERMSG_WATCHDOG_STOP: OnWatchdogStop(); return true;
    default: return false;
  }
}

int ProcessController::OnDispatcherNotification() {
  TraceWrite('B', "OnDispatcherNotification Enter\n");
  // Handling a reply can pump messages through TakeDownLink, so a notification may arrive inside
  // this function. It is raised as an internal error and takes nothing from the queue.
  if (reentry_ != 0) {
    RaiseError(kInternal, 1, 1, kProcessControllerSource, __LINE__, nullptr);
    return 0;
  }
  ++reentry_;
  DispatcherQueue* queue = GetDispatcher().GetQueue(SUBSCRIBER_MAINFRAME);
  uint16_t code = 0, sender = 0, length = 0;
  std::vector<uint8_t> reply(kReplyBytes);
  if (queue && queue->GetPendingCount() > 0 && queue->Pop(&code, &sender, reply.data(), &length, kReplyBytes)) {
    // Cut to the length received, as StatusOf, ResultOf and OpEndSync judge a reply by its size.
    reply.resize(length);
    // What the link being taken down from a gone controller still answers is not taken.
    if (!ending_ && HandleReply(code, reply)) {
      TraceWrite('B', "OnDispatcherNotification: Issuing Next-Process\n");
      // Runs while reentry_ is still set, so the start of the next step is guarded as well.
      NextProcess();
    }
  }
  --reentry_;
  TraceWrite('B', "OnDispatcherNotification Exit\n");
  return 1;
}

// True lets the chain go on. Connect and sync replies are handled even when not awaited; there
// Answered only clears the mark.
bool ProcessController::HandleReply(uint16_t code, const std::vector<uint8_t>& reply) {
  switch (code) {
    // The answer to a run already told failed (its controller ended) is not taken.
    case REQ_LIVECONTROLMSG_PLC_RUN + kLiveControlReplyOffset:
      return Answered(PROCESS_RUN) && OpEndRunStop(code, reply);
    case REQ_LIVECONTROLMSG_PLC_STOP + kLiveControlReplyOffset:
      // The test keeps the count from going below zero when the end of a link has already reset
      // it.
      if (stopsAwaited_ > 0) --stopsAwaited_;
      return OpEndRunStop(code, reply);
    case REQ_LIVECONTROLMSG_PLC_CONNECT + kLiveControlReplyOffset:
      Answered(PROCESS_CONNECT);
      return OpEndConnect(reply);
    case REQ_LIVECONTROLMSG_PLC_DISCONNECT + kLiveControlReplyOffset:
      DisconnectCleanup();
      ui_.ShowStatusMessage("Disconnection ok ...");
      SendBreakToLiveControlThread();
      return false;
    case REQ_LIVECONTROLMSG_PLC_SYNC + kLiveControlReplyOffset: Answered(PROCESS_SYNC); return OpEndSync(reply);
    case REQ_LIVECONTROLMSG_PLC_DOWNLOAD + kLiveControlReplyOffset:
      // The answer to a download already told failed (its controller ended) is not taken.
      return Answered(PROCESS_DOWNLOAD) && OpEndDownload(reply);
    default: TraceWrite('B', "OnDispatcherNotification: Unknown (1)\n"); return false;
  }
}

// False on every path, so neither a run nor a stop starts a further step.
bool ProcessController::OpEndRunStop(uint16_t code, const std::vector<uint8_t>& reply) {
  const bool stop = code == REQ_LIVECONTROLMSG_PLC_STOP + kLiveControlReplyOffset;
  if (StatusOf(reply) != 0) {
    if (stop) {
      ShowOperationStatus(codes::kNoAnswer);
    } else {
      TellFailed("Run", kNotAnswering);
    }
    return false;
  }
  PLCStatus& plc = GetPLCStatus();
  if (stop) {
    ui_.ShowStatusMessage("Stop ok...");
    plc.runState = PLCStatus::kStopped;
    ui_.CloseDebugDocument();
    return false;
  }
  ui_.ShowStatusMessage("Run ok...");
  plc.runState = PLCStatus::kRunning;
  // Both marks are cleared before InitMappingEnvironment asks for the upload, so the watches count
  // as not yet uploaded for the new run.
  GetWatchInfoManager().SetUploaded(0, false);
  GetWatchInfoManager().SetUploaded(1, false);
  ui_.OpenDebugDocument();
  InitMappingEnvironment();
  return false;
}

bool ProcessController::OpEndConnect(const std::vector<uint8_t>& reply) {
  PLCStatus& plc = GetPLCStatus();
  if (StatusOf(reply) != 0) {
    // Taken down first: the thread's end is then marked as intended, and the box below with the
    // reply's own result is the only one.
    DisconnectCleanup();
    ui_.ShowStatusMessage("Cant connect PLC...");
    ShowOperationStatus(ResultOf(reply));
    plc.connectionInProgress = 0;
    return false;
  }
  ui_.ShowStatusMessage("Connection ok...");
  plc.connectState = 1;
  plc.connectionInProgress = 0;
  return true;
}

bool ProcessController::OpEndSync(const std::vector<uint8_t>& reply) {
  // Noted for failed replies too, because some failure results tell whether the controller holds a
  // program.
  NoteSynchronisedProgram(reply);
  if (StatusOf(reply) != 0) {
    // A download still in the chain replaces the controller's program, so a failed comparison with
    // the old one does not stop it.
    if (queue_.Contains(PROCESS_DOWNLOAD, nullptr)) {
      ui_.ShowStatusMessage("Sync FAILED ... continue ");
      return true;
    }
    ui_.ShowStatusMessage("Sync FAILED!...");
    ShowOperationStatus(ResultOf(reply));
    return false;
  }
  ui_.ShowStatusMessage("Sync ok...");
  // With a run in the chain the debug document is left to OpEndRunStop, which opens it when the
  // run succeeds.
  if (!queue_.Contains(PROCESS_RUN, nullptr)) {
    if (GetPLCStatus().IsRunning()) {
      ui_.OpenDebugDocument();
    } else {
      ui_.CloseDebugDocument();
    }
  }
  PerformanceRecord usage;
  usage.flags = PERFORMANCE_USAGE;
  // Both figures are hundredths of a per cent, low byte first: 1234 stands for 12.34. They end at
  // byte 184; a shorter reply leaves both at 0, and the record is sent all the same.
  if (reply.size() >= 4 + 180) {
    usage.codeUsage = DecodeLittleEndian<uint16_t>(reply.data() + 4 + 176) / 100.0f;
    usage.dataUsage = DecodeLittleEndian<uint16_t>(reply.data() + 4 + 178) / 100.0f;
  }
  PerformanceMonitor_Update(usage);
  // Connect queues two codes and Synchronize one, so these get the box. A build chain with a sync
  // holds at least four and goes on without stopping for it.
  if (queue_.GetCount() <= 2) {
    ui_.Beep(ProcessUi::kBeepOk);
    ui_.ShowMessageBox("Operation status", "Connection OK", ProcessUi::kIconInformation);
  }
  return true;
}

bool ProcessController::OpEndDownload(const std::vector<uint8_t>& reply) {
  ui_.SetDownloadRunning(false);
  // A download erases what the controller held before it writes.
  if (StatusOf(reply) == 0xFF) {
    SetControllerHoldsProgram(false);
    // An abort by the user is told with the information icon and no code. Answered has already
    // cleared awaiting_.
    if (ResultOf(reply) == codes::kUserBreak) {
      TellAborted("Download");
    } else {
      TellFailed("Download", WithCode(ResultOf(reply)));
    }
    return false;
  }
  SetControllerHoldsProgram(true);
  ui_.ShowStatusMessage("Download complete...");
  return true;
}

// ---- thread ends ----

void ProcessController::OnThreadComplete(uintptr_t result, intptr_t process) {
  // The process code is the low byte and higher bits are dropped: 0x20A gives 10, the live-control
  // thread.
  EndProcess(static_cast<int>(process & 0xFF), static_cast<int>(result));
}

void ProcessController::EndCompile(int result) {
  const bool ok = result == codes::kCompiledWithoutErrors;
  if (ok) statusWord_ |= kCompileOk;
  RunningProcessMask_Remove(RUNNING_BUILD);
  // Any end of the build uses up the claim. After a success the link stays for the connect step;
  // only a failure takes it down.
  const bool linkForChain = std::exchange(linkForChain_, false);
  if (ok) {
    ui_.CloseCompilingDialog();
    ui_.Beep(ProcessUi::kBeepOk);
    return;
  }
  // The chain ends here: the live-control thread its connection was prepared with
  // goes, and the commands are as they were before the chain.
  if (linkForChain) TakeDownLink();
  ui_.Beep(ProcessUi::kBeepWarning);
  // After a failure the dialog stays open. The results go into the shared progress record, which
  // OnTimer reads back and shows in the dialog.
  tagCOMPILINGPROGRESSION record{};
  record.flags = kCompileFailedFlags;
  CopyText(record.captionText, sizeof record.captionText, "Compiling results...");
  CopyText(record.buttonText, sizeof record.buttonText, "Close");
  CopyText(record.groupText, sizeof record.groupText, " Results ");
  CopyText(record.lineText, sizeof record.lineText, " Intro ");
  CopyText(
      record.statusText, sizeof record.statusText,
      platform::Format("%d errors in compiling, check message window for details", CompilerGetErrorCount()).c_str());
  DLL_Exchange_SetCompilingProgression(&record);
}

// Answers the result to show in the operation-status box, or -1 for none.
int ProcessController::EndLiveControl() {
  PLCStatus& plc = GetPLCStatus();
  // Ends the wait in AwaitLiveControlEnd and lets a later connect start a new thread.
  RunningProcessMask_Remove(RUNNING_LIVECONTROL);
  plc.connectState = 0;
  plc.connectionInProgress = 0;
  plc.runState = PLCStatus::kStopped;
  stopsAwaited_ = 0;                 // the requests the thread took with it have no answer
  SetControllerHoldsProgram(false);  // until the next connection tells
  int shown = -1;
  if (plc.userDisconnect.load()) {
    TraceWrite('B', "User disconnection request ...\n");
  } else {
    TraceWrite('B', "Disconnected for communication broken...\n");
    // A link the IDE took down itself (a failed connect has shown its own box) is
    // not a broken one.
    const bool tornDown = plc.disconnecting.load() == 1;
    // Asked before awaiting_ is cleared below. An awaited run, or a step of a chain with a
    // download, is told as failed by name; otherwise the broken-link code is returned, unless the
    // main frame is closing.
    const char* step = FailingStep();
    if (!tornDown && step != nullptr) {
      TellFailed(step, kNotAnswering);
    } else if (!tornDown && !(hooks_.closing && hooks_.closing())) {
      shown = kConnectionBroken;
    }
  }
  awaiting_ = 0;
  GetPlcRequestLayer().Disconnect();
  plc.connectState = 0;
  ui_.SetDownloadRunning(false);  // a request the thread took with it has no reply
  ui_.CloseDebugDocument();
  GetDispatcher().Unsubscribe(SUBSCRIBER_LIVECONTROL);
  // Clears the controller's figures on the pane and keeps the code and data usage.
  PerformanceRecord lost;
  lost.flags = PERFORMANCE_LINK_LOST;
  PerformanceMonitor_Update(lost);
  return shown;
}

void ProcessController::EndProcess(int process, int result) {
  bool succeeded = false;
  int shown = -1;
  switch (process) {
    case PROCESS_COMPILE:
      // Comes before the hook and before NextProcess: it takes the build out of the running mask,
      // and a failed chain's link is down before anyone else hears of the end.
      EndCompile(result);
      succeeded = result == codes::kCompiledWithoutErrors;
      if (hooks_.compileEnded) hooks_.compileEnded(result);
      break;
    case PROCESS_LIVECONTROL: shown = EndLiveControl(); break;
    case PROCESS_AUTOTEST:
      GetAteProjectList().SetDone(0);
      RunningProcessMask_Remove(RUNNING_AUTOTEST);
      ui_.Beep(ProcessUi::kBeepOk);
      break;
    default: TraceFormat('B', "EndProcess ProcessID=%d nRetStatus=%d - Unhandled case\n", process, result); break;
  }
  // A process that ends while the link to a gone controller is being taken down lets
  // the chain go on once the link is down.
  const bool resume = succeeded && ending_;
  // Joined with the earlier value, so a process that ends later without success does not cancel a
  // resume already noted.
  resumeChain_ = resumeChain_ || resume;
  // NextProcess is not called when resuming, since EndLinkToGoneController does that later. After
  // a lone successful compile it returns 0, and the block below runs.
  const bool next = resume || (succeeded && NextProcess() == 1);
  if (!next) {
    tagPLCLINK close{};
    close.command = kCloseProgressCommand;
    close.device = GetPlcRequestLayer().GetDeviceLetter(0);
    GetPlcRequestLayer().Control(close, nullptr, nullptr);
    // Shown before "Ready" is set, so that text is the last one on the status bar.
    if (shown >= 0) ShowOperationStatus(shown);
    ui_.SetStatusBarText("Ready");
  }
}

void ProcessController::ShowOperationStatus(int code) {
  const char* message = GetMessageByCode(static_cast<unsigned short>(code));
  std::string text = message != nullptr ? message : "";
  if (code == codes::kHostUnreachable) {
    // Here the message text serves as the format, so the table's entry for this code needs one
    // place for the address text.
    text = platform::Format(text.c_str(), platform::DottedAddress(GetIDEConfiguration().comm.lanAddress).c_str());
  }
  const bool success = IsSuccessCode(code);
  // An error box reads, for code 12, the text, an empty line and "ERROR CODE=12"; a success shows
  // the text alone.
  std::string box = text.empty() ? "MISSING MESSAGE"
                    : success    ? text
                                 : platform::Format("%s\n\nERROR CODE=%d", text.c_str(), code);
  ui_.ShowMessageBox("Operation status", box, success ? ProcessUi::kIconInformation : ProcessUi::kIconError);
}

void ProcessController::OnTimer() {
  if (goneController_) EndLinkToGoneController(goneTold_);
  tagCOMPILINGPROGRESSION record{};
  // The dialog is updated only on ticks for which the exchange hands out a record.
  if (DLL_Exchange_GetCompilingProgression(&record)) ui_.UpdateCompilingDialog(record);
}

void ProcessController::TerminateRunningThreads() {
  TraceWrite('B', "TerminateRunningThreads\n");
  SendBreakToLiveControlThread();
  // Has no time limit. The mask bits are cleared by EndProcess when the pumped end messages
  // arrive, so the loop could not end without handling messages. Only the live-control thread is
  // told to break; a build or an automatic test is waited for.
  for (int pass = 1; RunningProcessMask_Any(); ++pass) {
    std::this_thread::yield();
    platform::ProcessUiEvents();
    // Passes 200, 400 and so on sleep for 100 ms, so a long wait does not keep the processor busy
    // throughout.
    if (pass % 200 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  TraceWrite('B', "Threads all stopped\n");
}
