// A docking pane whose contents a scroll pane lays out: the scroll pane follows the
// pane's client size, and the pane asks for the size that shows all of them. The
// Watches, Library and Performance panes are such panes.
#pragma once

#include "qzstudio/controls/qt/ScrollPane.h"
#include "qzstudio/dockingpanes/DockingPane.h"

class ScrollingDockPane : public DockingPane {
 public:
  // The pane starts 200 x 120 with the layout's background colour and, when the
  // IDE has it, the IDE font of kind 3.
  ScrollingDockPane(const QString& title, QWidget* parent);

  ScrollPane* Pane() const { return pane_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Client;  // the pane's client: it asks for the size its scroll pane needs
  Client* content_;
  ScrollPane* pane_;
};
