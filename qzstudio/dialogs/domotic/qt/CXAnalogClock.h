// The clock page's analog clock: the dial artwork with the hour, minute and second
// hands turned to the time last handed to it and the date beneath. Once started it
// redraws itself every second; it shows the last time received until the next.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "qzstudio/dialogs/domotic/ClockFace.h"

class CXAnalogClock : public QWidget {
 public:
  static constexpr int kRedrawMs = 1000;

  explicit CXAnalogClock(QWidget* parent);

  // The dial and the strip of the three hands by artwork id; the earlier ones are
  // released.
  void SetBitmaps(uint16_t dialId, uint16_t handsId);
  void Run() { timer_.start(); }
  void Stop() { timer_.stop(); }
  bool IsRunning() const { return timer_.isActive(); }
  void SetTime(const ClockTime& time);
  const ClockTime& Time() const { return time_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap dial_;
  std::vector<QPixmap> hands_;
  QTimer timer_;
  ClockTime time_;
};
