// The clock page's analog clock: the dial artwork with the hour, minute and second
// hands turned to the time last handed to it and the date beneath. Once started it
// redraws itself every second; it shows the last time received until the next.
#pragma once

#include <QPixmap>
#include <cstdint>
#include <vector>

#include "qzstudio/dialogs/domotic/qt/ClockWidget.h"

class CXAnalogClock : public ClockWidget {
 public:
  explicit CXAnalogClock(QWidget* parent);

  // The dial and the strip of the three hands by artwork id; the earlier ones are
  // released.
  void SetBitmaps(uint16_t dialId, uint16_t handsId);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap dial_;
  std::vector<QPixmap> hands_;
};
