// The C++ side of plclink for the IDE and for tests: installing the dialogs, the
// buttons of the dialogs, and the test-only settings of the transports.
#pragma once

#include "plclink/LinkUi.h"
#include "plclink/UdpWorkers.h"
#include "plclink/plclink_api.h"

namespace plclink {

// Installs the link's dialogs (null: the headless recorder); the previous ones are returned.
PLCLINK_API LinkUi* InstallLinkUi(LinkUi* ui);
// The headless recorder (what the default dialogs were asked).
PLCLINK_API RecordingLinkUi& LinkUiRecorder();
// The Abort and ReTry buttons of the dialogs; any thread may press them.
PLCLINK_API void PressAbort();
PLCLINK_API void PressRetry();
// Moves the UDP ports and the local address (test equipment only).
PLCLINK_API void SetUdpPortsForTesting(const UdpPorts& ports);
// The frame link to a controller on 127.0.0.1 at `controllerPort`, from free local
// ports (test equipment only).
PLCLINK_API void UseLoopbackFrameLink(uint16_t controllerPort);

}  // namespace plclink
