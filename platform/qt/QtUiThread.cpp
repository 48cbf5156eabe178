/*
 * Runs work on the application object's thread and returns once it has finished.
 */
#include "platform/qt/QtUiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace platform {

bool IsUiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app == nullptr || QThread::currentThread() == app->thread();
}

void RunOnUiThread(const std::function<void()>& call) {
  if (IsUiThread()) {
    call();
    return;
  }
  // The wait keeps `call` alive for the lambda's reference; the UI thread must be handling events,
  // or the caller stays blocked.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [&call] { call(); }, Qt::BlockingQueuedConnection);
}

}  // namespace platform
