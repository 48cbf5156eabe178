// The selector of the type dialog: the picture of the fourteen block kinds (bitmap
// 57) centred in the widget, the current kind framed in blue and the cell under the
// mouse framed in orange. Both frames are state the widget repaints from; clicks
// and the hover use the widget's own coordinates.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/Geometry.h"

class IOTypePicture : public QWidget {
 public:
  // The frames' colours.
  static constexpr QRgb kCurrentColour = 0xFF0000FF;
  static constexpr QRgb kHoverColour = 0xFFFF8000;
  static constexpr int kFrameWidth = 2;

  IOTypePicture(QWidget* parent, int id);

  void SetCurrentType(uint8_t code);
  uint8_t GetCurrentType() const { return current_; }
  // Called with the description of the cell the mouse moves onto (empty for an
  // empty cell).
  void SetDescriptionHandler(std::function<void(const char*)> handler) { describe_ = std::move(handler); }

  platform::Point PictureOrigin() const;
  // The cell whose hover frame is shown, as row * 4 + column.
  std::optional<int> HoverCell() const { return hover_; }

  // The mouse as the widget receives it: a move to a point, a left button release.
  void MoveTo(QPoint at);
  void ReleaseAt(QPoint at);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void PaintFrame(QPainter& painter, int row, int column, QRgb colour) const;

  QPixmap picture_;  // magenta transparent
  uint8_t current_ = 0;
  std::optional<int> hover_;
  std::optional<QPoint> last_;
  std::function<void(const char*)> describe_;
};
