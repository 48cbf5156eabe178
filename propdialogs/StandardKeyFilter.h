// The one event filter of the wrapped standard controls (text entry, the edit of a
// drop-down list): Escape, Tab, Shift+Tab and Return become the dialog's
// notifications (wParam 0) and are swallowed; every other event goes on. A widget
// whose control the engine does not know is left alone.
#pragma once

#include <QObject>

class QWidget;

class StandardKeyFilter : public QObject {
 public:
  // Installs the filter on the widget.
  static void Install(QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
