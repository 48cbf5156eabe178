/*
 * Draws an optional bitmap and then the text, shortened first if the style asks for an ellipsis.
 * The setters only store their value and ask for a repaint, so several changes in a row can share
 * one paint.
 */
#include "qzstudio/controls/qt/CTransparentStatic.h"

#include <QPainter>

#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtText.h"
#include "qzstudio/controls/StaticTextStyle.h"
#include "qzstudio/controls/qt/WidgetGeometry.h"

CTransparentStatic::CTransparentStatic(QWidget* parent, uint32_t style) : QWidget(parent), style_(style) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
}

void CTransparentStatic::SetBitmap(const QImage& bitmap) {
  bitmap_ = bitmap;
  update();
}

void CTransparentStatic::SetWindowText(const char* text) {
  text_ = platform::ToQString(text != nullptr ? text : "");
  update();
}

void CTransparentStatic::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!bitmap_.isNull()) painter.drawImage(0, 0, bitmap_);
  // The shortening happens here on a copy, so WindowText still answers the full text and a wider
  // control shows more of it.
  const QString shown = StaticTextStyle::EndsInEllipsis(style_)
                            ? painter.fontMetrics().elidedText(text_, Qt::ElideRight, width())
                            : text_;
  platform::QtDeviceContext dc(painter);
  dc.SetTextColor(0x000000);
  dc.SetBackgroundMode(platform::BackgroundMode::kTransparent);
  platform::DrawFormattedText(dc, platform::FromQString(shown), ClientRect(*this), StaticTextStyle::Format(style_));
}
