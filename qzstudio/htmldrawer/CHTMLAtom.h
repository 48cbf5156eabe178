// CHTMLAtom: one run of HTML text in one font at one place: its text and font, where
// layout put it (rectangle, the font's ascent, the line number from 0), its
// alignment (0 left, 1 centre, 2 right), the link it belongs to (empty outside
// links) and whether the mouse is over that link.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Geometry.h"
#include "qzstudio/htmldrawer/CHTMLFont.h"

class CHTMLAtom {
 public:
  virtual ~CHTMLAtom() = default;

  std::string text;
  CHTMLFont font;
  platform::Rect rect;
  int32_t ascent = 0;
  uint16_t alignment = 0;
  int32_t line = 0;
  std::string link;
  uint8_t highlighted = 0;
};
