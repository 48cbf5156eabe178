// A wake-up a thread can wait for beside its sockets or devices: any thread
// signals it, the waiter sees its descriptor readable until it is cleared.
#pragma once

namespace platform {

class Wakeup {
 public:
  Wakeup();
  ~Wakeup();
  Wakeup(const Wakeup&) = delete;
  Wakeup& operator=(const Wakeup&) = delete;

  void Signal();
  void Clear();
  int Descriptor() const { return fd_; }

 private:
  int fd_ = -1;
};

// Waits at most `ms` milliseconds until `fd` or `wakeup` is readable: 1 when `fd`
// is, 0 otherwise (time-out or wake-up), -1 on error. The wake-up is cleared.
int WaitReadableOrWoken(int fd, Wakeup& wakeup, int ms);

}  // namespace platform
