// How a static control draws its own text, from its style bits: the alignment
// (SS_CENTER, SS_RIGHT, else left), '&' prefixes unless SS_NOPREFIX, one line
// centred vertically, and whether an over-long text ends in an ellipsis
// (SS_ENDELLIPSIS).
#pragma once

#include <cstdint>

#include "platform/DrawTextFormat.h"

inline constexpr uint32_t SS_LEFT = 0x0000;
inline constexpr uint32_t SS_CENTER = 0x0001;
inline constexpr uint32_t SS_RIGHT = 0x0002;
inline constexpr uint32_t SS_NOPREFIX = 0x0080;
inline constexpr uint32_t SS_ENDELLIPSIS = 0x4000;

struct StaticTextStyle {
  // The text-drawing format of a style.
  static uint32_t Format(uint32_t style) {
    const uint32_t align = style & 0x3;
    uint32_t format = platform::DT_VCENTER | platform::DT_SINGLELINE;
    if (align == SS_CENTER) format |= platform::DT_CENTER;
    if (align == SS_RIGHT) format |= platform::DT_RIGHT;
    if ((style & SS_NOPREFIX) != 0) format |= platform::DT_NOPREFIX;
    return format;
  }
  static bool EndsInEllipsis(uint32_t style) { return (style & SS_ENDELLIPSIS) != 0; }
};
