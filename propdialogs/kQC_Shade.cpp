/*
 * Paints a group frame, captioned only when the caption has text, and keeps the group's value,
 * passing an accepted one to the engine under the group id.
 */
#include "propdialogs/kQC_Shade.h"

#include "propdialogs/DialogPainting.h"
#include "propdialogs/kQC_PropertyDialogEngine.h"

kQC_Shade::kQC_Shade(uint16_t controlId, const char* caption) : kQC_ControlBase(controlId), caption_(caption) {}

void kQC_Shade::OnPaint(platform::DeviceContext& dc) {
  const bool captioned = caption_.GetStrLength() > 0;
  dialogpaint::DrawFrame(dc, ClientRect(), captioned ? dialogpaint::kFrameCaptioned : dialogpaint::kFrameSunken,
                         nullptr, caption_.GetSafeString());
}

void kQC_Shade::SetValue(ControlMessage& message, int) {
  kQC_PropertyDialogEngine* engine = GetEngine();
  // A value is dropped unless the engine maps this window back to this very control.
  if (!engine || engine->GetControlByHandle(GetWindow()) != this || (groupFlags_ & kFlagValueZero)) return;
  // The low 16 bits are kept as signed, so 0xFFFF becomes -1.
  groupValue_ = static_cast<int16_t>(message.lParam & 0xFFFF);
  engine->GroupSetValue(groupId_, groupValue_);
}

int32_t kQC_Shade::GetValue(ControlMessage& message) {
  message.lParam = groupValue_;
  return groupValue_;
}
