// The older balloon helper, kept for what it offers though the IDE uses
// kQBalloon2: a yellow child window on its owner, plain and balloon tooltips, and a
// tracking tip. Every operation answers 1.
#pragma once

#include <QPointer>
#include <QWidget>

class kQBalloon {
 public:
  static constexpr QRgb kBackground = 0xFFFFFF00;
  static constexpr const char* kToolTipText = "This is your tooltip string.";
  static constexpr const char* kBalloonTipText = "Hello there!";

  int Attach(QWidget* owner);
  // Qt has no window classes to register.
  int RegisterWindowClass() { return 1; }
  // A yellow 200 x 200 child of the owner at (100, 100), shown on top.
  int CreateChildWindow();
  // The target's tooltip.
  int CreateToolTip(QWidget* target);
  // The owner's tooltip, a greeting.
  int CreateBalloonTip();
  // Tooltips are active in Qt.
  int ActivateTip() { return 1; }
  // Shows `text` (8-bit code page) as a tooltip at the screen point (100, 100).
  int ShowTrackingTip(const char* text);
  QWidget* GetTipWindow() const { return tip_; }

 private:
  QPointer<QWidget> owner_;
  QPointer<QWidget> tip_;
};
