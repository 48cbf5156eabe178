// DrawnTextWidth: the width of a text of the standard symbols' drawings at zoom 1, as
// the library engine measures the block it draws the text in: the font of the drawings
// (SymbolDrawing::TextFont) made by Qt. A QGuiApplication runs while it measures.
#pragma once

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <string>

#include "commons/drawing/FontCache.h"
#include "platform/qt/QtDeviceContext.h"

class DrawnTextWidth {
 public:
  DrawnTextWidth();
  DrawnTextWidth(const DrawnTextWidth&) = delete;
  DrawnTextWidth& operator=(const DrawnTextWidth&) = delete;

  int32_t operator()(const std::string& text);

 private:
  QImage canvas_;
  QPainter painter_;
  platform::QtDeviceContext dc_;
  FontCache fonts_;
};
