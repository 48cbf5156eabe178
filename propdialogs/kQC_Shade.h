// The frame of a control group ("KQSHADE"): holds the group's value, which selects
// the radio button of the same ordinal. Never takes the focus; a click on it is
// swallowed.
#pragma once

#include "propdialogs/kQC_ControlBase.h"
#include "propdialogs/propdialogs_api.h"

class PROPDIALOGS_API kQC_Shade : public kQC_ControlBase {
 public:
  // Group flags: the frame forms no group; the group's value reads as 0 and is never set.
  static constexpr uint32_t kFlagNoGroup = 0x2;
  static constexpr uint32_t kFlagValueZero = 0x4;

  kQC_Shade(uint16_t controlId, const char* caption);

  void OnPaint(platform::DeviceContext& dc) override;
  void SetValue(ControlMessage& message, int redraw) override;
  int32_t GetValue(ControlMessage& message) override;
  int CanTakeFocus() override { return 0; }
  void SetText(const char* text) override { caption_ = text; }

  void SetGroupFlags(uint32_t flags) { groupFlags_ = flags; }
  uint32_t GetGroupFlags() const { return groupFlags_; }
  void SetGroupId(uint16_t id) { groupId_ = id; }
  uint16_t GetGroupId() const { return groupId_; }

 private:
  uint32_t groupFlags_ = 0;
  kQC_String caption_;
  int16_t groupValue_ = 0;
  uint16_t groupId_ = 0;
};
