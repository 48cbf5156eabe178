// Message boxes of the Qt program. The box shows on the UI thread, parented on the
// active modal widget when there is one, else on the main window; a caller on
// another thread waits for the answer.
#pragma once

#include <string>

class QWidget;

namespace platform {

// Installs the handler of platform::ShowMessage; `mainWindow` may be null or go away.
// A box asked for without a title takes `untitled`.
void InstallQtMessageHandler(QWidget* mainWindow, std::string untitled = {});

// Installs the handler of platform::MessageBeep: the toolkit's beep, sounded on the
// UI thread.
void InstallQtBeepHandler();

}  // namespace platform
