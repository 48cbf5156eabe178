// The window that shows a board's picture unscaled, centred on a white ground; it
// paints nothing while it has no picture.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>

class GraphicalTargetViewer : public QWidget {
 public:
  explicit GraphicalTargetViewer(QWidget* parent);

  // The picture of that bitmap id; 1, or 0 (no picture) when there is none.
  int SetPicture(uint16_t id);
  void ClearPicture() { picture_ = QImage(); }
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};
