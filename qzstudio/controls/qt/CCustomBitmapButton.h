// The bitmap button as a child button (BitmapButtonModel under a QWidget): a face
// drawn the classic way (no visual style is ever loaded) with an optional glyph in
// the colour of its state, whose black pixels show in that colour and whose white
// ones leave the face. Pressed, dragged out and released outside it tells nothing;
// released inside it sends its parent WM_NOTIFY (wParam its id, lParam the address
// of the NotifyHeader the event carries) with NM_CLICK, NM_DBLCLK, NM_RCLICK or
// NM_RDBLCLK. The caption bar draws its extra buttons with the same face.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>

#include "qzstudio/controls/BitmapButtonModel.h"
#include "qzstudio/controls/CThemeUtil.h"
#include "qzstudio/core/UserMessages.h"

class CCustomBitmapButton : public QWidget {
 public:
  CCustomBitmapButton() = default;

  // The button's window under `parent` at `rect` with control id `id`; TRUE (1).
  int CreateButton(uint32_t style, const QRect& rect, QWidget* parent, unsigned id);
  // 0, or -2 for a kind outside 0 to 11 (the kind stays).
  int SetButtonKind(int kind);
  // A monochrome copy of `glyph` at its own size; a null image removes the glyph; 0.
  int SetGlyph(const QImage& glyph);
  int EnableButton(bool enable);
  int SetToolTipText(const QString& text);
  unsigned GetId() const { return id_; }
  const BitmapButtonModel& Model() const { return model_; }
  bool HasGlyph() const { return !glyph_.isNull(); }
  bool HasSkin() const { return hasSkin_; }

  // Face and glyph of a state into `rect` (used by the caption bar too).
  static void DrawButton(QPainter& painter, const QRect& rect, int32_t state, int32_t kind, bool frameActive,
                         const QImage& glyph);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Press(QMouseEvent* event, bool twice);
  void Notify(int32_t code);

  BitmapButtonModel model_;
  CThemeUtil theme_;
  bool hasSkin_ = false;
  QImage glyph_;
  unsigned id_ = 0;
};
