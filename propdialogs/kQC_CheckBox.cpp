/*
 * Keeps a selection state that user input can only set to 1; SetValue alone can clear it. Mouse
 * and Space both end in Select, which repaints only on a change. The mouse reports on release,
 * while Space selects on press and reports when the key comes up. The cached bitmaps are acquired
 * in the constructor and released in the destructor.
 */
#include "propdialogs/kQC_CheckBox.h"

#include "propdialogs/BitmapCache.h"
#include "propdialogs/DialogMessages.h"
#include "propdialogs/DialogPainting.h"

namespace {
constexpr uint16_t kSelectedBitmap = 234;
constexpr uint16_t kUnselectedBitmap = 233;
}  // namespace

kQC_CheckBox::kQC_CheckBox(uint16_t controlId, const char* caption)
    : kQC_UseFont(controlId),
      selectedEntry_(AcquireBitmap(kSelectedBitmap)),
      unselectedEntry_(AcquireBitmap(kUnselectedBitmap)),
      caption_(caption) {}

kQC_CheckBox::~kQC_CheckBox() {
  ReleaseBitmap(selectedEntry_);
  ReleaseBitmap(unselectedEntry_);
}

void kQC_CheckBox::OnPaint(platform::DeviceContext& dc) {
  const platform::Bitmap& mark = CachedBitmap(state_ ? selectedEntry_ : unselectedEntry_);
  dialogpaint::DrawMarkAndCaption(dc, ClientRect(), mark, true, font_, caption_.GetSafeString(), hasFocus_ != 0);
}

void kQC_CheckBox::OnLButtonDown(const ControlMessage& message) {
  if (!hasFocus_) OnSetFocus(message);
}

void kQC_CheckBox::OnLButtonUp(const ControlMessage&) {
  // A press takes the focus first, so a release without focus does not belong to a click on this
  // button.
  if (!hasFocus_) return;
  Post(PDM_CONTROL_CLICKED, GetControlId());
  Select();
}

void kQC_CheckBox::OnKeyDown(const ControlMessage& message) {
  if (PostNavigationKey(message, WindowParam())) return;
  if (message.wParam == kVkSpace) Select();
}

void kQC_CheckBox::OnKeyUp(const ControlMessage&) {
  // Any key release reports while the button is selected, even if it was selected before that key
  // went down.
  if (state_ == 1) Post(PDM_CONTROL_CLICKED, GetControlId());
}

void kQC_CheckBox::OnSetFocus(const ControlMessage&) { ShowFocusMark(); }

void kQC_CheckBox::OnKillFocus(const ControlMessage&) { HideFocusMark(); }

void kQC_CheckBox::SetValue(ControlMessage& message, int redraw) {
  // Only the low 16 bits count: 0x10001 gives 1.
  const auto state = static_cast<uint16_t>(message.wParam & 0xFFFF);
  // The comparison has to come before state_ is overwritten below.
  if (redraw == 1 && state != state_) Repaint();
  previousState_ = state_;
  state_ = state;
}

void kQC_CheckBox::Select() {
  previousState_ = state_;
  state_ = 1;
  if (state_ != previousState_) Repaint();
}
