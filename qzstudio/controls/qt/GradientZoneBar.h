// A bar that rates a value: zones of the bar's length, each a gradient from its
// start colour to its end colour over its per cent of the length, filled up to the
// position (1 to 100 per cent); the rest shows the background colour. A text, bold
// when asked, is centred on the bar. The performance monitor pane rates the
// controller's average cycle rate with it.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"

class GradientZoneBar : public QWidget {
 public:
  struct Zone {
    platform::Color start;
    platform::Color end;
    int percent;
  };

  explicit GradientZoneBar(QWidget* parent = nullptr);

  void SetBackgroundColor(platform::Color color);
  // The text in the system's 8-bit code page.
  void SetText(const char* text, bool bold);
  void SetZones(std::vector<Zone> zones);
  // Limited to 1 ... 100.
  void SetPos(int position);
  int GetPos() const { return position_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  platform::Color background_ = 0xF0F0F0;
  std::string text_;
  bool bold_ = false;
  std::vector<Zone> zones_;
  int position_ = 50;
};
