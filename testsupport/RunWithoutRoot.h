// Folder permissions in tests that may run as root.
#pragma once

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

}  // namespace qztest
