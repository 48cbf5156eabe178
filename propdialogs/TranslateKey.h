// Key translation of the self-drawn controls.
//
// A key is described as the system's keyboard messages give it: the Windows virtual
// key code, the key data (scan code in bits 16-23, extended-key flag in bit 24) and
// the state of Shift and Num Lock. TranslateKey is pure over these; KeyStrokeOf maps
// a Qt key event to them through one table.
#pragma once

#include <cstdint>

#include "propdialogs/propdialogs_api.h"

class QKeyEvent;

// Results of text mode.
constexpr uint16_t KEY_ESCAPE = 1;
constexpr uint16_t KEY_BACKTAB = 224;
constexpr uint16_t KEY_ENTER = 225;
// The scan-code value of the Delete key.
constexpr uint16_t kKeyDeleteScan = 0x5300;

// Windows virtual key codes the controls compare against.
enum VirtualKey : uint16_t {
  kVkBack = 8,
  kVkTab = 9,
  kVkReturn = 13,
  kVkEscape = 27,
  kVkSpace = 32,
};

enum TranslateMode : int { kTextMode = 0, kScanCodeMode = 1 };

// Modifier states TranslateKey reads.
struct KeyState {
  bool shift = false;
  bool numLock = false;
};

PROPDIALOGS_API uint16_t TranslateKey(uint16_t key, uint32_t keyData, int mode, KeyState state = {});

// One key as the keyboard messages carry it, plus the character it types (0: none).
struct KeyStroke {
  uint16_t key = 0;
  uint32_t keyData = 0;
  KeyState state;
  char character = 0;
};

// The key data of a scan code and extended flag.
constexpr uint32_t KeyData(uint8_t scan, bool extended) {
  return (static_cast<uint32_t>(scan) << 16) | (extended ? 0x01000000u : 0u);
}

PROPDIALOGS_API KeyStroke KeyStrokeOf(const QKeyEvent& event);
