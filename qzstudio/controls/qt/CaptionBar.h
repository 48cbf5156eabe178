// The caption bar of a frameless frame (CaptionButtonManager under a QWidget placed
// at the top of the frame): the caption colour, the frame's icon and title, the
// standard buttons its style asks for and any extra buttons, all drawn with the
// bitmap buttons' classic face. The standard buttons maximize (to the screen's work
// area), restore, minimize and close the frame; an extra button sends the frame WM_NOTIFY (wParam its id,
// lParam the address of the NotifyHeader the event carries). The style words are
// the frame's, in the system's numbers (WS_..., WS_EX_...).
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <map>

#include "qzstudio/controls/CaptionButtonManager.h"

class CaptionBar : public QWidget, private CaptionFrame {
 public:
  CaptionBar(QWidget* frame, uint32_t style, uint32_t exStyle = 0);

  // The frame's buttons with its icon (a bitmap id); codes as CaptionButtonManager.
  int Attach(uint32_t iconId);
  int Detach() { return manager_.Detach(); }
  int AddButton(const QRect* rect, uint32_t id, int kind, bool ownWidth);
  // The glyph and the tooltip of an extra button; -3 when no extra button has that id.
  int SetGlyph(uint32_t id, const QImage& glyph);
  int SetToolTipText(uint32_t id, const QString& text);
  void SetStyle(uint32_t style, uint32_t exStyle);
  const CaptionButtonManager& Manager() const { return manager_; }
  // The centre of an entry's button, in the bar's coordinates.
  QPoint ButtonCentre(int entry) const;

  QSize sizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  uint32_t Style() const override { return style_; }
  uint32_t ExStyle() const override { return exStyle_; }
  bool IsIconic() const override;
  bool IsZoomed() const override;
  bool IsActive() const override;
  void SysCommand(uint32_t command) override;
  void Notify(const NotifyHeader& header) override;
  void Redraw() override { update(); }

  void Maximize();
  void Restore();
  void Relayout();
  void Press(QMouseEvent* event, bool twice);

  QPointer<QWidget> frame_;
  uint32_t style_;
  uint32_t exStyle_;
  QRect normal_;  // the frame's place before it was maximized
  std::map<uint32_t, QImage> glyphs_;
  std::map<uint32_t, QString> tips_;
  CaptionButtonManager manager_;
};
