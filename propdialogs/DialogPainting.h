// What every control of a property dialog paints with: the dialog colour, the
// dialog's GUI font and the painting helpers, written once on a device context.
//
// The helpers leave the context's selected objects as they found them. `client` is
// the client rectangle of the control's window; an absent area means the client
// rectangle. Grey is 0x808080; bitmaps are drawn with the key colour 0xC0C0C0
// transparent (platform::DrawTransparentBitmap).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/DeviceContext.h"
#include "propdialogs/propdialogs_api.h"

// The colour controls paint their background with: index 1 the palette's button
// colour, any other index white.
extern "C" PROPDIALOGS_API uint32_t GetDialogColor(int index);

namespace dialogpaint {

constexpr platform::Color kGrey = 0x808080;
constexpr platform::Color kWhite = 0xFFFFFF;
constexpr platform::Color kBlack = 0x000000;
constexpr platform::Color kKeyColor = 0xC0C0C0;

// Text placement flags of DrawTextInRect.
constexpr unsigned kCenterHorizontally = 1;
constexpr unsigned kCenterVertically = 8;

// Frame styles of DrawFrame.
enum FrameStyle : int { kFrameSunken = 1, kFrameCaptioned = 6, kFrameFace = 7 };

// The GUI font of the dialogs: DejaVu Sans at a fixed pixel size.
PROPDIALOGS_API const platform::Font& GuiFont();

PROPDIALOGS_API void FillDialogFace(platform::DeviceContext& dc, const platform::Rect& rect);
PROPDIALOGS_API void DrawLine(platform::DeviceContext& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                              const platform::Pen& pen);
// With the current pen: (left, top) -> (right-1, top) -> (right-1, bottom-1) -> (left, bottom-1) -> (left, top).
PROPDIALOGS_API void DrawRectOutline(platform::DeviceContext& dc, const platform::Rect& rect);
// Both edges inclusive.
PROPDIALOGS_API int PointInRect(const platform::Rect& rect, int32_t x, int32_t y);
// A dotted focus rectangle.
PROPDIALOGS_API void DrawFocusRect(platform::DeviceContext& dc, const platform::Rect& rect);
// The text at the area's top-left corner in black on the dialog colour, clipped to the
// area; kCenterVertically / kCenterHorizontally centre it by the area's size counted
// from the window's origin. `out` (optional) receives the rectangle the text covers.
PROPDIALOGS_API void DrawTextInRect(platform::DeviceContext& dc, const platform::Rect& client,
                                    const platform::Rect* area, const platform::Font& font, std::string_view text,
                                    unsigned flags, platform::Rect* out);
PROPDIALOGS_API void DrawButtonFace(platform::DeviceContext& dc, const platform::Rect& client, bool thick,
                                    const platform::Rect* area, bool pressed, const platform::Bitmap* bitmap,
                                    bool focus);
// Styles 1 (sunken edge), 6 (captioned frame) and 7 (face); others draw nothing.
PROPDIALOGS_API void DrawFrame(platform::DeviceContext& dc, const platform::Rect& client, int style,
                               const platform::Rect* area, std::string_view caption);

}  // namespace dialogpaint

namespace dialogpaint {

// The mark of a radio button or check box with its caption: the bitmap at x = 4,
// vertically centred (transparent, or copied as it is), the caption from
// x = 4 + bitmap width + 4 vertically centred with a focus rectangle round it when
// focused. Without a caption the bitmap is centred and a focus rectangle inset 3
// pixels marks the focus.
PROPDIALOGS_API void DrawMarkAndCaption(platform::DeviceContext& dc, const platform::Rect& client,
                                        const platform::Bitmap& mark, bool transparent, const platform::Font& font,
                                        std::string_view caption, bool focus);

}  // namespace dialogpaint
