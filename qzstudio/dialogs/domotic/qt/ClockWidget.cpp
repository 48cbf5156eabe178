/*
 * Repaints when a time arrives and on each timer tick; Run must start the timer.
 */
#include "qzstudio/dialogs/domotic/qt/ClockWidget.h"

ClockWidget::ClockWidget(QWidget* parent) : QWidget(parent) {
  timer_.setInterval(kRedrawMs);
  connect(&timer_, &QTimer::timeout, this, [this] { update(); });
}

void ClockWidget::SetTime(const CalendarTime& time) {
  time_ = time;
  update();
}
