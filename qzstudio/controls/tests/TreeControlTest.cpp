/*
 * Runs the shared treechecks on a MemoryTree with a TreeControl or one of its test variants on
 * top; the store is built first because the control is constructed over it. The last two tests
 * need no control object: one checks insert places and unknown nodes, the other the auto-scroll
 * table.
 */
#include <gtest/gtest.h>

#include "TreeChecks.h"
#include "qzstudio/controls/TreeControl.h"

namespace {

TEST(MemoryTree, CopyKeepsOrderAndMoveUsesTheImageCallback) {
  MemoryTree store;
  TreeControl tree(store);
  treechecks::CopyAndMove(store, tree);
}

TEST(MemoryTree, ExpandCollapseImagesAndWalks) {
  MemoryTree store;
  treechecks::ImageTree tree(store);
  treechecks::ExpandAndCollapse(store, tree);
}

TEST(MemoryTree, DragRules) {
  MemoryTree store;
  treechecks::DragTree tree(store);
  treechecks::DragAndDrop(store, tree);
}

TEST(MemoryTree, InsertPlacesAndMissingNodes) {
  MemoryTree store;
  const TreeNode root = store.Insert(kNoNode, kNoNode, "r");
  store.Insert(root, kInsertLast, "x");
  store.Insert(root, kInsertFirst, "w");
  EXPECT_EQ(treechecks::Outline(store, root), "r(w x)");
  // No node has the number 999, so it must fail both as the parent and as the place to insert at.
  EXPECT_EQ(store.Insert(999, kInsertLast, "y"), kNoNode);
  EXPECT_EQ(store.Insert(root, 999, "y"), kNoNode);
  store.Delete(999);
  EXPECT_EQ(store.GetText(999), "");
}

TEST(TreeControl, AutoScrollSlowness) {
  const struct {
    int distance;
    int slowness;
  } cases[] = {{0, 6}, {19, 6}, {20, 5}, {30, 5}, {39, 5}, {40, 4}, {99, 2}, {100, 1}, {500, 1}};
  // The expected values fit 6 - distance / 20 in whole numbers, never below 1: 39 gives 5, 99
  // gives 2, 500 gives 1.
  for (const auto& c : cases) EXPECT_EQ(TreeControl::AutoScrollSlowness(c.distance), c.slowness) << c.distance;
}

}  // namespace
