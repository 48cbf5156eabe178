// Whether a process of the machine has ended, by its id (tests that prove a child
// leaves nothing running behind it).
#pragma once

#include <chrono>

namespace qztest {

// Waits at most `limit` for process `id` to end: true once it is gone or has ended
// and waits only to be collected by its parent.
bool WaitProcessGone(int id, std::chrono::milliseconds limit);

// Whether no process of that id is left, not even one that ended and waits to be
// collected by its parent (a zombie): its parent has reaped it.
bool ProcessReaped(int id);

}  // namespace qztest
