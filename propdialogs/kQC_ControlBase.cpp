/*
 * Supplies what a control does until a derived class overrides it: message handlers that do
 * nothing, and shared helpers for repainting, keyboard focus and posting to the dialog. The window
 * is held in a QPointer, which Qt clears when the widget is destroyed, so the helpers test it
 * before use. A key handler can pass its message to PostNavigationKey first and go on only when
 * that answers false, as kQC_Digit does.
 */
#include "propdialogs/kQC_ControlBase.h"

#include "propdialogs/ControlWindow.h"
#include "propdialogs/DialogMessages.h"

kQC_ControlBase::~kQC_ControlBase() = default;

QWidget* kQC_ControlBase::CreateWindow(QWidget* parent) { return new ControlWindow(parent); }

QRect kQC_ControlBase::FitWindow(const QWidget&, const QRect& described) const { return described; }

int kQC_ControlBase::Attach(QWidget*) { return 0; }
void kQC_ControlBase::OnPaint(platform::DeviceContext&) {}
void kQC_ControlBase::OnKeyDown(const ControlMessage&) {}
void kQC_ControlBase::OnKeyUp(const ControlMessage&) {}
void kQC_ControlBase::OnChar(const ControlMessage&) {}
void kQC_ControlBase::OnLButtonDown(const ControlMessage&) {}
void kQC_ControlBase::OnLButtonUp(const ControlMessage&) {}
void kQC_ControlBase::OnMouseMove(const ControlMessage&) {}
void kQC_ControlBase::OnLButtonDblClk(const ControlMessage&) {}
void kQC_ControlBase::OnSetFocus(const ControlMessage&) {}
void kQC_ControlBase::OnKillFocus(const ControlMessage&) {}
void kQC_ControlBase::OnTimer(const ControlMessage&) {}
void kQC_ControlBase::SetValue(ControlMessage&, int) {}
int32_t kQC_ControlBase::GetValue(ControlMessage&) { return 0; }
// The engine's FocusStep accepts a custom control only on 1, so a control that must stay out of
// the Tab order overrides this.
int kQC_ControlBase::CanTakeFocus() { return 1; }
void kQC_ControlBase::SetText(const char*) {}
void kQC_ControlBase::GetText(char*, uint16_t) {}
void kQC_ControlBase::SetFont(const platform::Font&) {}

// Right and bottom lie one past the last pixel: a 90 by 40 window gives 0, 0, 90, 40.
platform::Rect kQC_ControlBase::ClientRect() const {
  if (!window_) return platform::Rect{};
  return platform::Rect{0, 0, window_->width(), window_->height()};
}

void kQC_ControlBase::Repaint() {
  if (window_) window_->update();
}

void kQC_ControlBase::TakeWindowFocus() {
  if (window_) window_->setFocus(Qt::OtherFocusReason);
}

// The window focus is requested on each call, but a repaint is scheduled only when the mark
// changes.
void kQC_ControlBase::ShowFocusMark() {
  TakeWindowFocus();
  if (hasFocus_) return;
  hasFocus_ = 1;
  Repaint();
}

void kQC_ControlBase::HideFocusMark() {
  if (!hasFocus_) return;
  hasFocus_ = 0;
  Repaint();
}

void kQC_ControlBase::Post(uint16_t message, uintptr_t wParam) const {
  PostDialogMessage(notifyWindow_, message, wParam);
}

bool kQC_ControlBase::PostNavigationKey(const ControlMessage& message, uintptr_t tabParam, bool escape) const {
  const uint16_t key = TranslateKey(static_cast<uint16_t>(message.wParam), static_cast<uint32_t>(message.lParam),
                                    kTextMode, message.keys);
  switch (key) {
    case KEY_ESCAPE:
      // With `escape` false nothing is posted and the answer is false, so the caller can still
      // handle the key.
      if (escape) Post(PDM_ESCAPE);
      return escape;
    case kVkTab: Post(PDM_NEXT_CONTROL, tabParam); return true;
    case KEY_BACKTAB: Post(PDM_PREVIOUS_CONTROL, tabParam); return true;
    case KEY_ENTER: Post(PDM_ENTER); return true;
    default: return false;
  }
}
