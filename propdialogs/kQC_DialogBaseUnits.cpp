/*
 * Measures the dialog font and uses the two base units to turn dialog units into pixels.
 * ComputeBaseUnits or SetBaseUnits has to run before a conversion, because the initial base units
 * of 1 give no useful size. Both conversions work in place through MulDiv, so converting the same
 * object twice scales it twice.
 */
#include "propdialogs/kQC_DialogBaseUnits.h"

#include <QImage>
#include <QPainter>
#include <limits>

#include "dialogmodel/kQC_DialogControl.h"
#include "platform/qt/QtDeviceContext.h"

namespace {

constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int32_t kLetterCount = 52;

// The window data is 16 bits wide; a plain cast would turn 40000 into -25536, while this stops at
// 32767.
int16_t Saturate16(int32_t v) {
  if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(v);
}

}  // namespace

// Adding half the divisor to the magnitude does the rounding: 5 * 6 / 4 becomes (30 + 2) / 4 = 8,
// and -5 gives -8. A result outside 32 bits also answers -1, which looks the same as a true -1.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const int64_t product = static_cast<int64_t>(a) * b;
  const int64_t half = (c < 0 ? -static_cast<int64_t>(c) : c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const int64_t magnitude = (product < 0 ? -product : product) + half;
  const int64_t quotient = magnitude / (c < 0 ? -static_cast<int64_t>(c) : c);
  const int64_t result = negative ? -quotient : quotient;
  if (result > std::numeric_limits<int32_t>::max() || result < std::numeric_limits<int32_t>::min()) return -1;
  return static_cast<int32_t>(result);
}

int kQC_DialogBaseUnits::ComputeBaseUnits(const platform::Font& font) {
  // The one-pixel image only gives the painter a device to measure the font on.
  QImage surface(1, 1, QImage::Format_RGB32);
  QPainter painter(&surface);
  platform::QtDeviceContext dc(painter);
  dc.SelectFont(font);
  // Integer division drops the fraction: an extent of 337 gives 337 / 52 = 6.
  baseWidth = dc.MeasureString(kLetters).cx / kLetterCount;
  baseHeight = dc.GetTextMetrics().height;
  frameWidth = 0;
  frameHeight = 0;
  return 1;
}

// Each edge is rounded by itself, so a converted width can differ by a pixel: at base width 6,
// edges 1 and 2 become 2 and 3, while a width of 1 becomes 2.
int kQC_DialogBaseUnits::DialogUnitsToPixel(platform::Rect& rect, bool frame) const {
  rect.left = MulDiv(rect.left, baseWidth, 4);
  rect.right = MulDiv(rect.right, baseWidth, 4);
  rect.top = MulDiv(rect.top, baseHeight, 8);
  rect.bottom = MulDiv(rect.bottom, baseHeight, 8);
  if (frame) {
    rect.right += frameWidth;
    rect.bottom += frameHeight;
  }
  return 1;
}

int kQC_DialogBaseUnits::DialogUnitsToPixel(kQC_DialogControl& control) const {
  DialogControlWinData& data = control.GetWinData();
  data.x = Saturate16(MulDiv(data.x, baseWidth, 4));
  data.width = Saturate16(MulDiv(data.width, baseWidth, 4));
  data.y = Saturate16(MulDiv(data.y, baseHeight, 8));
  data.height = Saturate16(MulDiv(data.height, baseHeight, 8));
  return 1;
}
