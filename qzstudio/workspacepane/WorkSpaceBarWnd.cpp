/*
 * Docks the workspace tree in a pane and turns its drag messages into a move command for the main
 * frame. The constructor registers the tree with the global workspace manager, and the destructor
 * withdraws it. A drag takes two messages: the first stores the dragged node, and the drop pairs
 * it with the target node in a shared record whose address is posted to the main frame.
 */
#include "qzstudio/workspacepane/WorkSpaceBarWnd.h"

#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/workspace/WorkspaceManager.h"

// Static because the posted command carries its address and may be handled after OnTreeMessage has
// returned. The next accepted drop overwrites it.
WorkspaceDropRecord& GetWorkspaceDropRecord() {
  static WorkspaceDropRecord record;
  return record;
}

WorkSpaceBarWnd::WorkSpaceBarWnd(QWidget* parent, ContextMenu::Runner menuRunner)
    : DockingPane(QStringLiteral("Workspace"), parent),
      tree_(new WorkSpaceTreeCtrl(this, std::move(menuRunner))),
      sink_(this) {
  setObjectName(QStringLiteral("WorkSpace"));
  setAllowedAreas(Qt::AllDockWidgetAreas);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  tree_->setMinimumSize(100, 100);
  setWidget(tree_);
  tree_->SetNotifyWindow(&sink_);
  GetWorkspaceManager().SetTreeCtrl(tree_);
}

WorkSpaceBarWnd::~WorkSpaceBarWnd() {
  WorkspaceManager& workspace = GetWorkspaceManager();
  // Withdraws the tree only if the manager still holds this one, so a tree registered later by
  // another pane stays in place.
  if (workspace.GetTreeCtrl() == tree_) workspace.SetTreeCtrl(nullptr);
}

bool WorkSpaceBarWnd::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return DockingPane::event(event);
  OnTreeMessage(static_cast<platform::PostedMessageEvent*>(event)->message());
  return true;
}

void WorkSpaceBarWnd::OnTreeMessage(const platform::PostedMessage& message) {
  if (message.message == USERMSG_TREE_BEGINDRAG) {
    dragged_ = static_cast<TreeNode>(message.lParam);
    return;
  }
  if (message.message != USERMSG_TREE_DROP) return;
  const WorkspaceItem* item = GetWorkspaceManager().GetItemByTreeItem(dragged_);
  if (item == nullptr || !IsMovableType(item->type)) return;
  GetWorkspaceDropRecord() = {dragged_, static_cast<TreeNode>(message.lParam)};
  PostMessageToMainFrame(kCmdMoveItem, 0, reinterpret_cast<intptr_t>(&GetWorkspaceDropRecord()));
  dragged_ = kNoNode;
}
