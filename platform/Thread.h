// Thread: a thread started with a stack of a chosen size (std::thread cannot set
// one). Destroying a started thread waits for it to end.
#pragma once

#include <cstddef>
#include <memory>

namespace platform {

class Thread {
 public:
  using Entry = void (*)(void* parameter);

  Thread();
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Runs entry(parameter) on a new thread with at least `stackSize` bytes of stack
  // (never less than the platform's minimum); false when it could not start.
  bool Start(Entry entry, void* parameter, std::size_t stackSize);
  // Waits for a started thread to end.
  void Join();

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

}  // namespace platform
