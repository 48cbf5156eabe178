// The C++ side of plclink for the IDE and for tests: installing the dialogs and the
// buttons of the dialogs.
#pragma once

#include "plclink/LinkUi.h"
#include "plclink/plclink_api.h"

namespace plclink {

// Installs the link's dialogs (null: the headless recorder); the previous ones are returned.
PLCLINK_API LinkUi* InstallLinkUi(LinkUi* ui);
// The headless recorder (what the default dialogs were asked).
PLCLINK_API RecordingLinkUi& LinkUiRecorder();
// The buttons of the dialogs; any thread may press them. The retry dialog's Abort
// sets the user-break flag until a command clears it; the progress dialog's Abort
// breaks off the command under way, which answers kUserBreak, and leaves the link open
// for the next command.
PLCLINK_API void PressAbort();
PLCLINK_API void PressProgressAbort();
PLCLINK_API void PressRetry();

}  // namespace plclink
