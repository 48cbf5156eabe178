// File and folder permissions in tests that may run as root.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qztest {

// Runs `check` where folder permissions hold: in a child without root rights when
// the test runs as root. The child's exit code is the number of failed checks.
template <class Check>
int RunWithoutRoot(Check check) {
  if (geteuid() != 0) return check();
  const pid_t child = fork();
  if (child == 0) _exit(setgid(65534) == 0 && setuid(65534) == 0 ? check() : 100);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// While it lives, file and folder permissions hold for the calling thread also when
// the test runs as root: the thread gives up its rights to read, write and search past
// them (its own rights: the process's other threads keep theirs) and takes them back
// at its end. For a test that needs its window, where a child process cannot stand in.
class ScopedPermissionsHold {
 public:
  ScopedPermissionsHold() : taken_(syscall(SYS_capget, &header_, saved_) == 0) {
    if (!taken_) return;
    __user_cap_data_struct held[2] = {saved_[0], saved_[1]};
    held[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    syscall(SYS_capset, &header_, held);
  }
  ~ScopedPermissionsHold() {
    if (taken_) syscall(SYS_capset, &header_, saved_);
  }
  ScopedPermissionsHold(const ScopedPermissionsHold&) = delete;
  ScopedPermissionsHold& operator=(const ScopedPermissionsHold&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
  bool taken_;
};

}  // namespace qztest
