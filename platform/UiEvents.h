// "Process the caller's pending UI events" while a call waits (a modal loop, a
// link request pumping messages). Headless default: a short sleep.
#pragma once

#include <functional>

namespace platform {

// Installs the hook; an empty hook restores the default. Returns the previous one.
std::function<void()> SetProcessUiEventsHook(std::function<void()> hook);

void ProcessUiEvents();

}  // namespace platform
