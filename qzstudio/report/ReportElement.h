// One element of a report template: the report itself, a band, a label, an image or
// a shape. One record serves every kind; the kind decides which of the tails below
// it uses. Colours are 0x00BBGGRR words.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"

// The font of a label, and the record of the print engine's report font cache.
struct ReportFont {
  static constexpr int32_t kBold = 1;
  static constexpr int32_t kItalic = 2;
  static constexpr int32_t kUnderline = 4;
  static constexpr int32_t kStrikeOut = 8;

  std::string face;
  int32_t style = 0;   // the bits above
  int32_t size = 0;    // "FontSize" or "Font.Height"
  int32_t height = 0;  // the label's height, set when the label is drawn
};

class ReportElement {
 public:
  enum Kind : int { kReport = 1, kBand = 3, kLabel = 4, kImage = 5, kShape = 6 };
  enum BandType : int {
    kTitle = 0,
    kPageHeader = 1,
    kPageFooter = 2,
    kGroupHeader = 3,
    kDetail = 4,
    kGroupFooter = 5,
    kSummary = 6,
  };
  enum Shape : int { kHorizontalLine = 0, kVerticalLine = 1, kRectangle = 2 };

  explicit ReportElement(int elementKind) : kind(elementKind) {}

  bool HasChildren() const { return kind == kReport || kind == kBand; }

  int kind;
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  platform::Color frameColour = 0xFFFFFF;
  int drawLeft = 0;
  int drawTop = 0;
  int drawRight = 0;
  int drawBottom = 0;
  int32_t frameWidth = 0;
  std::string name;

  // Report and band: the children in template order and the band type.
  std::vector<std::unique_ptr<ReportElement>> children;
  int bandType = kTitle;

  // Label: 0 left, 1 right, 2 centre.
  std::string caption;
  ReportFont font;
  int alignment = 0;
  platform::Color fontColour = 0;

  // Image (nothing fills it).
  std::string picture;

  // Shape.
  int shape = kHorizontalLine;
  int32_t penWidth = 0;
  int penStyle = 0;
  platform::Color penColour = 0;
};
