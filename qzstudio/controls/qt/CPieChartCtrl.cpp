/*
 * Feeds the model with slices, title and mouse positions, and paints it. Layout needs a device
 * context, so changes only mark it as due and the next paint does it before drawing.
 */
#include "qzstudio/controls/qt/CPieChartCtrl.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtSystemColors.h"
#include "qzstudio/controls/qt/WidgetGeometry.h"

CPieChartCtrl::CPieChartCtrl(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::CrossCursor);
  // Qt no longer clears the background, so painting has to cover the whole client area.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

int CPieChartCtrl::AddPiece(platform::Color color, platform::Color labelColor, int32_t size, const char* legend) {
  const int added = model_.AddPiece(color, labelColor, size, legend != nullptr ? legend : "");
  update();
  return added;
}

void CPieChartCtrl::SetTitle(const char* title) {
  model_.SetTitle(title != nullptr ? title : "");
  layoutDue_ = true;
  update();
}

void CPieChartCtrl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  platform::QtDeviceContext dc(painter);
  const platform::Rect client = ClientRect(*this);
  // A repaint during a drag skips this step, as turning leaves layoutDue_ unset.
  if (layoutDue_ || !model_.HasLayout()) model_.Layout(dc, client);
  layoutDue_ = false;
  model_.Paint(dc, client, platform::QtSysColor);
}

void CPieChartCtrl::resizeEvent(QResizeEvent*) { layoutDue_ = true; }

void CPieChartCtrl::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) model_.BeginDrag(PointOf(*event));
}

void CPieChartCtrl::mouseMoveEvent(QMouseEvent* event) {
  // Without mouse tracking, moves arrive only while a button is held; only the pie's rectangle is
  // repainted, and nothing when DragTo answers false.
  if (!model_.DragTo(PointOf(*event))) return;
  const platform::Rect& pie = model_.PieRect();
  update(QRect(pie.left, pie.top, pie.Width(), pie.Height()));
}

void CPieChartCtrl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) model_.EndDrag();
}
