/*
 * Keeps the strip image in the widget and leaves state, caption painting and LED placement to the
 * model, which gets the client rectangle at construction and on each resize. Loading a strip
 * recolours it once, so painting only copies the part for the current state over the face the
 * model has drawn.
 */
#include "qzstudio/controls/qt/CLedButton.h"

#include <QPainter>

#include "platform/qt/QtColor.h"
#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtSystemColors.h"
#include "platform/qt/QtText.h"
#include "qzstudio/controls/qt/WidgetGeometry.h"
#include "qzstudio/splashscreen/BitmapResources.h"

CLedButton::CLedButton(QWidget* parent, int32_t state, bool centred) : QPushButton(parent), model_(state, centred) {
  model_.Attach(ClientRect(*this));
}

CLedButton& CLedButton::SetLedBitmap(uint16_t bitmapId, int32_t imageWidth) {
  // RGB32 lets setPixel below take a colour; on an indexed image it would take a palette index.
  strip_ = LoadBitmapResource(bitmapId).convertToFormat(QImage::Format_RGB32);
  if (strip_.isNull() || imageWidth <= 0) {
    strip_ = QImage();
    model_.SetStrip(0, 0);
    return *this;
  }
  const QRgb face = platform::ToQColor(platform::QtSysColor(platform::kColorButtonFace)).rgb();
  for (int y = 0; y < strip_.height(); ++y) {
    for (int x = 0; x < strip_.width(); ++x) {
      if (strip_.pixel(x, y) == kFaceGrey) strip_.setPixel(x, y, face);
    }
  }
  model_.SetStrip(imageWidth, strip_.height());
  update();
  return *this;
}

int32_t CLedButton::SetState(int32_t state) {
  if (model_.SetState(state)) repaint();
  return model_.GetState();
}

void CLedButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  {
    platform::QtDeviceContext dc(painter);
    model_.Paint(dc, ClientRect(*this), platform::FromQString(text()), platform::QtSysColor);
  }
  if (!model_.HasStrip()) return;
  const platform::Point at = model_.LedPosition();
  const int width = model_.ImageWidth();
  // The images lie side by side: with 15-pixel images, index 1 copies columns 15 to 29.
  painter.drawImage(QPoint(at.x, at.y), strip_, QRect(model_.ImageIndex() * width, 0, width, model_.ImageHeight()));
}

void CLedButton::resizeEvent(QResizeEvent* event) {
  QPushButton::resizeEvent(event);
  model_.Attach(ClientRect(*this));
}
