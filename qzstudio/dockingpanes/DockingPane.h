// The base of the IDE's docked panes. No pane keeps its state in a settings store:
// loading and saving the state answer 1 and touch nothing; the main frame lays the
// panes out the same way at every start.
#pragma once

#include <QDockWidget>

class DockingPane : public QDockWidget {
 public:
  explicit DockingPane(const QString& title, QWidget* parent = nullptr) : QDockWidget(title, parent) {}

  int LoadState(const char* /*profile*/, int /*index*/, unsigned /*id*/) { return 1; }
  int SaveState(const char* /*profile*/, int /*index*/, unsigned /*id*/) { return 1; }
};
