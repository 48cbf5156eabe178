// CHTMLFont: the font of a run of HTML text: face, size in points, bold, italic,
// underline, character set, colour (0x00BBGGRR) and the HTML size (1 to 7, 3 normal)
// that the font tag's relative sizes count from.
#pragma once

#include <cstdint>
#include <string>

#include "platform/DeviceContext.h"

class CHTMLFont {
 public:
  static constexpr double kDefaultPoints = 10.0;
  static constexpr int32_t kDefaultHtmlSize = 3;
  // Pixels per inch where a context stands for no device.
  static constexpr int32_t kFallbackResolution = 90;

  virtual ~CHTMLFont() = default;

  // The device font: a character height of points / 72 inch at the context's vertical
  // resolution (90 per inch when it has none), weight 700 when bold.
  platform::Font CreateGdiFont(platform::DeviceContext& dc) const;

  // The factor of an HTML size: 0.625, 0.8, 1.0, 1.125, 1.5, 2.0, 3.0 for 1 to 7,
  // 1.0 below, size / 7 x 3 above.
  static double SizeFactor(int32_t htmlSize);

  std::string face = "Times New Roman";
  double points = kDefaultPoints;
  uint8_t bold = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint16_t charset = 0;
  platform::Color color = 0;
  int32_t htmlSize = kDefaultHtmlSize;
};
