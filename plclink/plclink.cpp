// The exports of the library and its one process-wide link, made when the library is
// loaded and torn down (workers joined) when it is unloaded.
#include "plclink/plclink.h"

#include <mutex>

#include "plclink/CommandTable.h"
#include "plclink/FrameWait.h"
#include "plclink/Link.h"
#include "plclink/LinkSettings.h"
#include "qzlang/MessageCodes.h"

namespace {

plclink::Link theLink;
// Serialises the commands of every thread; __PLC_SetBreak stays outside it.
std::mutex commandMutex;

// How long a command broken off waits for the controller's answer to its last frame,
// and the quiet that ends the wait once answers come.
constexpr uint32_t kLateAnswerMs = 1000;
constexpr uint32_t kQuietMs = 200;

// What the controller answers to the last frame of a command broken off comes late:
// it is dropped, so that the next command reads its own answer.
void DropLateAnswers(char device) {
  const int channel = plclink::Link::ChannelOf(device);
  if (channel >= 0) plclink::DrainInput(theLink.channels, theLink.receiver, channel, kLateAnswerMs, kQuietMs, false);
}

int Control(tagPLCLINK& request, const tagDEVICE_INFO* device, void* owner) {
  theLink.station = request.station;
  theLink.dialogs.SetOwner(owner);
  // An Abort pressed as the last command's dialog closed breaks nothing of this one.
  theLink.time.EndCommandBreak();
  const int result = plclink::RunCommand(theLink, request, device);
  theLink.dialogs.CloseProgress();
  // A command the user broke off failed because he did: whatever step it was at
  // answers so.
  if (!theLink.time.EndCommandBreak() || result == 0) return result;
  DropLateAnswers(request.device);
  return codes::kUserBreak;
}

}  // namespace

extern "C" {

int __PLC_Control(tagPLCLINK* request, tagDEVICE_INFO* device, void* owner) {
  if (!request) return codes::kUnknownCommand;
  std::lock_guard lock(commandMutex);
  return Control(*request, device, owner);
}

int __PLC_ControlV2(PLCStr* request) {
  if (!request) return codes::kUnknownCommand;
  std::lock_guard lock(commandMutex);
  theLink.station = request->station;
  theLink.dialogs.SetOwner(nullptr);
  return plclink::RunDebuggerRequest(theLink, *request);
}

int __PLC_Control_IsPortOpen(unsigned char kind, unsigned char) {
  if (kind == plclink::kPortSerial) return theLink.channels.Serial().IsOpen() ? 1 : 0;
  if (kind == plclink::kPortUdp) return theLink.udp.RunningFlags() != 0 ? 1 : 0;
  return 0;
}

int __PLC_Control_IsConnected() {
  std::lock_guard lock(commandMutex);
  tagPLCLINK record = theLink.portRecord;
  record.command = CommandCode(PlcCommand::kConnect);
  return Control(record, nullptr, nullptr) == 0 ? 1 : 0;
}

int __PLC_Control_ThereAreOpenDialogs() { return theLink.dialogs.AnyOpen() ? 1 : 0; }

int __PLC_IsStreamingOut() {
  if (theLink.portState != plclink::kPortSerial) return 0;
  return theLink.channels.Serial().OutputPending() > 0 ? 1 : 0;
}

int __PLC_SetBreak(int value) { return theLink.time.SetBreak(value); }
}

namespace plclink {

LinkUi* InstallLinkUi(LinkUi* ui) { return theLink.dialogs.Install(ui); }
RecordingLinkUi& LinkUiRecorder() { return theLink.dialogs.Recorder(); }
void PressAbort() { theLink.dialogs.Abort(); }
void PressProgressAbort() { theLink.dialogs.AbortCommand(); }
void PressRetry() { theLink.dialogs.RetryNow(); }

}  // namespace plclink
