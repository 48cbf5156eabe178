// The channel between worker threads and windows.
//
// Every participant subscribes under a 16-bit id with a message queue of its own
// and, when it is a window, a message sink. Posting puts a message (code, sender,
// data) into the receiver's queue and notifies its sink with
// USERMSG_DISPATCHER_NOTIFY, whose handler empties the queue. Requests are recorded
// under a request id so that a failed one can be sent again, three times at most.
//
// Locks: the dispatcher's mutex is taken before a queue's mutex; the request table
// has a mutex of its own that is never held while another is taken.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "commons/archive/KeyIndexTable.h"
#include "commons/os/OsServices.h"
#include "commons/text/tptrlist.h"
#include "platform/MessageSink.h"

// The window message that tells a subscriber that messages wait in its queue.
inline constexpr uint32_t USERMSG_DISPATCHER_NOTIFY = 2224;

// Internal error reported when a request's target has no queue.
inline constexpr int kDispatcherNoQueueError = 9800;

// A post is refused while more than this many messages wait for the subscriber.
inline constexpr uint16_t kDispatcherMaxPending = 10;

// Attempts a request gets when it is recorded: it is sent at most this many times.
inline constexpr uint8_t kDispatcherRequestAttempts = 3;

class DispatcherMessage {
 public:
  uint16_t code = 0;
  uint16_t target = 0;  // set in the copy the request table keeps
  uint16_t sender = 0;

  // Keeps a copy of `length` bytes (none for a null pointer or a length of 0); 1.
  int SetData(const void* data, uint16_t length);
  // Copies the data into `buffer` and its length into `length`; 1, or 0 when the
  // buffer is smaller than the data (`length` then tells the size needed).
  int GetData(void* buffer, uint16_t* length, uint16_t bufferSize) const;
  uint16_t GetLength() const { return static_cast<uint16_t>(data_.size()); }
  const uint8_t* GetBytes() const { return data_.data(); }

 private:
  std::vector<uint8_t> data_;
};

// A ring of message slots guarded by its own mutex.
class DispatcherQueue {
 public:
  DispatcherQueue() = default;
  ~DispatcherQueue();
  DispatcherQueue(const DispatcherQueue&) = delete;
  DispatcherQueue& operator=(const DispatcherQueue&) = delete;

  // A ring of `n` slots; 1, or 0 when it cannot be made.
  int Create(uint16_t n);

  // Copies the message into the next slot; 1, or 0 when the ring is full.
  int Push(uint16_t code, uint16_t sender, const void* data, uint16_t length);

  // Takes the oldest message; 1. 0 when none waits (`length` 0), or when its data
  // does not fit `bufferSize` bytes: the message then stays queued and `length`
  // tells the size needed.
  int Pop(uint16_t* code, uint16_t* sender, void* buffer, uint16_t* length, uint16_t bufferSize);

  // Empties the ring.
  void Clear();

  uint16_t GetPendingCount() const;
  uint16_t GetCapacity() const { return capacity_; }

 private:
  uint16_t capacity_ = 0;
  uint16_t write_ = 0;
  uint16_t read_ = 0;
  uint16_t pending_ = 0;
  std::vector<DispatcherMessage> slots_;
  OsMutex* mutex_ = nullptr;
};

struct DispatcherSubscriber {
  uint16_t id = 0;
  platform::MessageSink* window = nullptr;  // none for a thread
  int32_t enabled = 0;
  DispatcherQueue queue;
};

struct DispatcherRequest {
  uint32_t id = 0;
  uint8_t attempts = kDispatcherRequestAttempts;
  DispatcherMessage message;
};

// What the receiver of a request reports back.
struct DispatcherRequestOutcome {
  int32_t done = 0;
  uint32_t requestId = 0;
};

class Dispatcher {
 public:
  static constexpr uint16_t kDefaultCapacity = 1000;
  static constexpr uint16_t kOverflowPercent = 25;

  // Room for 1000 subscribers.
  Dispatcher();
  ~Dispatcher();
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  // Room for `n` subscribers; 1, or 0 when the indexes or the array cannot be made.
  // A dispatcher that was shut down is made anew, mutex included.
  int Create(uint16_t n);
  bool IsShutDown() const { return mutex_ == nullptr; }

  // A known id gets the window and is enabled again (its queue keeps size and
  // contents); a new one is added with a queue of `queueSlots`. 0 when the table
  // or an index is full.
  int Subscribe(uint16_t id, platform::MessageSink* window, uint16_t queueSlots);

  // Adds a subscriber under `name` (or none) and `id`; its position goes into
  // `position` (kKeyIndexNone until it succeeds). Null when full.
  DispatcherSubscriber* AddSubscriber(const char* name, uint16_t id, uint16_t* position);

  DispatcherSubscriber* FindSubscriber(uint16_t id);
  DispatcherQueue* GetQueue(uint16_t id);
  int32_t IsEnabled(uint16_t id);
  int Disable(uint16_t id);

  // Disables the subscriber and empties its queue; it stays registered. 1, or 0 for
  // an unknown id.
  int Unsubscribe(uint16_t id);

  // Queues the message for `target` and notifies its window; 1, or 0 when the target
  // is unknown, disabled, has more than 10 messages waiting or a full queue.
  int Post(uint16_t target, uint16_t sender, uint16_t code, const void* data, uint16_t length);

  // The next request id (the first is 1).
  uint32_t NextRequestId();

  // Records a request and queues it for `target` (no window message: the receiver
  // polls). The id goes into `requestId` before `data` is copied, so a caller may
  // pass the same variable for both. 1.
  int SendRequest(uint32_t* requestId, uint16_t target, uint16_t sender, uint16_t code, const void* data,
                  uint16_t length);

  // Done: forgets the request. Not done: sends it again while attempts remain, and
  // forgets it when they are used up. 1, or 0 for an unknown request.
  int CompleteRequest(const DispatcherRequestOutcome& outcome);

  // Requests recorded and not yet completed.
  int GetRequestCount();

  // Deletes the mutex, every subscriber with its queue, both indexes and the array.
  void Shutdown();

 private:
  DispatcherSubscriber* FindLocked(uint16_t id);
  void Requeue(const DispatcherMessage& message);

  uint16_t capacity_ = 0;
  uint16_t overflowPercent_ = kOverflowPercent;
  uint16_t overflowSize_ = 0;
  uint16_t slotCount_ = 0;
  uint16_t subscriberCount_ = 0;
  KeyIndexTable byName_;
  KeyIndexTable byId_;
  std::vector<std::unique_ptr<DispatcherSubscriber>> subscribers_;
  OsMutex* mutex_ = nullptr;
  uint32_t requestCounter_ = 0;
  kQT_ClassPtrList<DispatcherRequest> requests_;
  OsMutex* requestsMutex_ = nullptr;
};
