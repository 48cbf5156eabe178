// What the sheet's two clocks share: the time last handed to them, shown until the
// next, and the redraw every second once started.
#pragma once

#include <QTimer>
#include <QWidget>

#include "qzstudio/dialogs/domotic/ClockFace.h"

class ClockWidget : public QWidget {
 public:
  static constexpr int kRedrawMs = 1000;

  explicit ClockWidget(QWidget* parent);

  void Run() { timer_.start(); }
  void Stop() { timer_.stop(); }
  bool IsRunning() const { return timer_.isActive(); }
  void SetTime(const CalendarTime& time);
  const CalendarTime& Time() const { return time_; }

 private:
  QTimer timer_;
  CalendarTime time_;
};
