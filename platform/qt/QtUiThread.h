// The UI thread of a Qt program: the thread of its application object.
#pragma once

#include <functional>

namespace platform {

// True on the application object's thread, and when there is no application object.
bool IsUiThread();

// Runs `call` on the UI thread: at once when called there (or without an application
// object), else queued to it while the caller waits for it to finish.
void RunOnUiThread(const std::function<void()>& call);

}  // namespace platform
