/*
 * Wraps each post in a heap-allocated event; once posted, Qt's queue owns and deletes it, so the
 * poster neither waits for nor frees it.
 */
#include "platform/qt/QtMessageSink.h"

#include <QCoreApplication>

namespace platform {

QEvent::Type PostedMessageEvent::EventType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void QtMessageSink::Post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  QObject* receiver = receiver_.data();
  if (receiver == nullptr) return;
  QCoreApplication::postEvent(receiver, new PostedMessageEvent(PostedMessage{message, wParam, lParam}));
}

}  // namespace platform
