// A widget's client rectangle and a mouse event's point in the system's geometry.
#pragma once

#include <QMouseEvent>
#include <QWidget>

#include "platform/Geometry.h"

inline platform::Rect ClientRect(const QWidget& widget) {
  return platform::Rect{0, 0, widget.width(), widget.height()};
}

inline platform::Point PointOf(const QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  return platform::Point{p.x(), p.y()};
}
