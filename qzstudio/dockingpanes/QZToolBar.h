// The class of the main frame's toolbars. Like the panes, a toolbar keeps no state
// in a settings store; the docking layout writer records where it is.
#pragma once

#include <QToolBar>

class QZToolBar : public QToolBar {
 public:
  // `id` is the toolbar's control id (89, 93, 117 or 738).
  QZToolBar(int id, const QString& title, QWidget* parent = nullptr) : QToolBar(title, parent), id_(id) {}

  int GetId() const { return id_; }
  int LoadState(const char* /*profile*/, int /*index*/, unsigned /*id*/) { return 1; }
  int SaveState(const char* /*profile*/, int /*index*/, unsigned /*id*/) { return 1; }

 private:
  int id_;
};
