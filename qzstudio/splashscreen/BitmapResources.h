// The IDE's bitmap resources by id, drawn in code: the splash pictures 115 (with a
// magenta surround that the window cuts away) and 937, the MDI background tile 936
// (magenta where the background shows through), the icon strip 98 of the output
// pane (16 x 16 images, white transparent), the LED strip 869 (15 x 15 images off
// and on, on the 3-D face grey 0xC0C0C0), the watch window's enable images 935
// (16 x 16, enabled and disabled, magenta transparent) and the list check boxes 52
// (12 x 12, clear and ticked, white transparent).
#pragma once

#include <QBitmap>
#include <QImage>
#include <cstdint>

enum : uint16_t {
  kBitmapCheckBoxes = 52,
  kBitmapOutputIcons = 98,
  kBitmapSplash = 115,
  kBitmapLedStrip = 869,
  kBitmapWatchEnable = 935,
  kBitmapMdiBackground = 936,
  kBitmapFrameSplash = 937,
};

// The transparent colour of 115, 935 and 936.
inline constexpr QRgb kMagenta = 0xFFFF00FF;
// The 3-D face grey of 869, which stands for the face of the control it is drawn on.
inline constexpr QRgb kFaceGrey = 0xFFC0C0C0;

// The bitmap of that id; a null image for an id without one.
QImage LoadBitmapResource(uint16_t id);

// The mask that shows every pixel of `image` but those of the transparent colour.
QBitmap TransparentColourMask(const QImage& image, QRgb transparent);
