#include "platform/Process.h"

#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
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

std::string UserHomeFolder() {
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr) return "/";
  return found->pw_dir != nullptr && found->pw_dir[0] == '/' ? found->pw_dir : "/";
}

bool ProcessExists(uint32_t id) {
  // Ids beyond pid_t (and 0, which names the caller's process group) name no process.
  if (id == 0 || id > static_cast<uint32_t>(INT_MAX)) return false;
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

}  // namespace platform
