// What the running process asks of the system about itself: its id, its user's id
// and its current folder.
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

}  // namespace platform
