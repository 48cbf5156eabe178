// What the running process asks of the system about itself: its id, its user's id
// and its current folder; and whether another process of its user still runs.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

uint32_t ProcessId();
uint32_t CurrentUserId();
// The current folder; empty when the system cannot tell.
std::string CurrentFolder();
bool SetCurrentFolder(const std::string& folder);
// Ends this process (a termination signal) when its parent, the process `parent`
// that started it, ends; at once when that one has ended already (its parent is
// then another). False when the system cannot arrange it.
bool EndWithParent(uint32_t parent);
// The home folder the system keeps for the user (not $HOME); "/" when it has none.
std::string UserHomeFolder();
// Whether a process of that id exists (one of another user's counts too).
bool ProcessExists(uint32_t id);

}  // namespace platform
