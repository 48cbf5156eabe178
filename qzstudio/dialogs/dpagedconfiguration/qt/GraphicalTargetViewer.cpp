/*
 * Loads a board picture by bitmap id and paints it through an off-screen image, so the window
 * receives one finished frame.
 */
#include "qzstudio/dialogs/dpagedconfiguration/qt/GraphicalTargetViewer.h"

#include <QPainter>

#include "qzstudio/splashscreen/BitmapResources.h"

GraphicalTargetViewer::GraphicalTargetViewer(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

int GraphicalTargetViewer::SetPicture(uint16_t id) {
  picture_ = LoadBitmapResource(id);
  return picture_.isNull() ? 0 : 1;
}

void GraphicalTargetViewer::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  // Drawn into an image one pixel larger each way, then copied onto the window.
  QImage memory(width() + 1, height() + 1, QImage::Format_RGB32);
  memory.fill(Qt::white);
  {
    QPainter painter(&memory);
    // A picture wider than the image gets a negative offset and loses both edges: 300 pixels in
    // 201 gives 100 - 150 = -50.
    painter.drawImage(memory.width() / 2 - picture_.width() / 2, memory.height() / 2 - picture_.height() / 2, picture_);
  }
  QPainter(this).drawImage(0, 0, memory);
}
