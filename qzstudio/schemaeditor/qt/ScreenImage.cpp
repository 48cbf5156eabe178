/*
 * Collects invalid parts of a window's picture and repairs them in the next paint event, then
 * copies the picture to the window. Drawing between paint events goes through Painter, which
 * shares the image with that path.
 */
#include "qzstudio/schemaeditor/qt/ScreenImage.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <utility>

ScreenImage::ScreenImage(QWidget& window) : window_(window) {
  window.setAttribute(Qt::WA_OpaquePaintEvent);
  window.setAttribute(Qt::WA_NoSystemBackground);
}

void ScreenImage::Resize(const QSize& size) {
  if (size == image_.size()) return;
  // An empty QImage is null and cannot be painted on, hence at least 1 x 1.
  image_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image_.fill(Qt::black);
  InvalidateAll();
}

void ScreenImage::Invalidate(const QRect& rect) {
  const QRect inside = rect.intersected(image_.rect());
  if (inside.isEmpty()) return;
  invalid_ += inside;
  window_.update(inside);
}

void ScreenImage::InvalidateAll() { Invalidate(image_.rect()); }

void ScreenImage::Paint(const QPaintEvent& event, const std::function<void(QPainter&)>& paint) {
  if (!invalid_.isEmpty()) {
    // Emptied before painting, so that an Invalidate made by `paint` is kept for the next event.
    const QRegion parts = std::exchange(invalid_, QRegion());
    QPainter painter(&image_);
    painter.setClipRegion(parts);
    painting_ = &painter;
    paint(painter);
    painting_ = nullptr;
  }
  QPainter window(&window_);
  window.setCompositionMode(QPainter::CompositionMode_Source);
  for (const QRect& r : event.region()) window.drawImage(r.topLeft(), image_, r);
}

ScreenImage::Painter::Painter(ScreenImage& screen) : screen_(screen), painter_(screen.painting_) {
  if (painter_ != nullptr) {
    // An image takes one active painter at a time, so the running one is borrowed and its clip
    // lifted until the destructor restores it.
    painter_->save();
    painter_->setClipping(false);
    return;
  }
  own_ = std::make_unique<QPainter>(&screen.image_);
  painter_ = own_.get();
}

ScreenImage::Painter::~Painter() {
  if (own_ == nullptr) {
    painter_->restore();
  } else {
    own_->end();
  }
  screen_.window_.update();
}
