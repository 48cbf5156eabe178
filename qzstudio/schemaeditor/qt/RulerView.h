// A ruler beside the sheet editor's view (RulerModel in a window): the top ruler, the
// left ruler or the corner box. It paints through the rulers' shared off-screen image
// into its screen image and redraws from its state whenever it is invalidated or
// dirty; the marker is drawn inverted straight onto the window.
#pragma once

#include <QWidget>
#include <string>

#include "qzstudio/schemaeditor/RulerModel.h"
#include "qzstudio/schemaeditor/qt/ScreenImage.h"

class RulerView : public QWidget {
 public:
  // Rows and columns of the rulers are this many pixels thick.
  static constexpr int kThickness = 16;

  explicit RulerView(QWidget* parent = nullptr);

  void SetKind(uint8_t kind) { model_.SetKind(kind); }
  void SetLength(int32_t length) { model_.SetLength(length); }
  // The view's zoom; with redraw the ruler repaints.
  void SetScale(float scale, bool redraw);
  // The view's window origin along the ruler; with redraw (and the marker enabled)
  // the ruler repaints.
  void SetScrollOffset(int32_t offset, bool redraw);
  void SetOrigin(int32_t origin) { model_.SetOrigin(origin); }
  void SetMode(int32_t mode, bool redraw);
  void SetFontName(std::string name) { model_.SetFontName(std::move(name)); }
  void MarkDirty() { model_.MarkDirty(); }
  // The mouse position along the ruler, in logical units.
  void SetMarker(int32_t position);
  const RulerModel& Model() const { return model_; }
  const QImage& ScreenPicture() const { return screen_.Image(); }
  QSize sizeHint() const override { return QSize(kThickness, kThickness); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnDraw(QPainter& painter);

  RulerModel model_;
  ScreenImage screen_;
};
