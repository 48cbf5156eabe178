// Codes the sheet editor defines and the sheet model stores and compares: the
// editing modes and the clipboard object type of sheet objects.
#pragma once

#include <cstdint>

#include "commons/streams/clipboard.h"

enum EditModeCode : uint8_t {
  kEditModeZoom = 0,
  kEditModePointer = 1,
  kEditModeSelectArea = 10,
  kEditModePlace = 11,
  kEditModeWire = 12,
  kEditModeText = 13,
  kEditModeBitmap = 14,
  kEditModePaste = 16,
};

// The object type under which sheet objects travel through the system clipboard.
inline constexpr ClipboardObjectType kSheetClipboardObjectType{768, 100};
