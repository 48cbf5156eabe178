// The system colours the controls draw with, by the system's colour numbers. The
// Qt side answers them from the application palette (platform/qt/QtSystemColors.h);
// without a toolkit the classic desktop values stand in.
#pragma once

#include "platform/DeviceContext.h"

namespace platform {

enum SysColorIndex : int {
  kColorActiveCaption = 2,
  kColorInactiveCaption = 3,
  kColorWindow = 5,
  kColorWindowText = 8,
  kColorCaptionText = 9,
  kColorHighlight = 13,
  kColorHighlightText = 14,
  kColorButtonFace = 15,
  kColorButtonShadow = 16,
  kColorGrayText = 17,
  kColorButtonText = 18,
  kColorInactiveCaptionText = 19,
  kColorButtonHighlight = 20,
  kColorDarkShadow = 21,
  kColorLight = 22,
};

// Where a control takes its system colours from.
using SysColorSource = Color (*)(int index);

// The classic values: active caption RGB(153,180,209), inactive caption
// RGB(191,205,219), caption texts black, grey text RGB(109,109,109), button text
// black, window white, texts black, highlight RGB(0,120,215) with white
// text, button face RGB(240,240,240), shadow RGB(160,160,160), button highlight white,
// dark shadow RGB(105,105,105), light RGB(227,227,227); 0 for another number.
Color DefaultSysColor(int index);

}  // namespace platform
