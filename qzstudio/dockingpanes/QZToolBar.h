// The class of the main frame's toolbars. Like the panes, a toolbar keeps no state
// in a settings store; the docking layout writer records where it is. The menu item
// that shows or hides it reads as its title ("Standard & Edit"): a menu would take a
// lone '&' for a mnemonic.
#pragma once

#include <QEvent>
#include <QString>
#include <QToolBar>

class QZToolBar : public QToolBar {
 public:
  // `id` is the toolbar's control id (89, 93, 117 or 738).
  QZToolBar(int id, const QString& title, QWidget* parent = nullptr) : QToolBar(title, parent), id_(id) {
    NameToggle();
  }

  int GetId() const { return id_; }
  int LoadState(const char* /*profile*/, int /*index*/, unsigned /*id*/) { return 1; }
  int SaveState(const char* /*profile*/, int /*index*/, unsigned /*id*/) { return 1; }

 protected:
  bool event(QEvent* event) override {
    const bool handled = QToolBar::event(event);  // names the item after the title
    if (event->type() == QEvent::WindowTitleChange) NameToggle();
    return handled;
  }

 private:
  void NameToggle() { toggleViewAction()->setText(QString(windowTitle()).replace('&', "&&")); }

  int id_;
};
