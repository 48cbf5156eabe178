// A tooltip shown on demand for a given time: a frameless popup with one text,
// centred below its tool, hidden when its time is up or at the first left click
// on it. Its timer only wakes it up; the time is read on its clock (a test gives a
// hand clock and calls Tick).
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "qzstudio/controls/TimeLimit.h"

class CMyToolTip : public QWidget {
 public:
  CMyToolTip();

  // The tool the tip is shown for, with its text (8-bit code page); 1.
  int AddTool(QWidget* tool, const char* text);
  void SetText(const char* text);
  // Shows the tip for `milliseconds`; 1.
  int Show(unsigned milliseconds);
  void Hide();
  QString Text() const { return text_; }

  void SetClock(const platform::SteadyClock& clock) { limit_.SetClock(clock); }
  // What the timer does: hides the tip once its time is up.
  void Tick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QPointer<QWidget> tool_;
  QString text_;
  TimeLimit limit_;
  QTimer timer_;
};
