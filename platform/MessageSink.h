// A receiver of posted window messages: a numbered message with two values.
//
// Worker threads post to a sink instead of a window handle; the sink hands the
// message to its UI thread. Posting never blocks and may come from any thread.
// The headless form, QueueMessageSink, keeps the messages in a queue; the Qt form
// posts an event to a QObject.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace platform {

struct PostedMessage {
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};

class QueueMessageSink : public MessageSink {
 public:
  void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  // Takes the oldest message; false when none is waiting.
  bool TryTake(PostedMessage& out);

  // Takes the oldest message, waiting at most `timeout` for one; false when none came.
  bool WaitTake(PostedMessage& out, std::chrono::milliseconds timeout);

  std::size_t GetCount() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<PostedMessage> queue_;
};

}  // namespace platform
