/*
 * Sorts the events of a widget into posted messages, kept in the order they arrive, and all
 * others, which go on to QWidget.
 */
#include "platform/qt/tests/PostedMessageRecorder.h"

#include <QCoreApplication>
#include <QThread>

#include "platform/qt/QtMessageSink.h"

namespace platform::testing {

bool PostedMessageRecorder::event(QEvent* event) {
  if (event->type() != PostedMessageEvent::EventType()) return QWidget::event(event);
  // Once a message has arrived off the application's thread the flag stays false.
  allOnUiThread = allOnUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
  received.push_back(static_cast<PostedMessageEvent*>(event)->message());
  return true;
}

std::vector<PostedMessage> PostedMessageRecorder::Of(uint32_t message) const {
  std::vector<PostedMessage> found;
  for (const PostedMessage& m : received) {
    if (m.message == message) found.push_back(m);
  }
  return found;
}

}  // namespace platform::testing
