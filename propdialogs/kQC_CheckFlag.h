// The check box of the property dialogs ("KQCHECKFLAG"): the mouse toggles it on a
// release inside, Space toggles it at once; a key release while checked reports it.
#pragma once

#include "propdialogs/kQC_ControlBase.h"
#include "propdialogs/propdialogs_api.h"

class PROPDIALOGS_API kQC_CheckFlag : public kQC_UseFont {
 public:
  kQC_CheckFlag(uint16_t controlId, const char* caption);
  ~kQC_CheckFlag() override;

  void OnPaint(platform::DeviceContext& dc) override;
  void OnLButtonDown(const ControlMessage& message) override;
  void OnMouseMove(const ControlMessage& message) override;
  void OnLButtonUp(const ControlMessage& message) override;
  void OnKeyDown(const ControlMessage& message) override;
  void OnKeyUp(const ControlMessage& message) override;
  void OnSetFocus(const ControlMessage& message) override;
  void OnKillFocus(const ControlMessage& message) override;
  void SetValue(ControlMessage& message, int redraw) override;
  int32_t GetValue(ControlMessage& message) override;
  void SetText(const char* text) override { caption_ = text; }

 private:
  bool Inside(const ControlMessage& message) const;

  uint16_t checkedEntry_;
  uint16_t uncheckedEntry_;
  uint16_t state_ = 0;
  uint16_t tracking_ = 0;
  uint16_t shownState_ = 0;
  kQC_String caption_;
};
