// Puts the configuration dialogs into the dialog table: the environment sheet on
// EnvironmentCopies, the port sheet on a lent IDEConfiguration, the compiling window
// as a ModelessDialog of progress records, the project configuration sheet and the
// new-variable dialog, the dialogs of the sheets (SheetDialogs.h), the watch and
// online dialogs, the clock and timer sheet, the name entry dialogs, the crash
// recovery dialog on a CrashRecoverRequest and the window list on a
// WindowListRequest. The program calls it once at start.
#pragma once

void RegisterConfigurationDialogs();
