/*
 * Watches the events of the whole application through a filter that lives as long as the recorder,
 * so the application object must exist before it and outlast it. The filter fills one record per
 * QWindow, and the queries look it up by the widget's window handle.
 */
#include "platform/qt/tests/WindowsMade.h"

#include <QCoreApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

namespace platform::testing {

WindowsMade::WindowsMade() { QCoreApplication::instance()->installEventFilter(this); }

WindowsMade::~WindowsMade() { QCoreApplication::instance()->removeEventFilter(this); }

const WindowsMade::Record* WindowsMade::Find(const QWidget& widget) const {
  // A widget whose window has no handle yet looks up null, which is never a key, so it counts as
  // never made.
  const auto found = records_.find(widget.window()->windowHandle());
  return found != records_.end() ? &found->second : nullptr;
}

int WindowsMade::TimesMade(const QWidget& widget) const {
  const Record* record = Find(widget);
  return record != nullptr ? record->made : 0;
}

std::vector<QSize> WindowsMade::SizesShown(const QWidget& widget) const {
  const Record* record = Find(widget);
  return record != nullptr ? record->shown : std::vector<QSize>{};
}

bool WindowsMade::eventFilter(QObject* watched, QEvent* event) {
  auto* window = qobject_cast<QWindow*>(watched);
  if (window == nullptr) return false;
  const bool made =
      event->type() == QEvent::PlatformSurface &&
      static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated;
  if (!made && event->type() != QEvent::Show) return false;
  auto [entry, added] = records_.try_emplace(window);
  // A window object gone and another at its address: the newcomer's record starts anew.
  if (added) connect(window, &QObject::destroyed, this, [this, window] { records_.erase(window); });
  if (made) {
    ++entry->second.made;
  } else {
    entry->second.shown.push_back(window->size());
  }
  // The event goes on to its window, since the recorder only listens.
  return false;
}

}  // namespace platform::testing
