// The weekly-timer page's digital clock: "hh:mm:ss" of the time last handed to it
// in seven-segment digits on its panel artwork. Once started it redraws itself
// every second.
#pragma once

#include <QPixmap>
#include <cstdint>
#include <vector>

#include "qzstudio/dialogs/domotic/qt/ClockWidget.h"

class CClockST : public ClockWidget {
 public:
  explicit CClockST(QWidget* parent);

  // The digits "0" to "9", the separators (colon, blank) and the panel by artwork id.
  void SetBitmaps(uint16_t digitsId, uint16_t separatorsId, uint16_t panelId);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<QPixmap> digits_;
  std::vector<QPixmap> separators_;
  QPixmap panel_;
};
