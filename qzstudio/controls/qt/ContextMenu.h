// The IDE's right-click menus: a popup built from the kind table
// (ContextMenuItems.h), shown at a screen point; Show answers the chosen command, 0
// when the menu was dismissed. The popup sends no commands of its own: callers act
// on the answer.
#pragma once

#include <QMenu>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <memory>

class ContextMenu {
 public:
  // Runs a built menu at a screen point and answers the chosen action (null when
  // dismissed). The default runs the menu's own modal loop.
  using Runner = std::function<QAction*(QMenu& menu, const QPoint& at)>;

  explicit ContextMenu(Runner runner = {});
  ~ContextMenu();

  // Builds the popup of the kind for the state bits (replacing any held one) and
  // shows it for the owner window; the chosen command, or 0.
  int Show(int kind, int x, int y, QWidget* owner, uint32_t flags);
  const QMenu* GetMenu() const { return menu_.get(); }

 private:
  Runner runner_;
  std::unique_ptr<QMenu> menu_;
};
