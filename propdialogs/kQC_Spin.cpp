/*
 * Edits a fixed-point number as text. Typing changes the text through TypeCharacter and
 * RemoveLastCharacter; the arrows, the drag and the timer go through StepBy, which parses the
 * text, adds a step and formats the sum again. A press stores the zone that OnMouseMove and
 * OnTimer act on until the release clears it. The timer runs only between OnSetFocus and
 * OnKillFocus, so a press first makes sure of the focus.
 */
#include "propdialogs/kQC_Spin.h"

#include <QTimer>
#include <algorithm>

#include "platform/Format.h"
#include "propdialogs/BitmapCache.h"
#include "propdialogs/ControlWindow.h"
#include "propdialogs/DialogPainting.h"

namespace {

constexpr uint16_t kUpBitmap = 236;
constexpr uint16_t kDownBitmap = 237;
constexpr int32_t kArrowColumn = 16;
constexpr int32_t kSpinArrowHeight = 9;
constexpr uint8_t kFirstRepeatTick = 5;
constexpr uint8_t kFastTick = 12;
constexpr uint8_t kFastMultiplier = 10;

int64_t PowerOfTen(int exponent) {
  int64_t p = 1;
  for (int i = 0; i < exponent; ++i) p *= 10;
  return p;
}

// Stops at the first character that is not a digit, so an empty text gives 0. The mask keeps n
// within 32 bits, so long input wraps instead of overflowing.
int64_t DecimalValue(const std::string& digits) {
  int64_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    n = (n * 10 + (c - '0')) & 0xFFFFFFFF;
  }
  return n;
}

}  // namespace

// budget_ limits typed text only; SetNumber and StepBy do not check it. The two bitmap entries
// stay acquired until the destructor releases them.
kQC_Spin::kQC_Spin(int32_t step, uint8_t integerDigits, uint8_t decimals)
    : step_(step),
      decimals_(decimals),
      budget_(static_cast<uint8_t>(integerDigits + decimals)),
      upEntry_(AcquireBitmap(kUpBitmap)),
      downEntry_(AcquireBitmap(kDownBitmap)),
      timer_(std::make_unique<QTimer>()) {
  timer_->setInterval(kRepeatMilliseconds);
  // Capturing this works because the control owns timer_ and the connection ends with the timer.
  QObject::connect(timer_.get(), &QTimer::timeout, [this] {
    OnTimer(ControlMessage{GetWindow(), WM_TIMER, 1, 0, {}});
  });
  SetNumber(0);
}

kQC_Spin::~kQC_Spin() {
  ReleaseBitmap(upEntry_);
  ReleaseBitmap(downEntry_);
}

QWidget* kQC_Spin::CreateWindow(QWidget* parent) { return new ControlWindow(parent, true); }

bool kQC_Spin::IsTimerActive() const { return timer_->isActive(); }

std::string kQC_Spin::FormatNumber(int32_t number, int decimals) {
  if (number == 0) return "0";
  // Widened before negating, since the lowest int32_t has no positive counterpart. The sign is
  // written apart because -20 with 3 decimals splits into 0 and 20, which alone would lose it.
  const int64_t magnitude = number < 0 ? -static_cast<int64_t>(number) : number;
  const int64_t scale = PowerOfTen(decimals);
  std::string text = number < 0 ? "-" : "";
  text += platform::Format("%lld.%03lld", magnitude / scale, magnitude % scale);
  return text.size() > kTextSize - 1 ? "0" : text;
}

// With 3 decimals the fraction of "1.5" is padded from "5" to "500", giving 1 * 1000 + 500 = 1500.
// The sign is taken off first and applied last, so "-0.020" gives -20 although its integer part is
// 0.
int32_t kQC_Spin::ParseNumber(const std::string& text, int decimals) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string body = negative ? text.substr(1) : text;
  const std::size_t point = body.find('.');
  const std::string whole = body.substr(0, point);
  std::string fraction = point == std::string::npos ? "0" : body.substr(point + 1, static_cast<std::size_t>(decimals));
  fraction.resize(static_cast<std::size_t>(std::max(decimals, 0)), '0');
  const int64_t number = DecimalValue(whole) * PowerOfTen(decimals) + DecimalValue(fraction);
  const auto result = static_cast<int32_t>(static_cast<uint32_t>(number & 0xFFFFFFFF));
  return negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(result)) : result;
}

void kQC_Spin::SetNumber(int32_t number) {
  value_ = number;
  text_ = FormatNumber(number, decimals_);
}

// Starts from the text, so digits just typed count: "5.25" with 3 decimals and a step of 1 becomes
// "5.251". The unsigned sum wraps at the limits instead of overflowing.
void kQC_Spin::StepBy(int32_t delta) {
  SetNumber(static_cast<int32_t>(static_cast<uint32_t>(ParseNumber(text_, decimals_)) + static_cast<uint32_t>(delta)));
}

void kQC_Spin::OnPaint(platform::DeviceContext& dc) {
  const platform::Rect client = ClientRect();
  const int32_t w = client.Width();
  const int32_t h = client.Height();
  // In a client of 80 by 30 the arrow column starts at x 64, the up arrow ends at row 9 and the
  // down arrow starts at row 21.
  const int32_t c = std::max(w - kArrowColumn, 0);
  const platform::Rect field{0, 0, c, h};
  dialogpaint::DrawFrame(dc, client, dialogpaint::kFrameSunken, &field, {});
  const platform::Rect up{c, 0, w, kSpinArrowHeight};
  const platform::Rect middle{c, kSpinArrowHeight, w, h - kSpinArrowHeight};
  const platform::Rect down{c, h - kSpinArrowHeight, w, h};
  dialogpaint::DrawButtonFace(dc, client, false, &up, pressedZone_ == kZoneUp, &CachedBitmap(upEntry_), false);
  dialogpaint::DrawButtonFace(dc, client, false, &middle, false, nullptr, false);
  dialogpaint::DrawButtonFace(dc, client, false, &down, pressedZone_ == kZoneDown, &CachedBitmap(downEntry_), false);
  platform::ScopedFont font(dc, font_);
  dc.SetClipRect(client);
  const platform::Color background = dc.SetBackgroundColor(GetDialogColor(1));
  const platform::Color foreground = dc.SetTextColor(dialogpaint::kBlack);
  dialogpaint::FillDialogFace(dc, platform::Rect{2, 2, w - 18, h - 2});
  const platform::Size extent = dc.MeasureString(text_);
  const int32_t x = (w - kArrowColumn) / 2 - extent.cx / 2;
  const int32_t y = h / 2 - extent.cy / 2;
  dc.TextOut(platform::Point{x, y}, text_);
  if (hasFocus_) dialogpaint::DrawFocusRect(dc, platform::Rect{x - 2, y - 2, x + extent.cx + 2, y + extent.cy + 2});
  dc.SetTextColor(foreground);
  dc.SetBackgroundColor(background);
  dc.ClearClip();
}

void kQC_Spin::OnLButtonDown(const ControlMessage& message) {
  const platform::Rect client = ClientRect();
  lastY_ = message.Y();
  // Without the focus no timer runs, and a held arrow would step just once.
  if (!hasFocus_) OnSetFocus(message);
  if (message.X() >= client.Width() - kArrowColumn) {
    if (message.Y() >= client.Height() - kSpinArrowHeight)
      pressedZone_ = kZoneDown;
    else if (message.Y() <= kSpinArrowHeight)
      pressedZone_ = kZoneUp;
    else
      pressedZone_ = kZoneMiddle;
  }
  // The press itself makes the first step; OnTimer adds the repeats. Outside the arrows the text
  // stays as it is, and GetValue parses it anew.
  if (pressedZone_ == kZoneUp)
    StepBy(step_);
  else if (pressedZone_ == kZoneDown)
    StepBy(-step_);
  else
    value_ = 0;
  Repaint();
}

void kQC_Spin::OnMouseMove(const ControlMessage& message) {
  if (pressedZone_ != kZoneMiddle) return;
  // One step for each move event, whatever the distance. An unchanged y counts as upward, so a
  // sideways move adds a step.
  StepBy(message.Y() > lastY_ ? -step_ : step_);
  lastY_ = message.Y();
  Repaint();
}

void kQC_Spin::OnLButtonUp(const ControlMessage&) {
  pressedZone_ = kZoneNone;
  Repaint();
}

void kQC_Spin::OnLButtonDblClk(const ControlMessage&) {
  if (pressedZone_ == kZoneMiddle) Repaint();
}

void kQC_Spin::OnTimer(const ControlMessage&) {
  if (pressedZone_ == kZoneNone) {
    ticks_ = 0;
    return;
  }
  // The count stops at kFastTick, so a long hold cannot wrap the 8-bit counter back to the slow
  // ticks.
  if (ticks_ < kFastTick) ++ticks_;
  if (ticks_ < kFirstRepeatTick) return;
  multiplier_ = ticks_ >= kFastTick ? kFastMultiplier : 1;
  if (pressedZone_ == kZoneMiddle) return;
  StepBy((pressedZone_ == kZoneUp ? step_ : -step_) * multiplier_);
  Repaint();
}

void kQC_Spin::RemoveLastCharacter() {
  // The text is never left empty: removing its last character gives "0".
  if (text_.size() <= 1) {
    text_.assign(1, '0');
    return;
  }
  text_.pop_back();
}

void kQC_Spin::OnKeyDown(const ControlMessage& message) {
  if (PostNavigationKey(message, WindowParam())) return;
  // Characters are added and removed at the end only, so Delete acts like Backspace, which arrives
  // through OnChar.
  if (TranslateKey(static_cast<uint16_t>(message.wParam), static_cast<uint32_t>(message.lParam), kScanCodeMode,
                   message.keys) != kKeyDeleteScan) {
    return;
  }
  RemoveLastCharacter();
  Repaint();
}

bool kQC_Spin::TypeCharacter(char c) {
  // A lone "0" stands for an empty field: another digit or '-' replaces it, while '.' extends it
  // to "0.".
  if (text_ == "0") {
    if (c == '0') return false;
    if (c != '.') text_.clear();
  }
  const bool hasPoint = text_.find('.') != std::string::npos;
  if (c == '.' && hasPoint) return false;
  if (c == '-' && (text_.find('-') != std::string::npos || !text_.empty())) return false;
  // Without a point the text may reach budget_ characters, with one budget_ + 1. For a budget of
  // 5, "-1234" is full, but "-123." takes one more digit.
  const std::size_t limit = hasPoint ? budget_ : static_cast<std::size_t>(budget_ - 1);
  if (text_.size() <= limit) text_ += c;
  return true;
}

void kQC_Spin::OnChar(const ControlMessage& message) {
  const auto c = static_cast<char>(message.wParam);
  if (c == kVkBack) {
    RemoveLastCharacter();
    Repaint();
    return;
  }
  const bool accepted = (c >= '0' && c <= '9') || c == '.' || c == '-';
  if (accepted && TypeCharacter(c)) Repaint();
}

void kQC_Spin::OnSetFocus(const ControlMessage&) {
  timer_->start();
  ticks_ = 0;
  TakeWindowFocus();
  hasFocus_ = 1;
  Repaint();
}

void kQC_Spin::OnKillFocus(const ControlMessage&) {
  timer_->stop();
  hasFocus_ = 0;
  Repaint();
}

void kQC_Spin::SetValue(ControlMessage& message, int redraw) {
  // lParam is the number already scaled: 1500 shows as "1.500" with 3 decimals.
  SetNumber(message.lParam);
  if (redraw == 1) Repaint();
}

int32_t kQC_Spin::GetValue(ControlMessage& message) {
  value_ = ParseNumber(text_, decimals_);
  message.lParam = value_;
  return value_;
}
