// Operations on the workspace's tree that the model and the pane share: expanding
// and collapsing with the folder images chosen by the node's data, and walking a
// branch.
#pragma once

#include <cstdint>
#include <functional>

#include "qzstudio/controls/TreeControl.h"

inline constexpr int kExpandNode = 1;
inline constexpr int kCollapseNode = 0;
inline constexpr int kToggleNode = 255;

// Node kinds that matter to the tree's users.
inline constexpr uint32_t kWorkspaceNodeKind = 0x01;
inline constexpr uint32_t kSourceFolderNodeKind = 0x04;
inline constexpr uint32_t kUserFolderNodeKind = 0x05;
inline constexpr uint32_t kSheetNodeKind = 0x06;

// The kind of a node: the high byte of its data.
inline constexpr uint32_t NodeKind(int32_t data) { return static_cast<uint32_t>(data) >> 24; }

// Mode 1 expands, 0 collapses, 255 toggles. Source Files folders show images 6 open
// and 5 closed, user folders 3 and 2; other nodes change only their expansion.
int SetExpandState(TreeControl& tree, TreeNode node, int mode);
// SetExpandState on the node and on every node below it; kRootBranch: the first root.
void SetBranchExpandState(TreeControl& tree, TreeNode node, int mode);

using BranchVisitor = std::function<void(TreeNode node, TreeNode parent, int32_t data)>;
// Visits the node and everything below it, a parent before its children.
void WalkBranch(const TreeStore& store, TreeNode node, TreeNode parent, const BranchVisitor& visit);
