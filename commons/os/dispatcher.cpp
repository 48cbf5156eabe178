/*
 * Routes messages between subscribers: an index turns an id into a position in the subscriber
 * array, and the subscriber found there owns a ring queue. Two paths fill a queue. Post checks the
 * enabled flag and the backlog and notifies the window, while SendRequest records a copy and
 * pushes it through Requeue, which does none of this. CompleteRequest takes its retries from the
 * recorded copy. After Shutdown the dispatcher has no mutex, so lookups fail until Create has run
 * again.
 */
#include "commons/os/dispatcher.h"

#include <cstring>
#include <new>

#include "commons/streams/RaiseError.h"

namespace {

void ReportNoQueue(int line) { RaiseError(kDispatcherNoQueueError, 0, 1, "dispatcher.cpp", line, nullptr); }

}  // namespace

int DispatcherMessage::SetData(const void* data, uint16_t length) {
  // Ring slots are reused, so an empty message has to clear the bytes an earlier one left behind.
  if (data == nullptr || length == 0) {
    data_.clear();
    return 1;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  data_.assign(bytes, bytes + length);
  return 1;
}

int DispatcherMessage::GetData(void* buffer, uint16_t* length, uint16_t bufferSize) const {
  *length = GetLength();
  if (bufferSize < data_.size()) return 0;
  // An empty vector may hand out a null pointer, which memcpy must not be given even for 0 bytes.
  if (!data_.empty()) std::memcpy(buffer, data_.data(), data_.size());
  return 1;
}

DispatcherQueue::~DispatcherQueue() { OsServices::DeleteMutex(mutex_); }

// The old mutex is replaced only once the new slots exist. No lock is taken here, so no other
// thread may be using the queue; Subscribe ensures this by holding the dispatcher's mutex, which
// GetQueue needs as well.
int DispatcherQueue::Create(uint16_t n) {
  OsMutex* mutex = OsServices::CreateMutex();
  if (mutex == nullptr) return 0;
  try {
    slots_.assign(n, DispatcherMessage());
  } catch (const std::bad_alloc&) {
    OsServices::DeleteMutex(mutex);
    return 0;
  }
  OsServices::DeleteMutex(mutex_);
  mutex_ = mutex;
  capacity_ = n;
  write_ = read_ = pending_ = 0;
  return 1;
}

int DispatcherQueue::Push(uint16_t code, uint16_t sender, const void* data, uint16_t length) {
  OsMutexGuard lock(mutex_);
  // A queue without a mutex is refused here. With a capacity of 0 this test also keeps the modulo
  // below from dividing by zero.
  if (!lock.held() || pending_ >= capacity_) return 0;
  DispatcherMessage& slot = slots_[write_];
  slot.code = code;
  slot.sender = sender;
  slot.SetData(data, length);
  // Advances only after the copy is complete. With 3 slots the position runs 0, 1, 2 and then 0
  // again.
  write_ = static_cast<uint16_t>((write_ + 1) % capacity_);
  ++pending_;
  return 1;
}

int DispatcherQueue::Pop(uint16_t* code, uint16_t* sender, void* buffer, uint16_t* length, uint16_t bufferSize) {
  *length = 0;
  OsMutexGuard lock(mutex_);
  if (!lock.held() || pending_ == 0) return 0;
  const DispatcherMessage& slot = slots_[read_];
  // When the buffer is too small, `code` and `sender` are not written and the ring is unchanged,
  // so the caller can repeat the call with more room.
  if (!slot.GetData(buffer, length, bufferSize)) return 0;
  *code = slot.code;
  *sender = slot.sender;
  read_ = static_cast<uint16_t>((read_ + 1) % capacity_);
  --pending_;
  return 1;
}

void DispatcherQueue::Clear() {
  OsMutexGuard lock(mutex_);
  if (!lock.held()) return;
  // Only the positions are reset; the slots keep their bytes until Push overwrites them.
  write_ = read_ = pending_ = 0;
}

uint16_t DispatcherQueue::GetPendingCount() const {
  OsMutexGuard lock(mutex_);
  return lock.held() ? pending_ : 0;
}

Dispatcher::Dispatcher() {
  requests_.SetDeltaGrow(10);
  requestsMutex_ = OsServices::CreateMutex();
  Create(kDefaultCapacity);
}

Dispatcher::~Dispatcher() {
  Shutdown();
  // Shutdown leaves the request table alone, so it is emptied here, before its mutex goes.
  requests_.RemoveAllItems();
  OsServices::DeleteMutex(requestsMutex_);
}

int Dispatcher::Create(uint16_t n) {
  if (mutex_ == nullptr) mutex_ = OsServices::CreateMutex();
  capacity_ = n;
  // For 1000 subscribers this gives 250 overflow entries and 1250 slots, yet AddSubscriber still
  // stops at 1000.
  overflowSize_ = static_cast<uint16_t>(n * overflowPercent_ / 100);
  slotCount_ = static_cast<uint16_t>(n + overflowSize_);
  if (!byName_.Create(n, overflowSize_) || !byId_.Create(n, overflowSize_)) return 0;
  try {
    subscribers_.clear();
    subscribers_.resize(slotCount_);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  subscriberCount_ = 0;
  return 1;
}

// Takes no lock itself; Subscribe calls it with the mutex held. The new subscriber has default
// fields and a queue not yet created, so the caller must set both up.
DispatcherSubscriber* Dispatcher::AddSubscriber(const char* name, uint16_t id, uint16_t* position) {
  *position = kKeyIndexNone;
  if (subscriberCount_ >= capacity_ || subscriberCount_ >= subscribers_.size()) return nullptr;
  const uint16_t at = subscriberCount_;
  if (name != nullptr) {
    const uint16_t entry = byName_.Insert(kKeyKindText, name, 0);
    if (entry == kKeyIndexNone) return nullptr;
    byName_.GetEntry(entry)->SetSlot(at);
  }
  const uint16_t entry = byId_.Insert(kKeyKindValue, nullptr, id);
  if (entry == kKeyIndexNone) return nullptr;
  auto* subscriber = new (std::nothrow) DispatcherSubscriber;
  if (subscriber == nullptr) return nullptr;
  byId_.GetEntry(entry)->SetSlot(at);
  subscribers_[at].reset(subscriber);
  ++subscriberCount_;
  *position = at;
  return subscriber;
}

// The caller must hold mutex_. The index stores only a position, which is checked against the
// array before use.
DispatcherSubscriber* Dispatcher::FindLocked(uint16_t id) {
  const KeyIndexEntry* entry = byId_.FindValue(id);
  if (entry == nullptr || entry->GetSlot() >= subscribers_.size()) return nullptr;
  return subscribers_[entry->GetSlot()].get();
}

// The pointer is used after the lock is gone. It stays valid until Shutdown or Create clears the
// array, since Unsubscribe does not delete the object.
DispatcherSubscriber* Dispatcher::FindSubscriber(uint16_t id) {
  OsMutexGuard lock(mutex_);
  return lock.held() ? FindLocked(id) : nullptr;
}

int Dispatcher::Subscribe(uint16_t id, platform::MessageSink* window, uint16_t queueSlots) {
  OsMutexGuard lock(mutex_);
  if (!lock.held()) return 0;
  DispatcherSubscriber* subscriber = FindLocked(id);
  if (subscriber == nullptr) {
    uint16_t position;
    subscriber = AddSubscriber(nullptr, id, &position);
    if (subscriber == nullptr) return 0;
    subscriber->id = id;
    if (!subscriber->queue.Create(queueSlots)) return 0;
  }
  subscriber->window = window;
  subscriber->enabled = 1;
  return 1;
}

DispatcherQueue* Dispatcher::GetQueue(uint16_t id) {
  DispatcherSubscriber* subscriber = FindSubscriber(id);
  return subscriber != nullptr ? &subscriber->queue : nullptr;
}

int32_t Dispatcher::IsEnabled(uint16_t id) {
  OsMutexGuard lock(mutex_);
  DispatcherSubscriber* subscriber = lock.held() ? FindLocked(id) : nullptr;
  return subscriber != nullptr ? subscriber->enabled : 0;
}

int Dispatcher::Disable(uint16_t id) {
  OsMutexGuard lock(mutex_);
  DispatcherSubscriber* subscriber = lock.held() ? FindLocked(id) : nullptr;
  if (subscriber == nullptr) return 0;
  subscriber->enabled = 0;
  return 1;
}

int Dispatcher::Unsubscribe(uint16_t id) {
  OsMutexGuard lock(mutex_);
  DispatcherSubscriber* subscriber = lock.held() ? FindLocked(id) : nullptr;
  if (subscriber == nullptr) return 0;
  // The index entry and the array position stay taken, so this frees no room for another id.
  // Subscribing the same id again revives the entry.
  subscriber->enabled = 0;
  subscriber->queue.Clear();
  return 1;
}

int Dispatcher::Post(uint16_t target, uint16_t sender, uint16_t code, const void* data, uint16_t length) {
  OsMutexGuard lock(mutex_);
  DispatcherSubscriber* subscriber = lock.held() ? FindLocked(target) : nullptr;
  // With 10 messages waiting an 11th is still accepted; with 11 waiting the next is refused.
  if (subscriber == nullptr || subscriber->queue.GetPendingCount() > kDispatcherMaxPending || !subscriber->enabled) {
    return 0;
  }
  if (!subscriber->queue.Push(code, sender, data, length)) return 0;
  if (subscriber->window != nullptr) subscriber->window->Post(USERMSG_DISPATCHER_NOTIFY, 0, 0);
  return 1;
}

uint32_t Dispatcher::NextRequestId() {
  OsMutexGuard lock(mutex_);
  return ++requestCounter_;
}

// Pushes straight into the queue, so neither the enabled flag nor the backlog limit applies, only
// the ring's capacity.
void Dispatcher::Requeue(const DispatcherMessage& message) {
  DispatcherQueue* queue = GetQueue(message.target);
  if (queue == nullptr) {
    ReportNoQueue(__LINE__);
    return;
  }
  queue->Push(message.code, message.sender, message.GetBytes(), message.GetLength());
}

int Dispatcher::SendRequest(uint32_t* requestId, uint16_t target, uint16_t sender, uint16_t code, const void* data,
                            uint16_t length) {
  *requestId = NextRequestId();
  DispatcherRequest request;
  request.id = *requestId;
  request.message.code = code;
  request.message.target = target;
  request.message.sender = sender;
  request.message.SetData(data, length);
  {
    // Recorded before it is queued, so that a receiver answering at once already finds the id in
    // the table.
    OsMutexGuard lock(requestsMutex_);
    requests_.AddItem(&request, 1);
  }
  Requeue(request.message);
  return 1;
}

int Dispatcher::CompleteRequest(const DispatcherRequestOutcome& outcome) {
  DispatcherMessage resend;
  bool again = false;
  {
    OsMutexGuard lock(requestsMutex_);
    int index = 0;
    while (index < requests_.GetCount() && requests_.Get(index)->id != outcome.requestId) ++index;
    DispatcherRequest* request = requests_.Get(index);
    if (request == nullptr) return 0;
    // The count starts at 3: the first failure leaves 2 and the second 1, and both resend; the
    // third leaves 0 and removes the request. A finished request skips the decrement.
    if (!outcome.done && --request->attempts > 0) {
      resend = request->message;
      again = true;
    } else {
      requests_.Remove(index);
    }
  }
  // Sent from a copy after the lock has ended, because Requeue takes the dispatcher's mutex and
  // the table may change meanwhile.
  if (again) Requeue(resend);
  return 1;
}

int Dispatcher::GetRequestCount() {
  OsMutexGuard lock(requestsMutex_);
  return requests_.GetCount();
}

void Dispatcher::Shutdown() {
  {
    OsMutexGuard lock(mutex_);
    subscribers_.clear();
    subscriberCount_ = 0;
    byName_.Destroy();
    byId_.Destroy();
  }
  // The block above has to end first, since its guard unlocks this mutex.
  OsServices::DeleteMutex(mutex_);
  mutex_ = nullptr;
}
