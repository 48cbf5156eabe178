// The UI-event pump of the Qt program: a waiting call on the UI thread processes the
// pending events; on any other thread it sleeps briefly.
#pragma once

namespace platform {

// Installs the hook of platform::ProcessUiEvents.
void InstallQtUiEventsHook();

}  // namespace platform
