// Where the board pin viewer puts things, without a window: the scroll ranges of a
// picture, the picture's origin in the window, each pin's marker, frames and label
// with the label's colours by function, and the centre marker.
#pragma once

#include <cstdint>

#include "platform/DeviceContext.h"
#include "platform/Geometry.h"

// One scroll bar's range for a picture side s: -(s / 2) .. s / 2 + page, the page
// 30 % of the side.
struct PictureScrollRange {
  int32_t minimum = 0;
  int32_t maximum = 0;
  int32_t page = 0;
};
PictureScrollRange PictureScrollRangeOf(int32_t side);

// The window point of the picture's top-left pixel: centred inside a 4-pixel border
// when both offsets are 0.
platform::Point PictureOrigin(platform::Size client, platform::Size picture, platform::Point offset);
// The offsets that put picture point `at` in the middle of the window: the point less
// half the picture, as the picture with offsets 0 is centred.
platform::Point CentredOffset(platform::Point at, platform::Size picture);

// A pin's marker image (its top-left 5 pixels up and left of the pin), and the frame
// of the selected or hovered pin (8 pixels round it).
platform::Point PinMarkerPlace(platform::Point origin, int32_t x, int32_t y);
platform::Rect PinFrame(platform::Point origin, int32_t x, int32_t y);
// The marker image of a pin function (and direction for I/O); -1 for none.
int PinMarkerImage(uint8_t kind, uint8_t direction);

// The label colours of a pin function (and direction for I/O); false when the table
// has none (the label keeps the colours it had).
struct PinLabelColours {
  platform::Color back = 0;
  platform::Color text = 0;
};
bool PinLabelColoursOf(uint8_t kind, uint8_t direction, PinLabelColours* colours);
// A pin's label anchor: side 'L' ends the text 10 pixels left of the pin (placement
// 6), 'R' begins it 10 pixels right (placement 4); false for any other side.
struct PinLabelAnchor {
  platform::Point anchor;
  uint8_t placement = 0;
};
bool PinLabelAnchorOf(uint8_t side, platform::Point origin, int32_t x, int32_t y, PinLabelAnchor* out);

// The top-left of the 11 x 11 centre marker in the middle of the client area.
platform::Point CentreMarkerPlace(const platform::Rect& client);
