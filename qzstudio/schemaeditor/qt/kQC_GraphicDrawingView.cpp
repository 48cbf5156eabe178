/*
 * Turns Qt's paint and resize events into work on the screen image: a paint wraps the image's
 * painter in a mapped device context for OnDraw, and a resize gives the image the viewport's new
 * size.
 */
#include "qzstudio/schemaeditor/qt/kQC_GraphicDrawingView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "platform/qt/QtDeviceContext.h"

kQC_GraphicDrawingView::kQC_GraphicDrawingView(QWidget* parent) : QAbstractScrollArea(parent), screen_(*viewport()) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void kQC_GraphicDrawingView::DrawWithFlags(platform::MappedDeviceContext& dc, uint8_t flags) {
  drawFlags_ = flags;
  OnDraw(dc);
  // Set to 0 rather than to the earlier flags, so calls cannot be nested.
  drawFlags_ = 0;
}

void kQC_GraphicDrawingView::paintEvent(QPaintEvent* event) {
  screen_.Paint(*event, [this](QPainter& painter) {
    platform::QtDeviceContext device(painter);
    platform::MappedDeviceContext dc(device);
    OnDraw(dc);
  });
}

void kQC_GraphicDrawingView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  screen_.Resize(viewport()->size());
}
