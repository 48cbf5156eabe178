/*
 * Wakes a thread out of poll through an eventfd, whose counter stays readable from the first
 * Signal until Clear reads it back to zero, so several signals merge into one wake-up.
 */
#include "platform/Wakeup.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace platform {

Wakeup::Wakeup() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

Wakeup::~Wakeup() {
  if (fd_ >= 0) ::close(fd_);
}

void Wakeup::Signal() {
  const uint64_t one = 1;
  if (fd_ >= 0) (void)!::write(fd_, &one, sizeof one);
}

void Wakeup::Clear() {
  uint64_t value;
  if (fd_ >= 0) (void)!::read(fd_, &value, sizeof value);
}

int WaitReadableOrWoken(int fd, Wakeup& wakeup, int ms) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wakeup.Descriptor(), POLLIN, 0}};
  const int r = ::poll(fds, 2, ms);
  // An interrupted wait reads as a time-out, so 0 can come before `ms` has passed.
  if (r < 0) return errno == EINTR ? 0 : -1;
  if (fds[1].revents & POLLIN) wakeup.Clear();
  return (fds[0].revents & POLLIN) ? 1 : 0;
}

}  // namespace platform
