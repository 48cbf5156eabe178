/*
 * Draws the picture of block kinds and turns mouse positions into a chosen kind. Moves and
 * releases are hit-tested against the same centred origin that painting uses, so frames and clicks
 * agree after a resize. They only change current_ and hover_ and ask for a repaint; paintEvent
 * draws both frames from that state.
 */
#include "qzstudio/dialogs/qt/IOTypePicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "qzstudio/dialogs/IOTypeSelector.h"
#include "qzstudio/splashscreen/BitmapResources.h"

IOTypePicture::IOTypePicture(QWidget* parent, int /*id*/) : QWidget(parent) {
  const QImage image = LoadBitmapResource(kBitmapIOTypes);
  picture_ = QPixmap::fromImage(image);
  // The mask drops the magenta pixels, so the button colour filled first in paintEvent shows
  // through.
  picture_.setMask(TransparentColourMask(image, kMagenta));
  // Without tracking, Qt reports moves only while a button is held, and there would be no hover.
  setMouseTracking(true);
}

void IOTypePicture::SetCurrentType(uint8_t code) {
  current_ = code;
  update();
}

platform::Point IOTypePicture::PictureOrigin() const { return IOType_PictureOrigin(width(), height()); }

void IOTypePicture::MoveTo(QPoint at) {
  // A repeated event at the same point is ignored. This also keeps the hover frame away after a
  // click, which clears hover_ but not last_, until the mouse really moves.
  if (last_ && *last_ == at) return;
  last_ = at;
  int row = 0;
  int column = 0;
  if (!IOType_HitTest(PictureOrigin(), {at.x(), at.y()}, row, column)) {
    hover_.reset();
  } else {
    // One number holds the cell: with four columns, row 2, column 1 gives 9, and paintEvent gets
    // back 9 / 4 = 2 and 9 % 4 = 1.
    hover_ = row * kIOTypeColumns + column;
    if (describe_) describe_(IOType_Cell(row, column).description);
  }
  update();
}

void IOTypePicture::ReleaseAt(QPoint at) {
  int row = 0;
  int column = 0;
  if (!IOType_HitTest(PictureOrigin(), {at.x(), at.y()}, row, column)) return;
  const uint8_t code = IOType_Cell(row, column).code;
  // Code 0 marks an empty cell; a click there keeps the current kind.
  if (code == 0) return;
  hover_.reset();
  SetCurrentType(code);
}

void IOTypePicture::mouseMoveEvent(QMouseEvent* event) {
  MoveTo(event->position().toPoint());
  QWidget::mouseMoveEvent(event);
}

void IOTypePicture::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) ReleaseAt(event->position().toPoint());
  QWidget::mouseReleaseEvent(event);
}

void IOTypePicture::PaintFrame(QPainter& painter, int row, int column, QRgb colour) const {
  const platform::Rect r = IOType_CellFrame(PictureOrigin(), row, column);
  const QColor c = QColor::fromRgb(colour);
  painter.fillRect(QRect(r.left, r.top, r.Width(), kFrameWidth), c);
  painter.fillRect(QRect(r.left, r.bottom - kFrameWidth, r.Width(), kFrameWidth), c);
  painter.fillRect(QRect(r.left, r.top, kFrameWidth, r.Height()), c);
  painter.fillRect(QRect(r.right - kFrameWidth, r.top, kFrameWidth, r.Height()), c);
}

void IOTypePicture::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  const platform::Point origin = PictureOrigin();
  painter.drawPixmap(origin.x, origin.y, picture_);
  int row = 0;
  int column = 0;
  if (IOType_FindCell(current_, row, column)) PaintFrame(painter, row, column, kCurrentColour);
  // Drawn last, so the hover frame covers the current one when both are on the same cell.
  if (hover_) PaintFrame(painter, *hover_ / kIOTypeColumns, *hover_ % kIOTypeColumns, kHoverColour);
}
