/*
 * Subscribes a window to the dispatcher under one id and takes its queued messages one at a time.
 */
#include "qzstudio/dialogs/qt/DispatcherSubscription.h"

#include "commons/os/dispatcher.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/threads/LiveControlRequests.h"

int DispatcherSubscription::Subscribe() {
  subscribed_ = GetDispatcher().Subscribe(id_, &sink_, kQueueSlots) != 0;
  return subscribed_ ? 1 : 0;
}

void DispatcherSubscription::Unsubscribe() {
  if (!subscribed_) return;
  // Cleared first, so that the destructor's call after an explicit Unsubscribe does nothing.
  subscribed_ = false;
  GetDispatcher().Unsubscribe(id_);
}

bool DispatcherSubscription::Take(DispatcherReply& reply) {
  DispatcherQueue* queue = GetDispatcher().GetQueue(id_);
  if (queue == nullptr) return false;
  reply.data.assign(kLiveControlMaxRequest, 0);
  uint16_t length = 0;
  if (queue->Pop(&reply.code, &reply.sender, reply.data.data(), &length, kLiveControlMaxRequest) == 0) {
    // A failed Pop leaves the needed length behind. A length that would have fitted means that no
    // message was waiting; a larger one calls for a second try with a buffer of that size.
    if (length <= kLiveControlMaxRequest) return false;
    // Larger than any reply: taken all the same, so that it blocks nothing behind it.
    reply.data.assign(length, 0);
    if (queue->Pop(&reply.code, &reply.sender, reply.data.data(), &length, length) == 0) return false;
  }
  reply.data.resize(length);
  return true;
}
