// The bitmap push button of the property dialogs ("KQBUTTON"): shows the bitmap of
// its command value and reports that value when clicked, with the mouse (sent at
// once) or with Space (posted when a key is released).
#pragma once

#include "propdialogs/kQC_ControlBase.h"
#include "propdialogs/propdialogs_api.h"

class PROPDIALOGS_API kQC_BitmapButton : public kQC_Moveable {
 public:
  // `command` is both the control id and the bitmap resource id.
  explicit kQC_BitmapButton(uint16_t command);
  ~kQC_BitmapButton() override;

  void OnPaint(platform::DeviceContext& dc) override;
  void OnLButtonDown(const ControlMessage& message) override;
  void OnMouseMove(const ControlMessage& message) override;
  void OnLButtonUp(const ControlMessage& message) override;
  void OnKeyDown(const ControlMessage& message) override;
  void OnKeyUp(const ControlMessage& message) override;
  void OnSetFocus(const ControlMessage& message) override;
  void OnKillFocus(const ControlMessage& message) override;

  int IsPressed() const { return pressed_; }
  int IsTracking() const { return tracking_; }

 private:
  int pressed_ = 0;
  int previousPressed_ = 0;
  int tracking_ = 0;
  uint16_t bitmapEntry_;
};
