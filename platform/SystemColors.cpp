/*
 * Answers system colour numbers from a fixed table, so controls can draw without a toolkit's
 * palette.
 */
#include "platform/SystemColors.h"

namespace platform {

// The signature matches SysColorSource, so this function can itself be given as a control's colour
// source.
Color DefaultSysColor(int index) {
  switch (index) {
    case kColorActiveCaption: return MakeColor(153, 180, 209);
    case kColorInactiveCaption: return MakeColor(191, 205, 219);
    case kColorCaptionText:
    case kColorInactiveCaptionText:
    case kColorButtonText: return MakeColor(0, 0, 0);
    case kColorGrayText: return MakeColor(109, 109, 109);
    case kColorWindow: return MakeColor(255, 255, 255);
    case kColorWindowText: return MakeColor(0, 0, 0);
    case kColorHighlight: return MakeColor(0, 120, 215);
    case kColorHighlightText: return MakeColor(255, 255, 255);
    case kColorButtonFace: return MakeColor(240, 240, 240);
    case kColorButtonShadow: return MakeColor(160, 160, 160);
    case kColorButtonHighlight: return MakeColor(255, 255, 255);
    case kColorDarkShadow: return MakeColor(105, 105, 105);
    case kColorLight: return MakeColor(227, 227, 227);
    // A number outside the enum, such as 4, ends here and gives 0; the call has no separate way to
    // signal an unknown index.
    default: return 0;
  }
}

}  // namespace platform
