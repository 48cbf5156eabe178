// What the running process asks of the system about itself: its id and its current
// folder.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

uint32_t ProcessId();
// The current folder; empty when the system cannot tell.
std::string CurrentFolder();
bool SetCurrentFolder(const std::string& folder);

}  // namespace platform
