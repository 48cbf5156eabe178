/*
 * Picks the wait by the calling thread: processEvents may run handlers inside the waiting call,
 * while the sleep keeps a polling thread from spinning.
 */
#include "platform/qt/QtUiEvents.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "platform/UiEvents.h"
#include "platform/qt/QtUiThread.h"

namespace platform {

void InstallQtUiEventsHook() {
  SetProcessUiEventsHook([] {
    if (IsUiThread()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
}

}  // namespace platform
