// Text drawn by the format words the system keeps with its texts: the flags of the
// Windows text-drawing call (DT_*). The numbers stay as stored; they choose the
// alignment, the line handling and the clipping when a text is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/DeviceContext.h"

namespace platform {

inline constexpr uint32_t DT_TOP = 0x0000;
inline constexpr uint32_t DT_LEFT = 0x0000;
inline constexpr uint32_t DT_CENTER = 0x0001;
inline constexpr uint32_t DT_RIGHT = 0x0002;
inline constexpr uint32_t DT_VCENTER = 0x0004;
inline constexpr uint32_t DT_BOTTOM = 0x0008;
inline constexpr uint32_t DT_WORDBREAK = 0x0010;
inline constexpr uint32_t DT_SINGLELINE = 0x0020;
inline constexpr uint32_t DT_NOCLIP = 0x0100;
inline constexpr uint32_t DT_NOPREFIX = 0x0800;

// The text as it is shown: without DT_NOPREFIX a single '&' is dropped (it marks the
// next character) and "&&" shows one '&'.
std::string DisplayedText(std::string_view text, uint32_t format);

// Draws `text` in the rectangle with the context's font, text colour and background
// mode. Horizontal: DT_RIGHT, else DT_CENTER, else left. With DT_SINGLELINE the text
// is one line (line breaks do not break it) placed by DT_VCENTER or DT_BOTTOM, else
// at the top; otherwise it breaks at its line breaks and, with DT_WORDBREAK, between
// words where a line would pass the rectangle's right edge, and the lines run down
// from the top. Unless DT_NOCLIP is given the drawing is clipped to the rectangle (the
// context's clip rectangle is set and cleared afterwards).
void DrawFormattedText(DeviceContext& dc, std::string_view text, const Rect& rect, uint32_t format);

}  // namespace platform
