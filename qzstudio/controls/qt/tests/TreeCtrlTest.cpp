/*
 * Tests the tree widget: copying and moving branches, expand images, mouse dragging, hit testing
 * and automatic scrolling. The checks for copying and expanding live in treechecks, which also
 * builds the sample tree with the nodes root, a, c and c1 used here. Drag tests send mouse events
 * to the viewport and then drain a message sink to see what was posted. A drag also starts the
 * scroll timer and shows a drag image, and both must be gone after the button is released.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "qzstudio/controls/qt/kQC_TreeCtrl.h"
#include "qzstudio/controls/tests/TreeChecks.h"

namespace {

TEST(TreeWidget, CopyKeepsOrderAndMoveUsesTheImageCallback) {
  kQC_TreeCtrl tree;
  treechecks::CopyAndMove(tree, tree);
}

class ImageWidget : public kQC_TreeCtrl {
 public:
  // Gives the same pair for any node, 7 when expanded and 8 when collapsed, so the shared checks
  // can tell which state was applied.
  int GetExpandImages(TreeNode, int32_t* expanded, int32_t* collapsed) override {
    *expanded = 7;
    *collapsed = 8;
    return 1;
  }
};

TEST(TreeWidget, ExpandCollapseImagesAndWalks) {
  ImageWidget tree;
  treechecks::ExpandAndCollapse(tree, tree);
}

class DragWidget : public kQC_TreeCtrl {
 public:
  // Refuses only the node stored in root. While root is still kNoNode, the nodes of the sample can
  // all be dragged, which the drop test relies on.
  int CanDragItem(TreeNode item) override { return item != root ? 1 : 0; }
  TreeNode root = kNoNode;
};

// The point is in viewport coordinates and needs a visible row, so the tests expand the branches
// before they ask for it.
QPoint CentreOf(kQC_TreeCtrl& tree, TreeNode node) { return tree.visualItemRect(tree.ItemOf(node)).center(); }

TEST(TreeWidget, MouseDragRunsTheTimerOnlyForDraggableItems) {
  DragWidget tree;
  platform::QueueMessageSink sink;
  tree.SetNotifyWindow(&sink);
  const treechecks::Sample s = treechecks::Build(tree);
  tree.root = s.root;
  tree.ExpandBranch(kRootBranch, 1);
  tree.resize(300, 400);
  tree.show();
  QWidget* port = tree.viewport();
  // Qt treats a movement as a drag only beyond this distance; the 5 extra pixels pass it for
  // certain.
  const QPoint far(0, QApplication::startDragDistance() + 5);

  QTest::mousePress(port, Qt::LeftButton, {}, CentreOf(tree, s.root));
  QTest::mouseMove(port, CentreOf(tree, s.root) + far);
  EXPECT_FALSE(tree.IsDragging());
  EXPECT_FALSE(tree.IsAutoScrolling());
  EXPECT_EQ(tree.GetDragImage(), nullptr);
  QTest::mouseRelease(port, Qt::LeftButton, {}, CentreOf(tree, s.root) + far);
  // Throws away what building the tree and the refused drag posted, so the later check sees only
  // the second drag.
  treechecks::Drain(sink);

  QTest::mousePress(port, Qt::LeftButton, {}, CentreOf(tree, s.a));
  QTest::mouseMove(port, CentreOf(tree, s.a) + far);
  EXPECT_TRUE(tree.IsDragging());
  EXPECT_TRUE(tree.IsAutoScrolling());
  QTest::mouseMove(port, CentreOf(tree, s.c));
  ASSERT_NE(tree.GetDragImage(), nullptr);
  EXPECT_TRUE(tree.GetDragImage()->isVisible());
  const int offset = kQC_TreeCtrl::kDragImageOffset;
  // The drag image is a window of its own, so its place is the pointer in global coordinates plus
  // the offset in both directions.
  EXPECT_EQ(tree.GetDragImage()->pos(), port->mapToGlobal(CentreOf(tree, s.c)) + QPoint(offset, offset));
  QTest::mouseRelease(port, Qt::LeftButton, {}, CentreOf(tree, s.c));
  EXPECT_FALSE(tree.IsAutoScrolling());
  EXPECT_EQ(tree.GetDragImage(), nullptr);
  const auto posted = treechecks::Drain(sink);
  ASSERT_GE(posted.size(), 2u);
  // Other messages may come before the drag, so only the last two are compared: the start of the
  // drag and then the drop with its target node.
  EXPECT_EQ(posted[posted.size() - 2].message, USERMSG_TREE_BEGINDRAG);
  EXPECT_EQ(posted.back().message, USERMSG_TREE_DROP);
  EXPECT_EQ(posted.back().lParam, static_cast<intptr_t>(s.c));
}

TEST(TreeWidget, DropOnItselfOrADescendantPostsNothing) {
  DragWidget tree;
  platform::QueueMessageSink sink;
  tree.SetNotifyWindow(&sink);
  const treechecks::Sample s = treechecks::Build(tree);
  tree.ExpandBranch(kRootBranch, 1);
  tree.resize(300, 400);
  tree.show();
  QWidget* port = tree.viewport();
  const QPoint far(0, QApplication::startDragDistance() + 5);
  // The node c itself and its child c1 are both refused as targets, since a branch cannot be moved
  // into itself. The start of the drag then stays the last message.
  for (const TreeNode target : {s.c, s.c1}) {
    treechecks::Drain(sink);
    QTest::mousePress(port, Qt::LeftButton, {}, CentreOf(tree, s.c));
    QTest::mouseMove(port, CentreOf(tree, s.c) + far);
    QTest::mouseMove(port, CentreOf(tree, target));
    QTest::mouseRelease(port, Qt::LeftButton, {}, CentreOf(tree, target));
    const auto posted = treechecks::Drain(sink);
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().message, USERMSG_TREE_BEGINDRAG);
    EXPECT_FALSE(tree.IsAutoScrolling());
  }
}

TEST(TreeWidget, HitTestTellsWhereOnANodeAPointLies) {
  kQC_TreeCtrl tree;
  QPixmap image(16, 16);
  image.fill(Qt::blue);
  tree.SetImageLists({image, image}, {image, image, image});
  const treechecks::Sample s = treechecks::Build(tree);
  tree.SetItemImages(s.root, 0, 0);
  tree.SetItemImages(s.c, 1, 1);
  tree.SetItemStateImage(s.c, 2);
  tree.ExpandBranch(kRootBranch, 1);
  tree.resize(300, 400);
  tree.show();
  // The state image and the item image sit side by side, so two 16 pixel images need an icon 32
  // wide.
  EXPECT_EQ(tree.iconSize(), QSize(32, 16));
  const QRect c = tree.visualItemRect(tree.ItemOf(s.c));
  const QRect a = tree.visualItemRect(tree.ItemOf(s.a));
  const int y = c.center().y();
  // Offsets count from the left edge of the row's rectangle: -5 hits the button, 8 the state image
  // in pixels 0 to 15, 26 the item image in 16 to 31, 48 the text and 250 the space after it. For
  // node a, one more indentation to the left is plain indent. Heights -5 and 900 lie outside the
  // widget, while 390 is inside it but below the last row.
  const struct {
    QPoint at;
    TreeNode node;
    uint32_t flags;
  } cases[] = {
      {{c.left() - 5, y}, s.c, kTreeHitButton},
      {{a.left() - tree.indentation() - 5, a.center().y()}, s.a, kTreeHitIndent},
      {{c.left() + 8, y}, s.c, kTreeHitStateIcon},
      {{c.left() + 26, y}, s.c, kTreeHitIcon},
      {{c.left() + 48, y}, s.c, kTreeHitLabel},
      {{c.left() + 250, y}, s.c, kTreeHitRight},
      {{20, 390}, kNoNode, kTreeHitNowhere},
      {{20, -5}, kNoNode, kTreeHitAbove},
      {{20, 900}, kNoNode, kTreeHitBelow},
  };
  for (const auto& h : cases) {
    uint32_t flags = 0;
    EXPECT_EQ(tree.HitTest(h.at, &flags), h.node) << h.at.x() << "," << h.at.y();
    EXPECT_EQ(flags, h.flags) << h.at.x() << "," << h.at.y();
  }
}

TEST(TreeWidget, AutoScrollStepsByTheSlowness) {
  DragWidget tree;
  TreeNode last = kNoNode;
  for (int i = 0; i < 200; ++i) last = tree.Insert(kNoNode, kInsertLast, "item " + std::to_string(i));
  tree.resize(200, 150);
  tree.show();
  // Starts at the bottom so that there are lines to scroll back up through.
  tree.scrollToItem(tree.ItemOf(last));
  const int start = tree.verticalScrollBar()->value();
  ASSERT_GT(start, 0);
  // 30 pixels beyond the edge zone above the top: one line every 5 ticks.
  for (int tick = 1; tick <= 10; ++tick) tree.AutoScrollTick(QPoint(50, -20));
  // Ten ticks at one line per five ticks move the list up by 2.
  EXPECT_EQ(tree.verticalScrollBar()->value(), start - 2);
  for (int tick = 1; tick <= 4; ++tick) tree.AutoScrollTick(QPoint(50, -200));
  // Far above the top each tick scrolls a whole line, so four ticks add 4 to the earlier 2.
  EXPECT_EQ(tree.verticalScrollBar()->value(), start - 6);
}

}  // namespace
