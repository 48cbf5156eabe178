// The WorkSpace pane: the docking pane titled "Workspace" that holds the workspace's
// tree. It registers the tree with the workspace when it is made, and turns the
// tree's drag messages into a move request to the main frame: a dropped folder,
// sheet or script posts kCmdMoveItem with the drop record.
#pragma once

#include <QEvent>

#include "platform/qt/QtMessageSink.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/dockingpanes/DockingPane.h"
#include "qzstudio/workspacepane/WorkSpaceTreeCtrl.h"

// The last drop, until the main frame has handled the message that points to it.
struct WorkspaceDropRecord {
  TreeNode dragged = kNoNode;
  TreeNode target = kNoNode;
};
WorkspaceDropRecord& GetWorkspaceDropRecord();

class WorkSpaceBarWnd : public DockingPane {
 public:
  static constexpr int kPaneId = kCmdViewWorkspace;  // the id of the command that shows or hides it

  explicit WorkSpaceBarWnd(QWidget* parent = nullptr, ContextMenu::Runner menuRunner = {});
  ~WorkSpaceBarWnd() override;

  WorkSpaceTreeCtrl& GetTree() { return *tree_; }
  TreeNode GetDraggedNode() const { return dragged_; }

 protected:
  bool event(QEvent* event) override;

 private:
  void OnTreeMessage(const platform::PostedMessage& message);

  WorkSpaceTreeCtrl* tree_;
  platform::QtMessageSink sink_;
  TreeNode dragged_ = kNoNode;
};
