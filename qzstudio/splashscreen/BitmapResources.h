// The IDE's bitmap resources by id, drawn in code: the splash pictures 115 (with a
// magenta surround that the window cuts away) and 937, the MDI background tile 936
// (magenta where the background shows through) and the icon strip 98 of the output
// pane (16 x 16 images, white transparent).
#pragma once

#include <QBitmap>
#include <QImage>
#include <cstdint>

enum : uint16_t {
  kBitmapOutputIcons = 98,
  kBitmapSplash = 115,
  kBitmapMdiBackground = 936,
  kBitmapFrameSplash = 937,
};

// The transparent colour of 115 and 936.
inline constexpr QRgb kMagenta = 0xFFFF00FF;

// The bitmap of that id; a null image for an id without one.
QImage LoadBitmapResource(uint16_t id);

// The mask that shows every pixel of `image` but those of the transparent colour.
QBitmap TransparentColourMask(const QImage& image, QRgb transparent);
