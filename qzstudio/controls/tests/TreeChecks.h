// Checks of the tree operations that both tree stores (memory and widget) must pass.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MessageSink.h"
#include "qzstudio/controls/TreeControl.h"

namespace treechecks {

// The branch as text: "name(child child(...))".
inline std::string Outline(const TreeStore& store, TreeNode node) {
  // Goes down recursively in the store's own child order, so one string comparison checks names,
  // nesting and order together. A leaf has no brackets.
  std::string out = store.GetText(node);
  const std::vector<TreeNode> children = store.GetChildren(node);
  if (children.empty()) return out;
  out += '(';
  for (std::size_t i = 0; i < children.size(); ++i) out += (i ? " " : "") + Outline(store, children[i]);
  return out + ')';
}

// Handles of the nodes Build made. MoveItem gives a moved branch a new handle, so the one stored
// here is dead afterwards.
struct Sample {
  TreeNode root, a, b, c, c1;
};

// root(a b c(c1)) with data 1..5 and images 10+data.
inline Sample Build(TreeStore& store) {
  Sample s;
  s.root = store.Insert(kNoNode, kInsertLast, "root");
  s.a = store.Insert(s.root, kInsertLast, "a");
  s.c = store.Insert(s.root, kInsertLast, "c");
  // Inserted after a although c is already there, which checks that a sibling handle works as a
  // position: the order becomes a, b, c.
  s.b = store.Insert(s.root, s.a, "b");
  s.c1 = store.Insert(s.c, kInsertFirst, "c1");
  int32_t data = 1;
  // The data follows this list and not the order of insertion: b gets 3, c gets 4 and c1 gets 5.
  for (TreeNode n : {s.root, s.a, s.b, s.c, s.c1}) {
    store.SetData(n, data);
    store.SetImages(n, 10 + data, 20 + data);
    ++data;
  }
  return s;
}

inline void CopyAndMove(TreeStore& store, TreeControl& tree) {
  const Sample s = Build(store);
  EXPECT_EQ(Outline(store, s.root), "root(a b c(c1))");
  tree.SetItemStateImage(s.c, 3);
  tree.SetItemOverlay(s.c, 2);
  // Without a parent the copy becomes a second top-level branch, next to the original.
  const TreeNode copy = tree.CopyItemTree(s.root, kNoNode, 2);
  ASSERT_NE(copy, kNoNode);
  EXPECT_EQ(Outline(store, copy), "root(a b c(c1))");  // the children keep their order
  const TreeNode copiedC = store.GetChildren(copy)[2];
  EXPECT_EQ(store.GetData(copiedC), 4);
  int32_t image = 0, selected = 0;
  store.GetImages(copiedC, &image, &selected);
  EXPECT_EQ(image, 14);
  EXPECT_EQ(selected, 24);
  // The state image number sits in bits 12 and up, so 0x1000 is image 1. The 3 set on the original
  // c is not carried over.
  EXPECT_EQ(tree.GetStateImageBits(copiedC), 0x1000u);  // expanded branch marked 1
  EXPECT_EQ(tree.GetItemOverlay(s.c), 2);
  EXPECT_EQ(tree.IsExpanded(copy), 1);

  std::vector<TreeNode> offered;
  // Returning 1 makes the tree use the images filled in here. The old parent c has no children
  // left after the move, so it gets the collapsed image 51, and state image 4 reads back as
  // 0x4000.
  const TreeImageCallback callback = [&](TreeNode node, TreeItemImageInfo& info) {
    offered.push_back(node);
    info.expandedImage = 50;
    info.collapsedImage = 51;
    info.stateImage = 4;
    return 1;
  };
  // A move ends with a new node and the old one gone, so callers must go on with the returned
  // handle. The new parent becomes the selected node.
  const TreeNode moved = tree.MoveItem(s.c1, s.a, 2, callback);
  ASSERT_NE(moved, kNoNode);
  EXPECT_EQ(Outline(store, s.root), "root(a(c1) b c)");
  EXPECT_FALSE(store.Exists(s.c1));
  EXPECT_EQ(offered, (std::vector<TreeNode>{s.c, s.a}));  // the emptied old parent, then the new one
  store.GetImages(s.c, &image, &selected);
  EXPECT_EQ(image, 51);
  EXPECT_EQ(tree.GetStateImageBits(s.c), 0x4000u);
  EXPECT_EQ(store.GetSelected(), s.a);
  // A node cannot be moved into itself, and a missing node cannot be moved. Both give kNoNode.
  EXPECT_EQ(tree.MoveItem(s.a, s.a, 2, callback), kNoNode);
  EXPECT_EQ(tree.MoveItem(kNoNode, s.a, 2, callback), kNoNode);

  EXPECT_EQ(tree.FindItemByData(s.root, 3), s.b);
  EXPECT_EQ(tree.FindItemByData(s.root, 99), kNoNode);
  EXPECT_EQ(tree.FindItemByData(kNoNode, 1), kNoNode);
  // The search stays inside the given branch: data 5 also belongs to the original c1, yet the
  // copy's own child is found.
  EXPECT_EQ(tree.FindItemByData(copy, 5), store.GetChildren(copiedC)[0]);
}

// Expands with images 7 and collapses with 8.
class ImageTree : public TreeControl {
 public:
  using TreeControl::TreeControl;
  // The return value 1 says that both images were supplied. ExpandAndCollapse expects 7 and 8, so
  // its tree argument has to be an ImageTree although the parameter type is the base class.
  int GetExpandImages(TreeNode, int32_t* expanded, int32_t* collapsed) override {
    *expanded = 7;
    *collapsed = 8;
    return 1;
  }
};

// The store must be empty at the start, because the last check wants no top-level node left once
// the root is deleted.
inline void ExpandAndCollapse(TreeStore& store, TreeControl& tree) {
  const Sample s = Build(store);
  EXPECT_EQ(tree.ExpandItem(s.c, 1), 1);
  int32_t image = 0, selected = 0;
  store.GetImages(s.c, &image, &selected);
  EXPECT_EQ(image, 7);
  EXPECT_EQ(tree.GetStateImageBits(s.c), 0x1000u);
  EXPECT_EQ(tree.IsExpanded(s.c), 1);
  EXPECT_EQ(tree.ExpandItem(s.c, -1), 1);  // toggles
  store.GetImages(s.c, &image, &selected);
  EXPECT_EQ(image, 8);
  EXPECT_EQ(tree.GetStateImageBits(s.c), 0x2000u);
  EXPECT_EQ(tree.IsExpanded(s.c), 0);
  // A node without children reports 0 but still gets the collapsed image 8.
  EXPECT_EQ(tree.ExpandItem(s.a, 1), 0);  // no children
  store.GetImages(s.a, &image, &selected);
  EXPECT_EQ(image, 8);
  tree.ExpandBranch(kRootBranch, 1);
  EXPECT_EQ(tree.IsExpanded(s.root), 1);
  EXPECT_EQ(tree.IsExpanded(s.c), 1);
  std::vector<TreeNode> offered;
  tree.RefreshAllItems([&](TreeNode node, TreeItemImageInfo& info) {
    offered.push_back(node);
    EXPECT_EQ(info.expanded, tree.IsExpanded(node));
    return 0;
  });
  // The root is offered once and each node below it twice in a row, so a callback must bear being
  // called again for the same node.
  EXPECT_EQ(offered, (std::vector<TreeNode>{s.root, s.a, s.a, s.b, s.b, s.c, s.c, s.c1, s.c1}));
  // c1 is the last child of c, so deleting it also collapses c, with state image 2 and not
  // expanded.
  EXPECT_EQ(tree.DeleteItemAndCollapseParent(s.c1, 1), 1);
  EXPECT_EQ(tree.IsExpanded(s.c), 0);
  EXPECT_EQ(tree.GetStateImageBits(s.c), 0x2000u);
  EXPECT_EQ(tree.DeleteItemAndCollapseParent(s.root, 1), 0);
  EXPECT_TRUE(store.GetChildren(kNoNode).empty());
}

// Allows dragging every node but the root.
class DragTree : public TreeControl {
 public:
  using TreeControl::TreeControl;
  // Until the test sets root it is kNoNode, so no real node is refused.
  int CanDragItem(TreeNode item) override { return item != root ? 1 : 0; }
  int OnDragOver(TreeNode item) override {
    over.push_back(item);
    return 0;
  }
  TreeNode root = kNoNode;
  std::vector<TreeNode> over;
};

// Takes the messages out of the queue, so the next call sees just what was posted since.
inline std::vector<platform::PostedMessage> Drain(platform::QueueMessageSink& sink) {
  std::vector<platform::PostedMessage> out;
  platform::PostedMessage m;
  while (sink.TryTake(m)) out.push_back(m);
  return out;
}

inline void DragAndDrop(TreeStore& store, DragTree& tree) {
  platform::QueueMessageSink sink;
  tree.SetNotifyWindow(&sink);
  const Sample s = Build(store);
  tree.root = s.root;
  // With no drag running Drop still succeeds and posts a drop message, with 0 as the target
  // because none has been set yet.
  EXPECT_TRUE(tree.Drop());  // a plain click before any drag
  auto posted = Drain(sink);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].message, USERMSG_TREE_DROP);
  EXPECT_EQ(posted[0].lParam, 0);

  EXPECT_FALSE(tree.BeginDrag(s.root));  // refused
  EXPECT_FALSE(tree.IsDragging());
  EXPECT_TRUE(Drain(sink).empty());

  // A branch cannot land inside itself. The drag starts and posts its begin message, but Drop
  // returns false and posts nothing.
  for (TreeNode target : {s.c, s.c1}) {  // onto itself and onto a descendant
    ASSERT_TRUE(tree.BeginDrag(s.c));
    tree.DragOver(target);
    EXPECT_FALSE(tree.Drop());
    posted = Drain(sink);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, USERMSG_TREE_BEGINDRAG);
  }

  ASSERT_TRUE(tree.BeginDrag(s.a));
  // Hovering over no node is not passed to OnDragOver, which is why the list checked below holds
  // no kNoNode. It holds c and c1 from the refused drops and then c.
  tree.DragOver(kNoNode);
  tree.DragOver(s.c);
  EXPECT_TRUE(tree.Drop());
  posted = Drain(sink);
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].message, USERMSG_TREE_BEGINDRAG);
  EXPECT_EQ(posted[0].lParam, static_cast<intptr_t>(s.a));
  EXPECT_EQ(posted[1].message, USERMSG_TREE_DROP);
  EXPECT_EQ(posted[1].lParam, static_cast<intptr_t>(s.c));
  // The target of a successful drop ends up expanded, so its children are in view.
  EXPECT_EQ(tree.IsExpanded(s.c), 1);
  EXPECT_EQ(tree.over, (std::vector<TreeNode>{s.c, s.c1, s.c}));
  EXPECT_TRUE(tree.Drop());  // a later click posts the last target again
  EXPECT_EQ(Drain(sink)[0].lParam, static_cast<intptr_t>(s.c));
}

}  // namespace treechecks
