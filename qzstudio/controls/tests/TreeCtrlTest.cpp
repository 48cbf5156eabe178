/*
 * Runs the shared treechecks on the Qt widget, which is passed as both the store and the control.
 * The remaining tests need a shown widget: one sends mouse events to the viewport and reads the
 * messages posted to a sink, the other calls the auto-scroll tick directly and watches the scroll
 * bar.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "TreeChecks.h"
#include "qzstudio/controls/kQC_TreeCtrl.h"

namespace {

TEST(TreeWidget, CopyKeepsOrderAndMoveUsesTheImageCallback) {
  kQC_TreeCtrl tree;
  treechecks::CopyAndMove(tree, tree);
}

class ImageWidget : public kQC_TreeCtrl {
 public:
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
  // Refuses the root alone, which gives the drag test one item of each kind; the test must set
  // root after building the tree.
  int CanDragItem(TreeNode item) override { return item != root ? 1 : 0; }
  TreeNode root = kNoNode;
};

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
  // Five pixels more than Qt's start distance, so the move is long enough to count as a drag and a
  // refusal can only come from CanDragItem.
  const QPoint far(0, QApplication::startDragDistance() + 5);

  QTest::mousePress(port, Qt::LeftButton, {}, CentreOf(tree, s.root));
  QTest::mouseMove(port, CentreOf(tree, s.root) + far);
  EXPECT_FALSE(tree.IsDragging());
  EXPECT_FALSE(tree.IsAutoScrolling());
  QTest::mouseRelease(port, Qt::LeftButton, {}, CentreOf(tree, s.root) + far);
  // Empties the sink, so that the messages read at the end belong to the second drag.
  treechecks::Drain(sink);

  QTest::mousePress(port, Qt::LeftButton, {}, CentreOf(tree, s.a));
  QTest::mouseMove(port, CentreOf(tree, s.a) + far);
  EXPECT_TRUE(tree.IsDragging());
  EXPECT_TRUE(tree.IsAutoScrolling());
  QTest::mouseMove(port, CentreOf(tree, s.c));
  QTest::mouseRelease(port, Qt::LeftButton, {}, CentreOf(tree, s.c));
  EXPECT_FALSE(tree.IsAutoScrolling());
  const auto posted = treechecks::Drain(sink);
  // Must stop the test on failure: with fewer than two messages, size() - 2 below would wrap
  // around.
  ASSERT_GE(posted.size(), 2u);
  EXPECT_EQ(posted[posted.size() - 2].message, USERMSG_TREE_BEGINDRAG);
  EXPECT_EQ(posted.back().message, USERMSG_TREE_DROP);
  EXPECT_EQ(posted.back().lParam, static_cast<intptr_t>(s.c));
}

TEST(TreeWidget, AutoScrollStepsByTheSlowness) {
  DragWidget tree;
  TreeNode last = kNoNode;
  for (int i = 0; i < 200; ++i) last = tree.Insert(kNoNode, kInsertLast, "item " + std::to_string(i));
  tree.resize(200, 150);
  tree.show();
  tree.scrollToItem(tree.ItemOf(last));
  const int start = tree.verticalScrollBar()->value();
  // A position above 0 shows that the 200 items overflow the viewport and leave room to scroll up.
  ASSERT_GT(start, 0);
  // 30 pixels beyond the edge zone above the top: one line every 5 ticks.
  for (int tick = 1; tick <= 10; ++tick) tree.AutoScrollTick(QPoint(50, -20));
  // A distance of 30 has slowness 5, so 10 ticks move 10 / 5 = 2 lines.
  EXPECT_EQ(tree.verticalScrollBar()->value(), start - 2);
  // This far out the slowness is 1 and each tick moves a line: 4 more lines on top of the 2 make
  // 6.
  for (int tick = 1; tick <= 4; ++tick) tree.AutoScrollTick(QPoint(50, -200));
  EXPECT_EQ(tree.verticalScrollBar()->value(), start - 6);
}

}  // namespace
