// The radio button of a control group ("KQCHECKBOX"). The user only selects it (a
// click released while focused, or Space); the engine clears the other members of
// its group through SetValue, whose new state comes in the wParam field.
#pragma once

#include "propdialogs/kQC_ControlBase.h"
#include "propdialogs/propdialogs_api.h"

class PROPDIALOGS_API kQC_CheckBox : public kQC_UseFont {
 public:
  kQC_CheckBox(uint16_t controlId, const char* caption);
  ~kQC_CheckBox() override;

  void OnPaint(platform::DeviceContext& dc) override;
  void OnLButtonDown(const ControlMessage& message) override;
  void OnLButtonUp(const ControlMessage& message) override;
  void OnKeyDown(const ControlMessage& message) override;
  void OnKeyUp(const ControlMessage& message) override;
  void OnSetFocus(const ControlMessage& message) override;
  void OnKillFocus(const ControlMessage& message) override;
  void SetValue(ControlMessage& message, int redraw) override;
  void SetText(const char* text) override { caption_ = text; }

  // The value the group takes when this button is selected.
  void SetAssociatedValue(int32_t value) { associatedValue_ = value; }
  int32_t GetAssociatedValue() const { return associatedValue_; }
  uint16_t GetState() const { return state_; }

 private:
  void Select();

  int32_t associatedValue_ = 0;
  uint16_t selectedEntry_;
  uint16_t unselectedEntry_;
  uint16_t state_ = 0;
  uint16_t previousState_ = 0;
  kQC_String caption_;
};
