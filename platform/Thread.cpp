/*
 * Runs a function on a pthread with a chosen stack size, through a heap-allocated Handle that the
 * owner and the new thread share.
 */
#include "platform/Thread.h"

#include <pthread.h>

#include <algorithm>

namespace platform {

namespace {

// The smallest stack a thread gets: the platform's libraries need room of their own.
constexpr std::size_t kMinStackBytes = 256 * 1024;

}  // namespace

// The new thread gets this object's address, so it must outlive the thread; ~Thread joins before
// the Handle is freed.
struct Thread::Handle {
  pthread_t thread{};
  bool started = false;
  Entry entry = nullptr;
  void* parameter = nullptr;

  static void* Run(void* self) {
    auto* handle = static_cast<Handle*>(self);
    handle->entry(handle->parameter);
    return nullptr;
  }
};

Thread::Thread() : handle_(std::make_unique<Handle>()) {}

Thread::~Thread() { Join(); }

bool Thread::Start(Entry entry, void* parameter, std::size_t stackSize) {
  if (handle_->started) return false;
  handle_->entry = entry;
  handle_->parameter = parameter;
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  // Small requests are raised: 64 KiB becomes 256 KiB.
  pthread_attr_setstacksize(&attr, std::max(stackSize, kMinStackBytes));
  handle_->started = pthread_create(&handle_->thread, &attr, &Handle::Run, handle_.get()) == 0;
  pthread_attr_destroy(&attr);
  return handle_->started;
}

void Thread::Join() {
  if (!handle_->started) return;
  pthread_join(handle_->thread, nullptr);
  // Clearing the flag makes a second Join return at once and lets Start be used again.
  handle_->started = false;
}

}  // namespace platform
