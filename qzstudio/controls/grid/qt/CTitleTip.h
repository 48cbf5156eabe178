// The borderless tip the grid shows over a cell whose text does not fit, so that
// the whole text can be read. It stays while the pointer stays in its hover area;
// leaving the area, a click or a key hides it, and the click or key still reaches
// the window underneath (a key the grid). While it shows, it watches the
// application's input through an event filter; it never takes the focus or the
// mouse, so a click falls through to the window under it.
#pragma once

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <string>

#include "platform/DeviceContext.h"

class CTitleTip : public QWidget {
 public:
  CTitleTip();
  ~CTitleTip() override;

  // Keeps the window whose coordinates Show takes and which gets the keys; true.
  virtual bool Create(QWidget* parent);
  // Shows `text` padded with a blank each side over the title rectangle (parent
  // coordinates) moved right by `offset`, only when it does not fit there; nothing
  // when the rectangle is empty, the tip shows already or no window has the focus.
  // The hover area is `hover` (else the title rectangle); the font `font` (else the
  // parent's).
  void Show(const QRect& title, const std::string& text, int offset = 0, const QRect* hover = nullptr,
            const platform::Font* font = nullptr);
  void Hide();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> parent_;
  QRect hover_;  // screen coordinates
  QString text_;
};
