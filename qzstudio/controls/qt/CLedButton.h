// The LED button (LedButtonModel under a QPushButton): it paints the LED image of
// a two-image strip (off, on) beside its caption, and repaints at once when its
// state changes. The weekly-timer pages load strip 869 with 15-pixel images.
#pragma once

#include <QImage>
#include <QPushButton>
#include <cstdint>

#include "qzstudio/controls/LedButtonModel.h"

class CLedButton : public QPushButton {
 public:
  // `centred` centres the LED vertically.
  CLedButton(QWidget* parent, int32_t state, bool centred);

  // Loads the strip of that bitmap id, images `imageWidth` wide; its 3-D face grey
  // takes the system's button face.
  CLedButton& SetLedBitmap(uint16_t bitmapId, int32_t imageWidth);
  // Stores the state and repaints at once when it changed; the stored state.
  int32_t SetState(int32_t state);
  int32_t GetState() const { return model_.GetState(); }
  const LedButtonModel& Model() const { return model_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  LedButtonModel model_;
  QImage strip_;
};
