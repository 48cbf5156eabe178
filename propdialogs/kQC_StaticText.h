// A static text of the property dialogs ("KQSTATICTEXT"): one line at the left edge,
// vertically centred. Never takes the focus.
#pragma once

#include "propdialogs/kQC_ControlBase.h"
#include "propdialogs/propdialogs_api.h"

class PROPDIALOGS_API kQC_StaticText : public kQC_UseFont {
 public:
  explicit kQC_StaticText(const char* text) : text_(text) {}

  void OnPaint(platform::DeviceContext& dc) override;
  int CanTakeFocus() override { return 0; }
  void SetText(const char* text) override { text_ = text; }

 private:
  kQC_String text_;
};
