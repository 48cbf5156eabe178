// The IDE's animations by id, drawn in code and stored as GIF files: the print
// progress dialog's 46 (32 x 32, eight frames a tenth of a second apart, looping: a
// printer in dark blue on the 3-D face grey feeding a page out while its lamp blinks).
#pragma once

#include <QByteArray>
#include <cstdint>

enum : uint16_t {
  kAnimationPrinting = 46,
};

// The GIF file of that id; empty for an id without one.
QByteArray LoadAnimationResource(uint16_t id);
