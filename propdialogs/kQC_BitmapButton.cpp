/*
 * Runs a push button from two flags: tracking_ says a press is in progress, pressed_ says how the
 * face is drawn. Pressing sets both, dragging changes only pressed_, and releasing clears
 * tracking_. A click is reported only if the mouse is released inside while tracking_ is set, or a
 * key is released while pressed_ is set.
 */
#include "propdialogs/kQC_BitmapButton.h"

#include "propdialogs/BitmapCache.h"
#include "propdialogs/DialogMessages.h"
#include "propdialogs/DialogPainting.h"

kQC_BitmapButton::kQC_BitmapButton(uint16_t command) : kQC_Moveable(command), bitmapEntry_(AcquireBitmap(command)) {}

kQC_BitmapButton::~kQC_BitmapButton() { ReleaseBitmap(bitmapEntry_); }

void kQC_BitmapButton::OnPaint(platform::DeviceContext& dc) {
  dialogpaint::DrawButtonFace(dc, ClientRect(), true, nullptr, pressed_ != 0, &CachedBitmap(bitmapEntry_),
                              hasFocus_ != 0);
}

void kQC_BitmapButton::OnLButtonDown(const ControlMessage& message) {
  if (!hasFocus_) OnSetFocus(message);
  previousPressed_ = pressed_;
  pressed_ = 1;
  tracking_ = 1;
  Repaint();
}

void kQC_BitmapButton::OnMouseMove(const ControlMessage& message) {
  previousPressed_ = pressed_;
  const bool inside = dialogpaint::PointInRect(ClientRect(), message.X(), message.Y()) != 0;
  // Dragging out raises the button but keeps tracking_, so dragging back in presses it again;
  // without tracking_, merely hovering never presses it.
  if (inside && tracking_) pressed_ = 1;
  if (!inside) pressed_ = 0;
  if (pressed_ != previousPressed_) Repaint();
}

void kQC_BitmapButton::OnLButtonUp(const ControlMessage& message) {
  if (dialogpaint::PointInRect(ClientRect(), message.X(), message.Y()) && tracking_) {
    pressed_ = 0;
    Repaint();
    tracking_ = 0;
    // Both flags are cleared before the send, so the receiver already finds the button released.
    SendDialogMessage(GetNotifyWindow(), PDM_CONTROL_CLICKED, GetControlId());
    return;
  }
  // A release outside cancels the click and reports nothing.
  tracking_ = 0;
}

void kQC_BitmapButton::OnKeyDown(const ControlMessage& message) {
  if (PostNavigationKey(message, WindowParam(), false)) return;
  if (message.wParam != kVkSpace) return;
  pressed_ = 1;
  tracking_ = 1;
  Repaint();
}

void kQC_BitmapButton::OnKeyUp(const ControlMessage&) {
  // Ignores releases whose press did not happen here, such as a Tab that brought the focus.
  if (!pressed_) return;
  pressed_ = 0;
  tracking_ = 0;
  Post(PDM_CONTROL_CLICKED, GetControlId());
  Repaint();
}

void kQC_BitmapButton::OnSetFocus(const ControlMessage&) {
  TakeWindowFocus();
  hasFocus_ = 1;
  Repaint();
}

void kQC_BitmapButton::OnKillFocus(const ControlMessage&) {
  hasFocus_ = 0;
  Repaint();
}
