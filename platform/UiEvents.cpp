/*
 * Keeps one process-wide hook behind a mutex; ProcessUiEvents runs it, or sleeps a millisecond
 * without one so that a polling caller does not spin.
 */
#include "platform/UiEvents.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace platform {
namespace {

std::mutex& HookMutex() {
  static std::mutex m;
  return m;
}

std::function<void()>& Hook() {
  static std::function<void()> h;
  return h;
}

}  // namespace

std::function<void()> SetProcessUiEventsHook(std::function<void()> hook) {
  std::lock_guard lock(HookMutex());
  auto previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

void ProcessUiEvents() {
  std::function<void()> hook;
  {
    std::lock_guard lock(HookMutex());
    // Copied so that the hook runs unlocked: it may then install another hook, which would
    // deadlock if this mutex were still held.
    hook = Hook();
  }
  if (hook) {
    hook();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace platform
