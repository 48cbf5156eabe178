/*
 * Turns the item table for a kind and its flags into a QMenu, runs it and reads the command id
 * back from the chosen action.
 */
#include "qzstudio/controls/qt/ContextMenu.h"

#include <QAction>

#include "platform/TextCodec.h"
#include "qzstudio/controls/ContextMenuItems.h"

ContextMenu::ContextMenu(Runner runner) : runner_(std::move(runner)) {
  if (!runner_) runner_ = [](QMenu& menu, const QPoint& at) { return menu.exec(at); };
}

ContextMenu::~ContextMenu() = default;

int ContextMenu::Show(int kind, int x, int y, QWidget* owner, uint32_t flags) {
  // This destroys the previous menu, so a pointer from an earlier GetMenu ends here.
  menu_ = std::make_unique<QMenu>(owner);
  for (const ContextMenuItem& item : BuildContextMenuItems(kind, flags)) {
    if (item.separator) {
      menu_->addSeparator();
      continue;
    }
    QAction* action = menu_->addAction(QString::fromStdString(Cp1252ToUtf8(item.text)));
    action->setData(item.id);
    action->setEnabled(item.enabled);
    // Only checked items become checkable, and this must come before setChecked.
    action->setCheckable(item.checked);
    action->setChecked(item.checked);
  }
  // An empty menu never reaches the runner.
  if (menu_->isEmpty()) return 0;
  const QAction* chosen = runner_(*menu_, QPoint(x, y));
  return chosen != nullptr ? chosen->data().toInt() : 0;
}
