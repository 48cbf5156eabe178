// The picture of a window kept in an image the window's size, as the system keeps a
// window's pixels: what is drawn outside a paint (inverted bands, markers) goes into
// the image and then to the window, and a paint event brings the parts that were
// invalidated up to date through the owner's painting before it copies the image.
// A window that was covered and shown again is copied from the image, not painted.
#pragma once

#include <QImage>
#include <QRegion>
#include <functional>
#include <memory>

class QPaintEvent;
class QPainter;
class QWidget;

class ScreenImage {
 public:
  explicit ScreenImage(QWidget& window);

  // A new size makes the whole picture invalid.
  void Resize(const QSize& size);
  const QImage& Image() const { return image_; }
  void Invalidate(const QRect& rect);
  void InvalidateAll();
  bool IsInvalid() const { return !invalid_.isEmpty(); }

  // For the window's paint event: `paint` draws the invalid parts with a painter
  // clipped to them (only when there are some), then the event's region is copied.
  void Paint(const QPaintEvent& event, const std::function<void(QPainter&)>& paint);
  // The painter of the paint in progress, clipped to the invalid parts; null outside one.
  QPainter* PaintingPainter() const { return painting_; }

  // Draws straight into the picture outside the paint's clip: the paint's painter
  // while one runs (its state put back afterwards), else one of its own, after which
  // the window shows the picture.
  class Painter {
   public:
    explicit Painter(ScreenImage& screen);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    QPainter& Get() { return *painter_; }

   private:
    ScreenImage& screen_;
    std::unique_ptr<QPainter> own_;
    QPainter* painter_;
  };

 private:
  QWidget& window_;
  QImage image_;
  QRegion invalid_;
  QPainter* painting_ = nullptr;
};
