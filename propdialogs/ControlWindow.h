// The window of a self-drawn control: a widget that hands its events to the control
// object the dialog engine registered for it, as the control's virtual operations.
// Before the engine knows the control (or after it removed it) the widget behaves as
// a plain widget.
#pragma once

#include <QWidget>

class kQC_ControlBase;

class ControlWindow : public QWidget {
 public:
  // `doubleClicks`: a double click reaches the control as OnLButtonDblClk; without
  // it the second press is an ordinary press.
  explicit ControlWindow(QWidget* parent, bool doubleClicks = false);

 protected:
  bool event(QEvent* event) override;

 private:
  bool Dispatch(kQC_ControlBase& control, QEvent* event);

  bool doubleClicks_;
};
