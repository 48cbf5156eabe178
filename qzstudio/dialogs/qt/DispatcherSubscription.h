// A dialog's place among the dispatcher's subscribers: subscribed with the dialog's
// window while it is open, unsubscribed when it closes (so replies that come later
// find no subscriber), and one waiting message taken at a time, whatever its size.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/qt/QtMessageSink.h"

class QObject;

struct DispatcherReply {
  uint16_t code = 0;
  uint16_t sender = 0;
  std::vector<uint8_t> data;
};

class DispatcherSubscription {
 public:
  static constexpr uint16_t kQueueSlots = 20;

  DispatcherSubscription(QObject* window, uint16_t id) : sink_(window), id_(id) {}
  ~DispatcherSubscription() { Unsubscribe(); }
  DispatcherSubscription(const DispatcherSubscription&) = delete;
  DispatcherSubscription& operator=(const DispatcherSubscription&) = delete;

  // 1, or 0 when the dispatcher refuses.
  int Subscribe();
  void Unsubscribe();
  // The oldest waiting message: false when none waits.
  bool Take(DispatcherReply& reply);
  uint16_t GetId() const { return id_; }

 private:
  platform::QtMessageSink sink_;
  uint16_t id_;
  bool subscribed_ = false;
};
