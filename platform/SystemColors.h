// The system colours the controls draw with, by the system's colour numbers. The
// Qt side answers them from the application palette (platform/qt/QtSystemColors.h);
// without a toolkit the classic desktop values stand in.
#pragma once

#include "platform/DeviceContext.h"

namespace platform {

enum SysColorIndex : int {
  kColorWindow = 5,
  kColorWindowText = 8,
  kColorHighlight = 13,
  kColorHighlightText = 14,
  kColorButtonFace = 15,
  kColorButtonShadow = 16,
  kColorButtonHighlight = 20,
  kColorDarkShadow = 21,
  kColorLight = 22,
};

// Where a control takes its system colours from.
using SysColorSource = Color (*)(int index);

// The classic values: window white, texts black, highlight RGB(0,120,215) with white
// text, button face RGB(240,240,240), shadow RGB(160,160,160), button highlight white,
// dark shadow RGB(105,105,105), light RGB(227,227,227); 0 for another number.
Color DefaultSysColor(int index);

}  // namespace platform
