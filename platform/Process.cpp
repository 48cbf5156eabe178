#include "platform/Process.h"

#include <unistd.h>

#include <climits>

namespace platform {

uint32_t ProcessId() { return static_cast<uint32_t>(::getpid()); }

uint32_t CurrentUserId() { return static_cast<uint32_t>(::getuid()); }

std::string CurrentFolder() {
  char folder[PATH_MAX];
  return ::getcwd(folder, sizeof folder) ? std::string(folder) : std::string();
}

bool SetCurrentFolder(const std::string& folder) { return ::chdir(folder.c_str()) == 0; }

}  // namespace platform
