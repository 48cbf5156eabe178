#include "qzstudio/mainframe/qt/MDIClientWindow.h"

#include <QApplication>
#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <cstdint>

#include "qzstudio/splashscreen/BitmapResources.h"

MDIClientWindow::MDIClientWindow(QWidget* parent, std::function<void()> erased)
    : QMdiArea(parent), erased_(std::move(erased)) {
  setObjectName("MDIClient");
  setViewMode(QMdiArea::TabbedView);
  setTabPosition(QTabWidget::South);
  setTabShape(QTabWidget::Rounded);
  setTabsClosable(true);
  setTabsMovable(true);
  setDocumentMode(true);
}

int MDIClientWindow::LoadBackgroundBitmap() {
  const QImage image = LoadBitmapResource(kBitmapMdiBackground);
  if (image.isNull()) return 0;
  tile_ = QPixmap::fromImage(image);
  tile_.setMask(TransparentColourMask(image, kMagenta));
  return 1;
}

// Tiles from the top-left corner; coordinates stay 16-bit.
void MDIClientWindow::TileBackgroundBitmap(QPainter& painter, const QRect& client) const {
  if (tile_.isNull()) return;
  for (int16_t y = 0; y < client.height(); y = static_cast<int16_t>(y + tile_.height())) {
    for (int16_t x = 0; x < client.width(); x = static_cast<int16_t>(x + tile_.width()))
      painter.drawPixmap(x, y, tile_);
  }
}

void MDIClientWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(viewport());
  const QRect client = viewport()->rect();
  painter.fillRect(client, QColor::fromRgb(kBorderColour));
  painter.fillRect(client.adjusted(kBorder, kBorder, -kBorder, -kBorder), QColor::fromRgb(kFieldColour));
  TileBackgroundBitmap(painter, client);
  painter.end();
  if (erased_) erased_();
}

// A document opened before the area is first shown covers its background, which is
// then never painted: being shown reports as an erase too.
void MDIClientWindow::showEvent(QShowEvent* event) {
  QMdiArea::showEvent(event);
  if (erased_) erased_();
}

void MDIClientWindow::resizeEvent(QResizeEvent* event) {
  QMdiArea::resizeEvent(event);
  viewport()->update();
}

void MDIClientWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) QApplication::beep();
  QMdiArea::mousePressEvent(event);
}
