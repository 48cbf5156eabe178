/*
 * Separates the committed state_ from shownState_, the preview drawn while the mouse button is
 * held. Pressing previews the opposite state, moving in and out switches the preview, and only a
 * release inside commits it. Space bypasses the preview and flips state_ directly. Both values are
 * 0 or 1 under user input, but SetValue stores whatever 16-bit value it receives.
 */
#include "propdialogs/kQC_CheckFlag.h"

#include "propdialogs/BitmapCache.h"
#include "propdialogs/DialogMessages.h"
#include "propdialogs/DialogPainting.h"

namespace {
constexpr uint16_t kCheckedBitmap = 239;
constexpr uint16_t kUncheckedBitmap = 240;
}  // namespace

kQC_CheckFlag::kQC_CheckFlag(uint16_t controlId, const char* caption)
    : kQC_UseFont(controlId),
      checkedEntry_(AcquireBitmap(kCheckedBitmap)),
      uncheckedEntry_(AcquireBitmap(kUncheckedBitmap)),
      caption_(caption) {}

kQC_CheckFlag::~kQC_CheckFlag() {
  ReleaseBitmap(checkedEntry_);
  ReleaseBitmap(uncheckedEntry_);
}

void kQC_CheckFlag::OnPaint(platform::DeviceContext& dc) {
  // Only the value 1 draws as checked; another nonzero value draws unchecked, though toggling
  // treats it as set and goes to 0.
  const bool checked = tracking_ ? shownState_ == 1 : state_ == 1;
  const platform::Bitmap& mark = CachedBitmap(checked ? checkedEntry_ : uncheckedEntry_);
  dialogpaint::DrawMarkAndCaption(dc, ClientRect(), mark, false, font_, caption_.GetSafeString(), hasFocus_ != 0);
}

bool kQC_CheckFlag::Inside(const ControlMessage& message) const {
  return dialogpaint::PointInRect(ClientRect(), message.X(), message.Y()) != 0;
}

void kQC_CheckFlag::OnLButtonDown(const ControlMessage& message) {
  if (!hasFocus_) OnSetFocus(message);
  tracking_ = 1;
  shownState_ = state_ ? 0 : 1;
  Repaint();
}

void kQC_CheckFlag::OnMouseMove(const ControlMessage& message) {
  if (!tracking_) return;
  // With state_ 1, the press shows 0, dragging out shows 1 and returning shows 0 again. Releasing
  // inside then makes state_ 0; releasing outside leaves it 1.
  const uint16_t shown = Inside(message) ? (state_ ? 0 : 1) : state_;
  if (shown == shownState_) return;
  shownState_ = shown;
  Repaint();
}

void kQC_CheckFlag::OnLButtonUp(const ControlMessage& message) {
  // The commit flips state_ itself instead of copying shownState_, so it does not depend on a
  // preceding mouse move.
  if (tracking_ && Inside(message)) {
    state_ = state_ ? 0 : 1;
  }
  if (tracking_) Repaint();
  // From here painting follows state_ again.
  tracking_ = 0;
}

void kQC_CheckFlag::OnKeyDown(const ControlMessage& message) {
  if (PostNavigationKey(message, WindowParam())) return;
  if (message.wParam != kVkSpace) return;
  state_ = state_ ? 0 : 1;
  Repaint();
}

void kQC_CheckFlag::OnKeyUp(const ControlMessage&) {
  if (state_ == 1) Post(PDM_CONTROL_CLICKED, GetControlId());
}

void kQC_CheckFlag::OnSetFocus(const ControlMessage&) { ShowFocusMark(); }

void kQC_CheckFlag::OnKillFocus(const ControlMessage&) { HideFocusMark(); }

void kQC_CheckFlag::SetValue(ControlMessage& message, int redraw) {
  const uint16_t previous = state_;
  // The new state is read from lParam, where GetValue also writes it, so a message filled by
  // GetValue can be handed back here.
  state_ = static_cast<uint16_t>(message.lParam & 0xFFFF);
  if (redraw == 1 && state_ != previous) Repaint();
}

int32_t kQC_CheckFlag::GetValue(ControlMessage& message) {
  message.lParam = state_;
  return state_;
}
