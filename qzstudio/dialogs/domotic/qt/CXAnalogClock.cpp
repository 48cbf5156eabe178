/*
 * Draws a square dial as large as the widget allows, turns the hand pictures over it and writes
 * the date in a strip below. Everything is scaled from the dial's own width, so the artwork keeps
 * its proportions at different widget sizes.
 */
#include "qzstudio/dialogs/domotic/qt/CXAnalogClock.h"

#include <QPainter>
#include <algorithm>

#include "qzstudio/splashscreen/BitmapResources.h"

namespace {

constexpr int kHandWidth = 8;
constexpr int kDateHeight = 20;

}  // namespace

CXAnalogClock::CXAnalogClock(QWidget* parent) : ClockWidget(parent) {}

void CXAnalogClock::SetBitmaps(uint16_t dialId, uint16_t handsId) {
  const QImage dial = LoadBitmapResource(dialId);
  dial_ = QPixmap::fromImage(dial);
  // A picture that failed to load has no mask to compute; the null dial then makes paintEvent stop
  // early.
  if (!dial.isNull()) dial_.setMask(TransparentColourMask(dial, kMagenta));
  hands_ = LoadImageList(handsId, kHandWidth);
  update();
}

void CXAnalogClock::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const int side = std::min(width(), height() - kDateHeight);
  if (side <= 0 || dial_.isNull()) return;
  const QRect face((width() - side) / 2, 0, side, side);
  painter.drawPixmap(face, dial_);
  // A 150-pixel dial drawn at side 300 gives 2.0, and the hands grow by the same factor.
  const double scale = static_cast<double>(side) / dial_.width();
  const clock_face::HandAngles angles = clock_face::Angles(Time());
  const double turns[] = {angles.hour, angles.minute, angles.second};
  for (std::size_t i = 0; i < hands_.size() && i < std::size(turns); ++i) {
    painter.save();
    // The hand is drawn centred on the origin, so it turns about its own middle, then is scaled
    // and moved to the dial's centre. The save and restore keep one hand's turn from adding to the
    // next.
    painter.translate(face.center() + QPointF(0.5, 0.5));
    painter.scale(scale, scale);
    painter.rotate(turns[i]);
    painter.drawPixmap(QPointF(-hands_[i].width() / 2.0, -hands_[i].height() / 2.0), hands_[i]);
    painter.restore();
  }
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(QRect(0, side, width(), kDateHeight), Qt::AlignCenter,
                   QString::fromStdString(clock_face::DateText(Time())));
}
