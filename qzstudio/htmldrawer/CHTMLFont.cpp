/*
 * Turns a text run's font into a device font and gives the factor for an HTML size.
 */
#include "qzstudio/htmldrawer/CHTMLFont.h"

#include <array>

platform::Font CHTMLFont::CreateGdiFont(platform::DeviceContext& dc) const {
  const int32_t resolution = dc.GetVerticalResolution();
  const double height = resolution > 0 ? resolution * points / 72.0 : points * kFallbackResolution / 72.0;
  platform::Font font;
  font.face = face;
  // The negative height asks for character height, and the cast drops the fraction: 10 points at
  // 300 per inch, 41.67, give -41.
  font.height = -static_cast<int32_t>(height);
  font.weight = bold ? platform::Font::kBold : platform::Font::kNormal;
  font.italic = italic != 0;
  font.underline = underline != 0;
  return font;
}

double CHTMLFont::SizeFactor(int32_t htmlSize) {
  static constexpr std::array<double, 7> kFactors = {0.625, 0.8, 1.0, 1.125, 1.5, 2.0, 3.0};
  if (htmlSize <= 0) return 1.0;
  if (htmlSize > 7) return htmlSize / 7.0 * 3.0;
  return kFactors[static_cast<std::size_t>(htmlSize - 1)];
}
