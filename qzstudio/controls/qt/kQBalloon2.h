// The balloon tip of the sheet view (BalloonModel under a frameless top-level
// window): shown over a parent with the pointer's tip on an anchor, it holds the
// mouse (clicks reach it and do nothing) and deletes itself (deleteLater) when the
// mouse moves more than 10 pixels away, when its countdown expires
// (USERMSG_BALLOON_EXPIRED) or with its parent.
//
// One timer of the UI thread counts all balloons down, every 100 ms while any
// balloon is counting; each pass expires at most one balloon, in the order shown
// (about 5 seconds after it was shown).
#pragma once

#include <QPoint>
#include <QWidget>
#include <cstdint>

#include "qzstudio/controls/BalloonModel.h"
#include "qzstudio/core/UserMessages.h"

class kQBalloon2 : public QWidget {
 public:
  kQBalloon2() = default;
  ~kQBalloon2() override;

  // Shows the text (8-bit code page) with the pointer's tip on `anchor`, in the
  // parent's coordinates; 1. From then on the balloon owns itself. 0 without a
  // parent: nothing is shown and the caller keeps the object.
  int Show(QWidget* parent, const QPoint& anchor, const char* text);

  // One pass of the countdown (what the timer does every 100 ms).
  static void CountdownPass();
  // The timer's interval: 100 ms; a test that drives the passes itself, or must not
  // see balloons expire, sets a longer one.
  static void SetCountdownInterval(int milliseconds);
  // How many balloons count down, and whether the timer runs.
  static int CountingDown();
  static bool IsCountdownRunning();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Close();

  BalloonModel model_;
  bool closing_ = false;
};
