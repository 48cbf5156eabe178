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
// The home folder the system keeps for the user (not $HOME); "/" when it has none.
std::string UserHomeFolder();
// Whether a process of that id exists (one of another user's counts too).
bool ProcessExists(uint32_t id);

}  // namespace platform
