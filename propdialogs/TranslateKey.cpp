#include "propdialogs/TranslateKey.h"

#include <QKeyEvent>
#include <array>

namespace {

uint16_t TranslateText(uint16_t key, KeyState state) {
  if (key == kVkEscape) return KEY_ESCAPE;
  if (key == kVkReturn) return KEY_ENTER;
  if (key == kVkTab && state.shift) return KEY_BACKTAB;
  return key;
}

bool IsFunctionKey(uint8_t scan) { return (scan >= 59 && scan <= 67) || scan == 87 || scan == 88; }
bool IsNavigationKey(uint8_t scan) {
  for (uint8_t s : {71, 73, 75, 77, 79, 81, 82, 83}) {
    if (scan == s) return true;
  }
  return false;
}
bool IsVerticalKey(uint8_t scan) { return scan == 72 || scan == 76 || scan == 80; }

uint16_t TranslateScan(uint16_t key, uint32_t keyData, KeyState state) {
  const uint8_t scan = static_cast<uint8_t>(keyData >> 16);
  const bool extended = (keyData & 0x01000000u) != 0;
  const uint16_t scanValue = static_cast<uint16_t>(scan << 8);
  if (scan == 14 || scan == 28 || IsFunctionKey(scan)) return scanValue;
  if (IsNavigationKey(scan)) return !extended && state.numLock ? key : scanValue;
  if (IsVerticalKey(scan)) return !extended && state.numLock ? key : 0;
  return 0;
}

// Qt key -> Windows key code, scan code, extended flag (the keypad form is told by
// Qt's keypad modifier) and the character typed.
struct KeyRow {
  int qtKey;
  uint16_t vk;
  uint8_t scan;
  bool extended;
  char character;
};

constexpr std::array<KeyRow, 22> kKeys{{
    {Qt::Key_Escape, kVkEscape, 1, false, 27},
    {Qt::Key_Tab, kVkTab, 15, false, 9},
    {Qt::Key_Backtab, kVkTab, 15, false, 9},
    {Qt::Key_Return, kVkReturn, 28, false, 13},
    {Qt::Key_Enter, kVkReturn, 28, true, 13},
    {Qt::Key_Backspace, kVkBack, 14, false, 8},
    {Qt::Key_Space, kVkSpace, 57, false, ' '},
    {Qt::Key_Insert, 45, 82, true, 0},
    {Qt::Key_Delete, 46, 83, true, 0},
    {Qt::Key_Home, 36, 71, true, 0},
    {Qt::Key_End, 35, 79, true, 0},
    {Qt::Key_PageUp, 33, 73, true, 0},
    {Qt::Key_PageDown, 34, 81, true, 0},
    {Qt::Key_Left, 37, 75, true, 0},
    {Qt::Key_Up, 38, 72, true, 0},
    {Qt::Key_Right, 39, 77, true, 0},
    {Qt::Key_Down, 40, 80, true, 0},
    {Qt::Key_Clear, 12, 76, false, 0},
    {Qt::Key_F10, 121, 68, false, 0},
    {Qt::Key_F11, 122, 87, false, 0},
    {Qt::Key_F12, 123, 88, false, 0},
    {Qt::Key_Period, 190, 52, false, '.'},
}};

// Keypad digits with Num Lock on: VK_NUMPAD0..9 and their scan codes.
constexpr std::array<uint8_t, 10> kKeypadDigitScan{82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
// Top-row digits 0..9.
constexpr std::array<uint8_t, 10> kDigitScan{11, 2, 3, 4, 5, 6, 7, 8, 9, 10};

KeyStroke Stroke(uint16_t vk, uint8_t scan, bool extended, char character, KeyState state) {
  return KeyStroke{vk, KeyData(scan, extended), state, character};
}

}  // namespace

uint16_t TranslateKey(uint16_t key, uint32_t keyData, int mode, KeyState state) {
  return mode == kScanCodeMode ? TranslateScan(key, keyData, state) : TranslateText(key, state);
}

KeyStroke KeyStrokeOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  const bool keypad = (mods & Qt::KeypadModifier) != 0;
  KeyState state{(mods & Qt::ShiftModifier) != 0 || event.key() == Qt::Key_Backtab, false};
  const int key = event.key();
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    const int digit = key - Qt::Key_0;
    const char c = static_cast<char>('0' + digit);
    state.numLock = keypad;
    if (keypad) return Stroke(static_cast<uint16_t>(96 + digit), kKeypadDigitScan[digit], false, c, state);
    return Stroke(static_cast<uint16_t>('0' + digit), kDigitScan[digit], false, c, state);
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F9) {
    return Stroke(static_cast<uint16_t>(112 + key - Qt::Key_F1), static_cast<uint8_t>(59 + key - Qt::Key_F1), false, 0,
                  state);
  }
  if (key == Qt::Key_Period && keypad) {  // the keypad's Delete key with Num Lock on
    state.numLock = true;
    return Stroke(110, 83, false, '.', state);
  }
  for (const KeyRow& row : kKeys) {
    if (row.qtKey != key) continue;
    return Stroke(row.vk, row.scan, row.extended && !keypad, row.character, state);
  }
  const QString text = event.text();
  const char c = text.size() == 1 && text.at(0).unicode() < 0x100 ? static_cast<char>(text.at(0).unicode()) : 0;
  // A letter's key code is its capital; other characters type on keys whose codes
  // depend on the keyboard and that no control reads (their characters would read as
  // the codes of other keys: '%' as Left, '(' as Down, '{' as F12).
  const uint16_t vk = key >= Qt::Key_A && key <= Qt::Key_Z ? static_cast<uint16_t>(key) : 0;
  return Stroke(vk, 0, false, c, state);
}
