#include "platform/Process.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <climits>
#include <csignal>

namespace platform {

uint32_t ProcessId() { return static_cast<uint32_t>(::getpid()); }

uint32_t CurrentUserId() { return static_cast<uint32_t>(::getuid()); }

std::string CurrentFolder() {
  char folder[PATH_MAX];
  return ::getcwd(folder, sizeof folder) ? std::string(folder) : std::string();
}

bool SetCurrentFolder(const std::string& folder) { return ::chdir(folder.c_str()) == 0; }

bool EndWithParent(uint32_t parent) {
  if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0) return false;
  // The parent went before the request took hold: the signal will never come.
  if (static_cast<uint32_t>(::getppid()) != parent) std::raise(SIGTERM);
  return true;
}

}  // namespace platform
