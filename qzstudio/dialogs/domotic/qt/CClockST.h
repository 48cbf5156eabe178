// The weekly-timer page's digital clock: "hh:mm:ss" of the time last handed to it
// in seven-segment digits on its panel artwork. Once started it redraws itself
// every second.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "qzstudio/dialogs/domotic/ClockFace.h"

class CClockST : public QWidget {
 public:
  static constexpr int kRedrawMs = 1000;

  explicit CClockST(QWidget* parent);

  // The digits "0" to "9", the separators (colon, blank) and the panel by artwork id.
  void SetBitmaps(uint16_t digitsId, uint16_t separatorsId, uint16_t panelId);
  void Run() { timer_.start(); }
  void Stop() { timer_.stop(); }
  bool IsRunning() const { return timer_.isActive(); }
  void SetTime(const ClockTime& time);
  const ClockTime& Time() const { return time_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<QPixmap> digits_;
  std::vector<QPixmap> separators_;
  QPixmap panel_;
  QTimer timer_;
  ClockTime time_;
};
