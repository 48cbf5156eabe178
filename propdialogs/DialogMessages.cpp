/*
 * Wraps a numbered message and its two values in a Qt event and either queues it or delivers it
 * before returning.
 */
#include "propdialogs/DialogMessages.h"

#include <QCoreApplication>

DialogMessageEvent::DialogMessageEvent(uint16_t m, uintptr_t w, intptr_t l)
    : QEvent(EventType()), message(m), wParam(w), lParam(l) {}

QEvent::Type DialogMessageEvent::EventType() {
  // Registered once, at first use, so all these events share one type.
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void PostDialogMessage(QObject* receiver, uint16_t message, uintptr_t wParam, intptr_t lParam) {
  // The event queue deletes the event after delivery, so it must come from the heap.
  if (receiver) QCoreApplication::postEvent(receiver, new DialogMessageEvent(message, wParam, lParam));
}

void SendDialogMessage(QObject* receiver, uint16_t message, uintptr_t wParam, intptr_t lParam) {
  if (!receiver) return;
  DialogMessageEvent event(message, wParam, lParam);
  QCoreApplication::sendEvent(receiver, &event);
}
