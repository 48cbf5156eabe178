/*
 * Draws a number as a centred row of digit columns and edits it by mouse and keyboard. A press
 * records the zone, column and rectangle it hit; a release inside that rectangle steps the digit,
 * and moving out of it cancels the press. Painting reads the same press state to show an arrow
 * held down. Typing, erasing and stepping all change value_ directly and then schedule a repaint.
 */
#include "propdialogs/kQC_Digit.h"

#include <QCursor>
#include <QPixmap>
#include <string>

#include "platform/Format.h"
#include "propdialogs/BitmapCache.h"
#include "propdialogs/ControlWindow.h"
#include "propdialogs/DialogPainting.h"

namespace {

constexpr uint16_t kFocusedGlyphBase = 5990;
constexpr uint16_t kPlainGlyphBase = 6990;
// OnPaint depends on this order: entries 0 and 1 are the up arrow at rest and held, 2 and 3 the
// down arrow.
constexpr std::array<uint16_t, 4> kArrowIds{7001, 8001, 7002, 8002};
constexpr int32_t kDigitRowTop = 8;
constexpr int32_t kDownRowTop = 24;
constexpr int32_t kArrowHeight = 8;
constexpr int kTwelve = 12;
constexpr int kLastSteppedDigit = 7;
// Row tops of the zones 1, 2 and 3, and the block's bottom.
constexpr std::array<int32_t, 4> kRowTops{0, kDigitRowTop, kDownRowTop, kQC_Digit::kBlockHeight};

QCursor ResourceCursor(const char* name, int hotX, int hotY) {
  return QCursor(QPixmap(QStringLiteral(":/propdialogs/%1.xpm").arg(QString::fromLatin1(name))), hotX, hotY);
}

// Cursor 232 points down (over an up arrow), 231 points up (over a down arrow).
QCursor UpArrowCursor() { return ResourceCursor("cur232", 7, 15); }
QCursor DownArrowCursor() { return ResourceCursor("cur231", 7, 0); }

}  // namespace

// Glyph ids follow the digit, so a focused 3 is bitmap 5990 + 3 = 5993. Each bitmap acquired here
// is released once in the destructor. The maximum of 999999 holds until SetRange replaces it.
kQC_Digit::kQC_Digit(uint16_t digitCount) : digitCount_(digitCount) {
  minimum_ = 0;
  maximum_ = 999999;
  value_ = 0;
  for (uint16_t d = 0; d < 10; ++d) {
    focusedGlyphs_[d] = AcquireBitmap(static_cast<uint16_t>(kFocusedGlyphBase + d));
    plainGlyphs_[d] = AcquireBitmap(static_cast<uint16_t>(kPlainGlyphBase + d));
  }
  for (std::size_t i = 0; i < kArrowIds.size(); ++i) arrows_[i] = AcquireBitmap(kArrowIds[i]);
}

kQC_Digit::~kQC_Digit() {
  for (uint16_t entry : focusedGlyphs_) ReleaseBitmap(entry);
  for (uint16_t entry : plainGlyphs_) ReleaseBitmap(entry);
  for (uint16_t entry : arrows_) ReleaseBitmap(entry);
}

QWidget* kQC_Digit::CreateWindow(QWidget* parent) { return new ControlWindow(parent, true); }

// Six digits are 54 pixels wide, so in a client area of 100 by 40 the block starts at 50 - 27 = 23
// and 20 - 16 = 4. Painting and hit testing both start from this point and so stay aligned.
platform::Point kQC_Digit::BlockOrigin() const {
  const platform::Rect client = ClientRect();
  return platform::Point{client.Width() / 2 - digitCount_ * kGlyphWidth / 2, client.Height() / 2 - kBlockHeight / 2};
}

std::string kQC_Digit::TwelveDigits() const { return platform::Format("%012ld", value_); }

// The shown digits are the last digitCount_ of the twelve. For 1234 in a six-digit field, position
// 2 reads index 2 + 12 - 6 = 8, the 1. An index outside the text, or a character that is no digit,
// shows as 0.
int kQC_Digit::ShownDigit(int i) const {
  const std::string digits = TwelveDigits();
  const int position = i + static_cast<int>(digits.size()) - digitCount_;
  if (position < 0 || position >= static_cast<int>(digits.size())) return 0;
  const char c = digits[static_cast<std::size_t>(position)];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

// With the block at 23, 4 a click at 45, 30 gives column 22 / 9 = 2 and a dy of 26, the down zone,
// with the rectangle 41, 28, 50, 36. When the answer is kZoneNone the old rectangle stays in
// place, so callers must look at the zone first.
uint16_t kQC_Digit::HitTest(int32_t x, int32_t y) {
  const platform::Point origin = BlockOrigin();
  hitZone_ = kZoneNone;
  if (x < origin.x || x >= origin.x + digitCount_ * kGlyphWidth) return hitZone_;
  hitIndex_ = static_cast<uint16_t>((x - origin.x) / kGlyphWidth);
  const int32_t dy = y - origin.y;
  if (dy < kDigitRowTop)
    hitZone_ = kZoneUp;
  else if (dy <= kDownRowTop)
    hitZone_ = kZoneDigit;
  else if (dy <= kBlockHeight)
    hitZone_ = kZoneDown;
  if (hitZone_ == kZoneNone) return hitZone_;
  const int32_t left = origin.x + hitIndex_ * kGlyphWidth;
  hitRect_ = platform::Rect{left, origin.y + kRowTops[hitZone_ - 1], left + kGlyphWidth, origin.y + kRowTops[hitZone_]};
  return hitZone_;
}

void kQC_Digit::OnPaint(platform::DeviceContext& dc) {
  const platform::Rect client = ClientRect();
  dialogpaint::DrawFrame(dc, client, dialogpaint::kFrameSunken, nullptr, {});
  const platform::Point origin = BlockOrigin();
  const auto& glyphs = hasFocus_ ? focusedGlyphs_ : plainGlyphs_;
  for (int i = 0; i < digitCount_; ++i) {
    const int32_t x = origin.x + i * kGlyphWidth;
    // The column outlives the press, because only the zone is reset; an arrow is drawn held only
    // when both match.
    const bool held = hitIndex_ == i;
    // Pixels in the key colour are not drawn, so the cell first gets the dialog face that shows
    // through there.
    dialogpaint::FillDialogFace(dc, platform::Rect{x, origin.y, x + kGlyphWidth, origin.y + kArrowHeight});
    platform::DrawTransparentBitmap(dc, CachedBitmap(arrows_[held && hitZone_ == kZoneUp ? 1 : 0]), x, origin.y,
                                    dialogpaint::kKeyColor);
    platform::DrawTransparentBitmap(dc, CachedBitmap(glyphs[static_cast<std::size_t>(ShownDigit(i))]), x,
                                    origin.y + kDigitRowTop, dialogpaint::kKeyColor);
    const int32_t down = origin.y + kDownRowTop;
    dialogpaint::FillDialogFace(dc, platform::Rect{x, down, x + kGlyphWidth, down + kArrowHeight});
    platform::DrawTransparentBitmap(dc, CachedBitmap(arrows_[held && hitZone_ == kZoneDown ? 3 : 2]), x, down,
                                    dialogpaint::kKeyColor);
  }
}

// The press only marks the zone; the value changes on release.
void kQC_Digit::OnLButtonDown(const ControlMessage& message) {
  if (!hasFocus_) OnSetFocus(message);
  HitTest(message.X(), message.Y());
  Repaint();
}

// `position` counts in the twelve-digit text, not in the shown digits. Adding 10 keeps the
// remainder from going negative: 0 stepped down gives 9 and 9 stepped up gives 0, with the
// neighbours unchanged, so 199 becomes 190.
void kQC_Digit::ChangeDigit(int position, int delta) {
  std::string digits = TwelveDigits();
  if (position < 0 || position >= static_cast<int>(digits.size())) return;
  char& c = digits[static_cast<std::size_t>(position)];
  const int digit = c >= '0' && c <= '9' ? c - '0' : 0;
  c = static_cast<char>('0' + (digit + delta + 10) % 10);
  int64_t number = 0;
  for (char d : digits) number = number * 10 + (d >= '0' && d <= '9' ? d - '0' : 0);
  value_ = static_cast<int32_t>(number);
}

void kQC_Digit::OnLButtonUp(const ControlMessage& message) {
  const bool inside = dialogpaint::PointInRect(hitRect_, message.X(), message.Y()) != 0;
  if (inside && hitZone_ != kZoneNone && hitIndex_ <= kLastSteppedDigit) {
    // Column 4 of six is index 4 + 12 - 6 = 10, the tens digit, so the up arrow turns 1234 into
    // 1244.
    const int position = hitIndex_ + kTwelve - digitCount_;
    if (hitZone_ == kZoneUp) ChangeDigit(position, 1);
    if (hitZone_ == kZoneDown) ChangeDigit(position, -1);
  }
  hitZone_ = kZoneNone;
  Repaint();
}

// On an arrow the value is left alone here, but HitTest has recorded the zone, so the release that
// follows can step the digit and quick clicks keep counting.
void kQC_Digit::OnLButtonDblClk(const ControlMessage& message) {
  if (HitTest(message.X(), message.Y()) != kZoneDigit) return;
  value_ = 0;
  Repaint();
}

void kQC_Digit::OnMouseMove(const ControlMessage& message) {
  const int32_t x = message.X();
  const int32_t y = message.Y();
  // Leaving the pressed rectangle drops the press for good; coming back with the button still down
  // does not restore it.
  if (hitZone_ != kZoneNone && !dialogpaint::PointInRect(hitRect_, x, y)) {
    hitZone_ = kZoneNone;
    Repaint();
  }
  const platform::Rect client = ClientRect();
  if (!dialogpaint::PointInRect(platform::Rect{client.left, client.top, client.right - 1, client.bottom - 1}, x, y)) {
    RestoreCursor();
    return;
  }
  // HitTest overwrites the press state, but here it only serves to choose a cursor. Without the
  // saved copy, hovering over an arrow would draw it as held.
  const uint16_t zone = hitZone_;
  const uint16_t index = hitIndex_;
  const platform::Rect rect = hitRect_;
  SetCursorShape(HitTest(x, y));
  hitZone_ = zone;
  hitIndex_ = index;
  hitRect_ = rect;
}

void kQC_Digit::SetCursorShape(uint16_t zone) {
  QWidget* window = GetWindow();
  if (!window) return;
  cursorSaved_ = true;
  if (zone == kZoneDown)
    window->setCursor(DownArrowCursor());
  else if (zone == kZoneUp)
    window->setCursor(UpArrowCursor());
  else
    window->setCursor(Qt::ArrowCursor);
}

// The flag limits this to a cursor set by SetCursorShape; after unsetCursor the widget shows its
// parent's cursor again.
void kQC_Digit::RestoreCursor() {
  if (!cursorSaved_) return;
  cursorSaved_ = false;
  if (QWidget* window = GetWindow()) window->unsetCursor();
}

// Navigation keys go to the dialog first. Backspace is known by its key code and Delete by its
// translated scan code; both drop the last digit, so 1234 becomes 123. Digits arrive through
// OnChar.
void kQC_Digit::OnKeyDown(const ControlMessage& message) {
  if (PostNavigationKey(message, WindowParam())) return;
  const bool erase = message.wParam == kVkBack ||
                     TranslateKey(static_cast<uint16_t>(message.wParam), static_cast<uint32_t>(message.lParam),
                                  kScanCodeMode, message.keys) == kKeyDeleteScan;
  if (!erase) return;
  value_ /= 10;
  Repaint();
}

void kQC_Digit::OnChar(const ControlMessage& message) {
  const auto c = static_cast<char>(message.wParam);
  if (c < '0' || c > '9') return;
  // The sum is 64-bit because ten times the value may not fit in 32 bits. A number above the
  // maximum starts afresh with the typed digit: 123456 followed by 7 becomes 7 when the maximum is
  // 999999.
  const int64_t typed = static_cast<int64_t>(value_) * 10 + (c - '0');
  value_ = typed > maximum_ ? c - '0' : static_cast<int32_t>(typed);
  Repaint();
}

void kQC_Digit::OnSetFocus(const ControlMessage&) {
  SetCursorShape(kZoneDigit);
  TakeWindowFocus();
  hasFocus_ = 1;
  Repaint();
}

void kQC_Digit::OnKillFocus(const ControlMessage&) {
  RestoreCursor();
  hasFocus_ = 0;
  Repaint();
}

// The value is stored as given, without a check against the range, and only a `redraw` of exactly
// 1 repaints.
void kQC_Digit::SetValue(ControlMessage& message, int redraw) {
  value_ = message.lParam;
  if (redraw == 1) Repaint();
}

int32_t kQC_Digit::GetValue(ControlMessage& message) {
  message.lParam = value_;
  return value_;
}
