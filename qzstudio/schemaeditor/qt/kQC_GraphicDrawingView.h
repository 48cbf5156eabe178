// The base of the views that draw a picture of their own: a scroll area whose
// viewport keeps its picture in a screen image (ScreenImage), and the drawing-context
// flags that tell the drawing whether it is for the screen.
//
// A paint event lets OnDraw bring the invalidated parts of the picture up to date
// through a device context on the screen image (device pixels, clipped to those
// parts), then shows the picture; drawing outside a paint goes through a client
// device context of the derived view.
#pragma once

#include <QAbstractScrollArea>
#include <cstdint>

#include "platform/MappedDeviceContext.h"
#include "qzstudio/schemaeditor/qt/ScreenImage.h"

class kQC_GraphicDrawingView : public QAbstractScrollArea {
 public:
  // Flags of drawing that is not for the screen (a print, a picture file).
  static constexpr uint8_t kNotForScreen = 0x80 | 0x40;

  explicit kQC_GraphicDrawingView(QWidget* parent = nullptr);

  bool IsScreenDrawing() const { return (drawFlags_ & kNotForScreen) == 0; }
  // OnDraw with the flags (low 8 bits) in force, which are 0 again afterwards.
  void DrawWithFlags(platform::MappedDeviceContext& dc, uint8_t flags);

  // Repaints a part (device pixels) or all of the client area at the next paint.
  void InvalidateRect(const QRect& rect) { screen_.Invalidate(rect); }
  void InvalidateClient() { screen_.InvalidateAll(); }
  // The picture of the client area as it is on the screen.
  const QImage& ScreenPicture() const { return screen_.Image(); }

 protected:
  virtual void OnDraw(platform::MappedDeviceContext& dc) = 0;

  ScreenImage& Screen() { return screen_; }
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  uint8_t drawFlags_ = 0;
  ScreenImage screen_;
};
