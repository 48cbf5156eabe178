// A widget's client rectangle, rectangles and a mouse event's point in the system's
// geometry.
#pragma once

#include <QMouseEvent>
#include <QWidget>

#include "platform/Geometry.h"

inline platform::Rect ClientRect(const QWidget& widget) {
  return platform::Rect{0, 0, widget.width(), widget.height()};
}

// A Qt rectangle in the system's form (right and bottom outside) and back.
inline platform::Rect RectOf(const QRect& r) {
  return platform::Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}
inline QRect ToQRect(const platform::Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

inline platform::Point PointOf(const QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  return platform::Point{p.x(), p.y()};
}
