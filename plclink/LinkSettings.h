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
// The Abort and ReTry buttons of the dialogs; any thread may press them.
PLCLINK_API void PressAbort();
PLCLINK_API void PressRetry();

}  // namespace plclink
