// The IDE's bitmap resources by id, drawn in code: the splash pictures 115 (with a
// magenta surround that the window cuts away) and 937, the MDI background tile 936
// (magenta where the background shows through), the icon strip 98 of the output
// pane (16 x 16 images, white transparent), the sheet view's centre marker 310
// (11 x 11) and its cursors 344 to 357 (32 x 32), both magenta where transparent,
// the debug diagram's LEDs 358 (32 x 32 images, magenta transparent: none, then a
// large and a small set of off, on and no value), the LED strip 869 (15 x 15 images
// off and on, on the 3-D face grey 0xC0C0C0), the
// watch window's enable images 935 (16 x 16, enabled and disabled, magenta
// transparent), the list check boxes 52 (12 x 12, clear and ticked, white
// transparent), the about box's picture 922 (120 x 180), the pictures of the boards
// Kestrel 967 and Osprey 978, the block kinds 57 of the type selector (164 x 124,
// a 5 x 4 grid of 40 x 24 cells from (2, 2), magenta transparent), the controller
// board 11 of the pin page (every pad painted in exactly the pad colour at the
// built-in pin places) and the pin page's markers 64 (10 x 10 images, magenta
// transparent), the print preview bar's buttons 102 to 112 (32 x 32, magenta
// transparent); the clock and timer sheet's artwork, magenta transparent: the timer
// tree's images 735 (16 x 16: root, timer, output off, output on) and state images
// 736 (16 x 16, 1 a node opened, 2 the root and timers, 3 the channels), the day and festivity row
// images 877 (16 x 16: day on, day off, festivity selected, not selected), the
// analog clock's dial 827 (120 x 120) and hands 832 (three 8 x 120 images, hour,
// minute and second, pointing up from the middle), and the digital clock's digits
// 874 ("0" to "9", 14 x 24 each), separators 875 (a colon and a blank, 6 x 24 each)
// and panel 876 (112 x 32).
#pragma once

#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <cstdint>
#include <vector>

enum : uint16_t {
  kBitmapPinBoard = 11,
  kBitmapCheckBoxes = 52,
  kBitmapIOTypes = 57,
  kBitmapPinMarkers = 64,
  kBitmapOutputIcons = 98,
  kBitmapSplash = 115,
  kBitmapLedStrip = 869,
  kBitmapWatchEnable = 935,
  kBitmapMdiBackground = 936,
  kBitmapFrameSplash = 937,
  kBitmapAbout = 922,
  kBitmapCentreMarker = 310,
  kBitmapDebugLeds = 358,
  kBitmapBoardKestrel = 967,
  kBitmapBoardOsprey = 978,
  // The print preview bar's buttons (32 x 32, magenta transparent): zoom, printer
  // set-up, print, printing options, fit pages, first, previous, next and last page,
  // black and white, exit.
  kBitmapPreviewZoom = 102,
  kBitmapPreviewExit = 112,
  // The clock and timer sheet.
  kBitmapTimerTree = 735,
  kBitmapTimerTreeStates = 736,
  kBitmapDayStates = 877,
  kBitmapAnalogDial = 827,
  kBitmapAnalogHands = 832,
  kBitmapDigitalDigits = 874,
  kBitmapDigitalSeparators = 875,
  kBitmapDigitalPanel = 876,
  // The sheet view's cursors: zoom in, zoom out, zoom window, select area, pointer;
  // place component, wire, text, bitmap; bookmark square, paste block; over the
  // selection, over a selected wire, on other objects.
  kCursorZoomIn = 344,
  kCursorZoomOut = 345,
  kCursorZoomWindow = 346,
  kCursorSelectArea = 347,
  kCursorPointer = 348,
  kCursorPlaceComponent = 349,
  kCursorPlaceWire = 350,
  kCursorPlaceText = 351,
  kCursorPlaceBitmap = 352,
  kCursorBookmark = 353,
  kCursorPasteBlock = 354,
  kCursorOverSelection = 355,
  kCursorOverWire = 356,
  kCursorOverlap = 357,
};

// The transparent colour of 57, 115, 310, 358, the cursors, 935 and 936.
inline constexpr QRgb kMagenta = 0xFFFF00FF;
// The 3-D face grey of 869, which stands for the face of the control it is drawn on.
inline constexpr QRgb kFaceGrey = 0xFFC0C0C0;

// The bitmap of that id; a null image for an id without one.
QImage LoadBitmapResource(uint16_t id);

// The cursor of that id (344 to 357) with its hot spot, magenta transparent; the
// arrow for an id without one.
QCursor LoadCursorResource(uint16_t id);

// The images of a strip of `width`-pixel images side by side, each masked where it
// has the transparent colour.
std::vector<QPixmap> LoadImageList(uint16_t id, int width, QRgb transparent = kMagenta);

// The mask that shows every pixel of `image` but those of the transparent colour.
QBitmap TransparentColourMask(const QImage& image, QRgb transparent);
