/*
 * Puts a ruler model on the screen. Setters change the model and may invalidate the screen image;
 * the next paint event then redraws the invalid part by way of the rulers' bitmap. A marker move
 * skips that path and draws into the screen image at once.
 */
#include "qzstudio/schemaeditor/qt/RulerView.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/qt/QtDeviceContext.h"
#include "qzstudio/schemaeditor/qt/OffscreenBitmap.h"

RulerView::RulerView(QWidget* parent) : QWidget(parent), screen_(*this) {}

void RulerView::SetScale(float scale, bool redraw) {
  model_.SetScale(scale);
  if (redraw) screen_.InvalidateAll();
}

void RulerView::SetScrollOffset(int32_t offset, bool redraw) {
  model_.SetScrollOffset(offset);
  if (redraw && model_.IsMarkerEnabled()) screen_.InvalidateAll();
}

void RulerView::SetMode(int32_t mode, bool redraw) {
  model_.SetMode(mode);
  if (redraw) screen_.InvalidateAll();
}

void RulerView::SetMarker(int32_t position) {
  ScreenImage::Painter painter(screen_);
  platform::QtDeviceContext dc(painter.Get());
  model_.SetMarker(dc, position);
}

void RulerView::paintEvent(QPaintEvent* event) {
  // This has to come before Paint, which takes the invalid region as it starts.
  if (model_.IsDirty()) screen_.InvalidateAll();
  screen_.Paint(*event, [this](QPainter& painter) { OnDraw(painter); });
}

void RulerView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  screen_.Resize(size());
}

void RulerView::OnDraw(QPainter& painter) {
  const QRect client = rect();
  EnsureRulerBitmap(client.width(), client.height());
  {
    // The block ends the off-screen painter before its image is read as the source of the copy
    // below.
    QPainter offscreen(&RulerBitmap().Image());
    platform::QtDeviceContext dc(offscreen);
    model_.Draw(dc, platform::Rect{0, 0, client.width(), client.height()});
  }
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(QPoint(0, 0), RulerBitmap().Image(), client);
}
