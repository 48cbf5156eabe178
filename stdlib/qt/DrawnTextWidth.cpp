/*
 * Measures texts by selecting the drawings' font once, at construction, into a device context over
 * a small canvas that each later call reuses.
 */
#include "stdlib/qt/DrawnTextWidth.h"

#include "stdlib/SymbolDrawing.h"
#include "symengine/LibraryDrawing.h"

// Each member is built on the one before it, so their declaration order matters.
DrawnTextWidth::DrawnTextWidth() : canvas_(8, 8, QImage::Format_RGB32), painter_(&canvas_), dc_(painter_) {
  const tagFONTDESCRIPTOR font = SymbolDrawing::TextFont();
  fonts_.Select(&font);
  dc_.SelectFont(*fonts_.GetFont());
}

int32_t DrawnTextWidth::operator()(const std::string& text) {
  platform::Size size;
  int lineHeight = 0;
  LibraryDrawing::GetTextSize(dc_, &size, &lineHeight, text.c_str());
  return size.cx;
}
