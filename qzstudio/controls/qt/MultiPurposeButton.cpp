/*
 * Joins a button model to a Qt widget. Mouse events go to the model in the system's geometry, and
 * Apply turns its answer into a repaint, a click message or both. Painting has two steps: the
 * model draws through a device context, then the widget copies the image the model picks out of a
 * strip on top.
 */
#include "qzstudio/controls/qt/MultiPurposeButton.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/QtColor.h"
#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtMessageSink.h"
#include "platform/qt/QtSystemColors.h"
#include "platform/qt/QtText.h"
#include "qzstudio/controls/qt/WidgetGeometry.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/splashscreen/BitmapResources.h"

MultiPurposeButton::MultiPurposeButton(QWidget* parent, int id) : QWidget(parent), id_(id) {
  setCursor(Qt::ArrowCursor);
}

void MultiPurposeButton::SetMode(int32_t mode) {
  model_.SetMode(mode);
  update();
}

void MultiPurposeButton::SetText(const char* text) {
  model_.SetText(text != nullptr ? text : "");
  update();
}

void MultiPurposeButton::SetFont(const platform::Font& font) {
  font_ = font;
  update();
}

bool MultiPurposeButton::SetDown(bool down) {
  // update() only schedules the paint, so the new state is painted although the model changes on
  // the next line.
  update();
  return model_.SetDown(down);
}

bool MultiPurposeButton::SetImages(uint16_t bitmapId, int32_t width, int32_t height, platform::Color mask) {
  const QImage image = LoadBitmapResource(bitmapId);
  // A bitmap that fails to load leaves the earlier images and the model's image size as they were.
  if (image.isNull()) return false;
  images_ = QPixmap::fromImage(image);
  images_.setMask(TransparentColourMask(image, platform::ToQColor(mask).rgb()));
  model_.SetImageSize(width, height);
  update();
  return true;
}

// With a font of its own the result points into this object, so it must not be kept beyond the
// next SetFont. The IDE font may be null, which minimumSizeHint replaces with the widget's font.
const platform::Font* MultiPurposeButton::TextFont() const { return font_.has_value() ? &*font_ : GetIdeFont(3); }

QSize MultiPurposeButton::minimumSizeHint() const {
  const platform::Font* font = TextFont();
  const QFontMetrics metrics(font != nullptr ? platform::ToQFont(*font) : this->font());
  const QString text = platform::ToQString(model_.GetText());
  const platform::Size needed = model_.NeededSize({metrics.horizontalAdvance(text), metrics.height()});
  return {needed.cx, needed.cy};
}

void MultiPurposeButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  {
    // The inner block ends the device context before the painter is used directly for the image.
    platform::QtDeviceContext dc(painter);
    model_.Paint(dc, ClientRect(*this), TextFont(), platform::QtSysColor);
  }
  const auto image = model_.Image(ClientRect(*this));
  if (!image.has_value()) return;
  const QSize size(model_.ImageWidth(), model_.ImageHeight());
  // The images lie side by side in one strip: with a width of 16, index 2 is copied from x = 32.
  painter.drawPixmap(QPoint(image->at.x, image->at.y), images_, QRect(QPoint(image->index * size.width(), 0), size));
}

void MultiPurposeButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Apply(model_.LeftButtonDown());
}

void MultiPurposeButton::mouseMoveEvent(QMouseEvent* event) {
  Apply(model_.MouseMove(PointOf(*event), ClientRect(*this)));
}

void MultiPurposeButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Apply(model_.LeftButtonUp(PointOf(*event), ClientRect(*this)));
}

void MultiPurposeButton::Apply(const MultiPurposeButtonModel::MouseResult& result) {
  if (result.repaint) update();
  if (result.click) platform::QtMessageSink(notify_.data()).Post(USERMSG_MPB_CLICKED, static_cast<uintptr_t>(id_), 0);
}
