// The main frame's process queue: the Connect, Disconnect, Synchronise, Compile,
// Download, Run, Stop and Compile-Download-Run commands become a short queue of
// process codes that is worked off one process at a time. A process starts on the
// UI thread and either posts a request to the live-control thread or starts the
// build; it ends with the reply through the dispatcher (USERMSG_DISPATCHER_NOTIFY)
// or with USERMSG_THREAD_COMPLETE from a worker, whose handler shows the outcome
// and starts the next process. Everything here runs on the UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "commons/streams/ByteList.h"
#include "platform/MessageSink.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/threads/ProcessUi.h"

enum : uint8_t {
  PROCESS_CONNECT = 1,
  PROCESS_DISCONNECT = 2,
  PROCESS_COMPILE = 3,
  PROCESS_DOWNLOAD = 4,
  PROCESS_RUN = 5,
  PROCESS_STOP = 6,
  PROCESS_SYNC = 8,
  PROCESS_AUTOTEST = 14,
};

// What the queue starts beyond the live-control thread: the build (which sets bit
// 0x4 of the running-process mask while it runs and posts USERMSG_THREAD_COMPLETE
// with its result and process code 3 to the main frame), the variables mapping with
// the watch symbols, the frame's closing flag, who learns that a compile process
// ended (with the build's result; the automatic test checks the output then), and who
// learns that a connection is about to be made (the frame replaces a simulated
// controller that has ended). OnlineProcessHooks has the program's.
struct ProcessHooks {
  std::function<int()> startBuild;
  std::function<void()> mapVariables;
  std::function<bool()> closing;
  std::function<void(int result)> compileEnded;
  std::function<void()> connecting;
};

class ProcessController {
 public:
  ProcessController(ProcessUi& ui, ProcessHooks hooks);

  // The commands.
  void Connect();
  void Disconnect();
  void Synchronize();
  void Compile();
  void Download();
  void Run();
  void Stop();
  void CompileDownloadRun();
  // Compile, then connect when there is no connection, then download.
  void CompileDownload();

  // One message for the main frame (dispatcher notification, thread completion,
  // closing the compiling dialog); others are left alone. True when handled.
  bool HandleMessage(const platform::PostedMessage& message);
  int OnDispatcherNotification();
  void OnThreadComplete(uintptr_t result, intptr_t process);
  void EndProcess(int process, int result);
  // The 100 ms timer: the compiling dialog shows the published progress record, and a
  // link to a controller known gone that could not be ended at once is ended.
  void OnTimer();
  // The link to the controller, when there is one (the live-control thread runs or a
  // connection is made), ended at once as the user's disconnect: the queue emptied, the
  // link and the thread taken down and the thread's end awaited; 1.
  int DisconnectIfNeeded();
  // The controller at the other end of the link is known to be gone (the simulated
  // controller the IDE started has ended; `told` says so): the link is taken down at
  // once, with no retries, and the next connection makes a new one. A step that
  // awaited the controller is told failed; else a connection that is lost is told in a
  // box with `told`, unless the chain's download still to come tells it.
  void EndLinkToGoneController(const std::string& told);
  // The live-control thread read the program stopped by the controller's watchdog:
  // the controller is shown stopped and the Output pane tells why.
  void OnWatchdogStop();
  // Stops every worker (program end).
  void TerminateRunningThreads();

  int NextProcess();
  int StartProcessChain();
  void ShowOperationStatus(int code);
  // The queue's codes, read or not.
  std::vector<uint8_t> QueuedCodes() const { return queued_; }
  // A process is under way: the build runs, or a request (connect, synchronise,
  // download, run, stop) awaits its answer. The commands that would start another
  // process wait until it ends, successfully or not.
  bool ProcessUnderWay() const;

 private:
  void Queue(std::initializer_list<uint8_t> codes, bool clear);
  // Compile, a connection when there is none, download and the codes after it.
  void QueueBuildChain(std::initializer_list<uint8_t> after);
  bool PrepareConnection();
  int DoConnect();
  int StartDisconnect();
  int StartCompile();
  int StartDownload();
  int StartRun();
  int StartStop();
  int StartSync();
  void InitMappingEnvironment();
  void DisconnectCleanup();
  // Breaks the link and the live-control thread and waits until the thread has
  // exited and its end is handled; the controller is shown offline.
  void TakeDownLink();
  // The live-control thread's end message handled here (waited for at most a few
  // seconds), so that it is not taken for the end of the thread a new connection starts.
  void AwaitLiveControlEnd();
  // The live-control thread runs or a connection is made.
  static bool Linked();
  int PostToLiveControl(uint16_t code);
  // The request posted for the process, whose answer is then awaited; 0 when it could
  // not be posted (nothing is awaited then).
  int PostAwaited(uint8_t process, uint16_t code);
  bool HandleReply(uint16_t code, const std::vector<uint8_t>& reply);
  bool OpEndConnect(const std::vector<uint8_t>& reply);
  bool OpEndSync(const std::vector<uint8_t>& reply);
  bool OpEndDownload(const std::vector<uint8_t>& reply);
  bool OpEndRunStop(uint16_t code, const std::vector<uint8_t>& reply);
  void EndCompile(int result);
  int EndLiveControl();
  // The step the chain was at when its controller went: "Run" while the run awaits
  // its answer, "Download" while the chain has a download still to come or under way,
  // else null (nothing of a download or run is lost).
  const char* FailingStep() const;
  // The Output pane and the operation-status box say `text` of a step.
  void TellStep(const std::string& text, ProcessUi::Icon icon);
  // The step failed: the Output pane and the operation-status box say so and why.
  void TellFailed(const char* step, const std::string& why);
  // The user broke the step off (Abort in the link's progress dialog): told the same way.
  void TellAborted(const char* step);
  // The build runs for a chain whose download comes after it.
  bool DownloadToCome() const;
  // True when the answer is the one the chain waits for (and no longer waits).
  bool Answered(uint8_t process);

  ProcessUi& ui_;
  ProcessHooks hooks_;
  ByteList queue_{255};
  std::vector<uint8_t> queued_;
  uint32_t statusWord_ = 0;
  int reentry_ = 0;
  uint8_t awaiting_ = 0;         // the process whose answer the chain waits for, or 0
  int stopsAwaited_ = 0;         // the stops whose answers are awaited (beside the chain's)
  bool goneController_ = false;  // a link to a gone controller waits to be ended
  std::string goneTold_;         // what tells that controller's end
  bool ending_ = false;          // EndLinkToGoneController is at work
  bool resumeChain_ = false;     // a process ended meanwhile: the chain goes on after it
  // The chain's connection preparation started the live-control thread, which a
  // failed compile takes down again.
  bool linkForChain_ = false;
};
