// A message sink over a QObject: each posted message becomes one event of a single
// registered type, delivered on the receiver's thread in the order of posting.
#pragma once

#include <QEvent>
#include <QPointer>

#include "platform/MessageSink.h"

namespace platform {

class PostedMessageEvent : public QEvent {
 public:
  // The one event type of posted messages, registered on first use.
  static QEvent::Type EventType();

  explicit PostedMessageEvent(const PostedMessage& message) : QEvent(EventType()), message_(message) {}
  const PostedMessage& message() const { return message_; }

 private:
  PostedMessage message_;
};

// The receiver handles PostedMessageEvent::EventType() in its event(). Posting may
// come from any thread; posts after the receiver is gone are dropped.
class QtMessageSink : public MessageSink {
 public:
  explicit QtMessageSink(QObject* receiver) : receiver_(receiver) {}
  void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

 private:
  QPointer<QObject> receiver_;
};

}  // namespace platform
