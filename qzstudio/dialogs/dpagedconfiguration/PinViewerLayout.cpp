/*
 * Computes window positions from the client size, the picture size and the scroll offsets, and
 * looks up marker images and label colours by pin function. PictureOrigin comes first: its result
 * is the base to which markers, frames and labels add the pin's picture coordinates. The functions
 * keep no state, so positions must be computed again after scrolling or resizing.
 */
#include "qzstudio/dialogs/dpagedconfiguration/PinViewerLayout.h"

#include "commons/xml/pinproperties.h"

namespace {

constexpr int32_t kBorder = 4;

struct LabelColourRow {
  uint8_t kind;
  uint8_t direction;  // compared for I/O pins only
  platform::Color back;
  platform::Color text;
};

constexpr LabelColourRow kLabelColours[] = {
    {PINKIND_RESERVED, 0, 0x404040, 0x000000},
    {PINKIND_VCC, 0, 0x0000FF, 0x000000},
    {PINKIND_GND, 0, 0x000000, 0xFFFFFF},
    {PINKIND_IO, PINDIR_INPUT, 0x808000, 0x000000},
    {PINKIND_IO, PINDIR_OUTPUT, 0xFFFF00, 0x000000},
    {PINKIND_AD, 0, 0x008080, 0x000000},
};

}  // namespace

PictureScrollRange PictureScrollRangeOf(int32_t side) {
  PictureScrollRange range;
  range.minimum = -(side / 2);
  // A side of 400 gives a minimum of -200, a page of 400 * 30 / 100 = 120 and a maximum of 320.
  range.page = (side / 2 - range.minimum) * 30 / 100;
  range.maximum = side / 2 + range.page;
  return range;
}

platform::Point PictureOrigin(platform::Size client, platform::Size picture, platform::Point offset) {
  // Offsets are subtracted, so a larger one moves the picture left or up. A client width of 808
  // and a picture width of 400 give 400 - 200 + 4 = 204 at offset 0.
  return {(client.cx - 2 * kBorder) / 2 - picture.cx / 2 - offset.x + kBorder,
          (client.cy - 2 * kBorder) / 2 - picture.cy / 2 - offset.y + kBorder};
}

platform::Point CentredOffset(platform::Point at, platform::Size picture) {
  // For a picture 400 wide, point 300 gives offset 100; in a client 808 wide the origin is then
  // 104, and 104 + 300 = 404 is the middle.
  return {at.x - picture.cx / 2, at.y - picture.cy / 2};
}

platform::Point PinMarkerPlace(platform::Point origin, int32_t x, int32_t y) {
  return {origin.x + x - 5, origin.y + y - 5};
}

platform::Rect PinFrame(platform::Point origin, int32_t x, int32_t y) {
  return {origin.x + x - 8, origin.y + y - 8, origin.x + x + 8, origin.y + y + 8};
}

int PinMarkerImage(uint8_t kind, uint8_t direction) {
  switch (kind) {
    case PINKIND_RESERVED:
    case PINKIND_NOTUSED:
    case PINKIND_VCC:
    case PINKIND_GND:
    case PINKIND_PROG:
    case PINKIND_RESET:
    case PINKIND_ICOUNTER:
    case PINKIND_JTAG: return 4;
    // Any direction other than output gets the input image.
    case PINKIND_IO: return direction == PINDIR_OUTPUT ? 1 : 0;
    case PINKIND_AD: return 2;
    case PINKIND_DA: return 6;
    case PINKIND_PWM: return 5;
    case PINKIND_ETHERNETMAC: return 9;
    default: return -1;
  }
}

bool PinLabelColoursOf(uint8_t kind, uint8_t direction, PinLabelColours* colours) {
  for (const LabelColourRow& row : kLabelColours) {
    // An I/O pin whose direction is neither input nor output matches no row, so colours is left
    // untouched.
    if (row.kind != kind || (kind == PINKIND_IO && row.direction != direction)) continue;
    *colours = {row.back, row.text};
    return true;
  }
  return false;
}

bool PinLabelAnchorOf(uint8_t side, platform::Point origin, int32_t x, int32_t y, PinLabelAnchor* out) {
  // Only the capital letters match; for any other side out is not written.
  if (side == 'L') *out = {{origin.x + x - 10, origin.y + y}, 6};
  if (side == 'R') *out = {{origin.x + x + 10, origin.y + y}, 4};
  return side == 'L' || side == 'R';
}

platform::Point CentreMarkerPlace(const platform::Rect& client) {
  return {client.left + (client.right - client.left) / 2 - 5, client.top + (client.bottom - client.top) / 2 - 5};
}
