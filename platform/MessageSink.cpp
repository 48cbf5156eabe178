#include "platform/MessageSink.h"

namespace platform {

void QueueMessageSink::Post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  std::lock_guard lock(mutex_);
  queue_.push_back(PostedMessage{message, wParam, lParam});
  posted_.notify_all();  // under the lock: the sink's owner may end it as soon as it takes the message
}

bool QueueMessageSink::TryTake(PostedMessage& out) {
  std::lock_guard lock(mutex_);
  if (queue_.empty()) return false;
  out = queue_.front();
  queue_.pop_front();
  return true;
}

bool QueueMessageSink::WaitTake(PostedMessage& out, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!posted_.wait_for(lock, timeout, [&] { return !queue_.empty(); })) return false;
  out = queue_.front();
  queue_.pop_front();
  return true;
}

std::size_t QueueMessageSink::GetCount() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace platform
