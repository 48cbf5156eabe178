/*
 * Changes the expansion of tree nodes together with the folder image their kind calls for, and
 * walks branches depth first by recursion over the tree's store.
 */
#include "qzstudio/workspace/WorkspaceTree.h"

int SetExpandState(TreeControl& tree, TreeNode node, int mode) {
  const int expand = mode == kToggleNode ? !tree.IsExpanded(node) : mode != kCollapseNode;
  const uint32_t kind = NodeKind(tree.GetItemData(node));
  if (kind == kSourceFolderNodeKind) return tree.SetExpandState(node, expand, 1, 6, 5);
  if (kind == kUserFolderNodeKind) return tree.SetExpandState(node, expand, 1, 3, 2);
  return tree.SetExpandState(node, expand, 0, 0, 0);
}

void SetBranchExpandState(TreeControl& tree, TreeNode node, int mode) {
  const TreeStore& store = tree.Store();
  if (node == kRootBranch) node = store.GetFirstRoot();
  if (!store.HasChildren(node)) return;
  SetExpandState(tree, node, mode);
  // The mode goes down unchanged, so kToggleNode flips each node by its own state. A node without
  // children returned above and keeps its image.
  for (const TreeNode child : store.GetChildren(node)) SetBranchExpandState(tree, child, mode);
}

void WalkBranch(const TreeStore& store, TreeNode node, TreeNode parent, const BranchVisitor& visit) {
  visit(node, parent, store.GetData(node));
  for (const TreeNode child : store.GetChildren(node)) WalkBranch(store, child, node, visit);
}
