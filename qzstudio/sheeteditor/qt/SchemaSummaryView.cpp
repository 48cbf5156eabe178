/*
 * Keeps an HTML layout between paints; a new text or size only marks it stale, and the next paint
 * rebuilds it before drawing.
 */
#include "qzstudio/sheeteditor/qt/SchemaSummaryView.h"

#include <QPainter>
#include <utility>

#include "platform/qt/QtDeviceContext.h"

SchemaSummaryView::SchemaSummaryView(QWidget* parent) : QWidget(parent) {}

void SchemaSummaryView::SetHtml(std::string html) {
  html_ = std::move(html);
  laidOut_ = false;
  update();
}

void SchemaSummaryView::resizeEvent(QResizeEvent* event) {
  laidOut_ = false;
  QWidget::resizeEvent(event);
}

void SchemaSummaryView::OnDraw(platform::DeviceContext& dc) {
  // Several texts set before a paint cost one layout, that of the last.
  if (!laidOut_) {
    drawer_.Layout(dc, html_, font_, platform::Rect{0, 0, width(), height()}, 0);
    laidOut_ = true;
  }
  drawer_.Draw(dc, 0, false);
}

void SchemaSummaryView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  platform::QtDeviceContext dc(painter);
  OnDraw(dc);
}

// Paints a visible view before returning, whereas update() in SetHtml waits for the event loop.
void SchemaSummaryView::Redraw() { repaint(); }
