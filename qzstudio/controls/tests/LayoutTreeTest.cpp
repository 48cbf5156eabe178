/*
 * Checks how a layout tree of groups, texts and controls places its items, draws itself and moves
 * the controls' windows. A tree is built with the Add calls under the root or a group, then
 * ArrangeDefault lays it out and Arrange fits it to a given area. These fill the nodes' rects, to
 * which MoveWindows adds an offset. No real window or screen is needed: drawing goes to a
 * recording device context and moves go to a callback, so the tests compare call texts and
 * rectangles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/Format.h"
#include "platform/RecordingDC.h"
#include "qzstudio/controls/LayoutTree.h"

namespace {

// Just the two distinct addresses count, as window handles; the values are never read.
int window1, window2;  // stand-ins for control windows

TEST(LayoutTree, LoneControlScalesBetweenMinimumAndNominal) {
  LayoutTree tree;
  LayoutNode* control = tree.AddControl("c", 0, 0, 100, 20, 180, 22, tree.GetRoot(), &window1);
  tree.ArrangeDefault();
  EXPECT_DOUBLE_EQ(control->widthPercentage, 100.0);
  // The root keeps 16 pixels free on each side, so an area of 150 leaves 150 - 32 = 118. An area
  // of 100 leaves 68, which is raised to the minimum of 100, and wide areas stop at the nominal
  // 180.
  const struct {
    int32_t area;
    int32_t width;
  } cases[] = {{300, 180}, {150, 118}, {100, 100}, {8000, 180}};
  for (const auto& c : cases) {
    tree.Arrange(0, 0, c.area, 300, 0);
    EXPECT_EQ(control->rect.left, 16);
    EXPECT_EQ(control->rect.Width(), c.width) << c.area;
  }
}

TEST(LayoutTree, MinimumAboveNominalGivesTheNominal) {
  LayoutTree tree;
  // The minimum height of 24 is above the nominal 22, and the nominal one wins although the area
  // has room for 24.
  LayoutNode* control = tree.AddControl("c", 0, 0, 50, 24, 80, 22, tree.GetRoot(), &window1);
  tree.ArrangeDefault();
  tree.Arrange(0, 0, 400, 400, 0);
  EXPECT_EQ(control->rect.Height(), 22);
}

// The owner's measure of what an item needs wins over its share, its minimum and its
// nominal size.
TEST(LayoutTree, AnItemIsNeverSmallerThanItNeeds) {
  // A need of 0 asks for nothing, so an area of 100 gives the bare share of 100 - 32 = 68. A need
  // of 120 lifts that to 120, one of 250 goes past the nominal 180, and one of 150 changes nothing
  // where the item gets 180 anyway.
  const struct {
    int32_t area;
    int32_t needed;
    int32_t width;
  } kCases[] = {{300, 0, 180}, {100, 0, 68}, {100, 120, 120}, {300, 250, 250}, {300, 150, 180}};
  for (const auto& c : kCases) {
    LayoutTree tree;
    LayoutNode* control = tree.AddControl("c", 0, 0, 40, 20, 180, 22, tree.GetRoot(), &window1);
    control->neededWidth = c.needed;
    control->neededHeight = 30;
    tree.ArrangeDefault();
    tree.Arrange(0, 0, c.area, 300, 0);
    EXPECT_EQ(control->rect.Width(), c.width) << c.area << " " << c.needed;
    EXPECT_EQ(control->rect.Height(), 30) << c.area << " " << c.needed;
  }
}

// Arranged in the size it needs, every item lies inside the root's edge (its rows'
// gaps may reach into the root's inset); a pixel less in either direction and one
// does not. The last arrangement stays.
TEST(LayoutTree, TheNeededSizeIsTheSmallestThatHoldsEveryItem) {
  LayoutTree tree;
  LayoutNode* group = tree.AddGroup("g", 0, 0, 0, 0, 0, tree.GetRoot(), "Selection");
  LayoutNode* text = tree.AddText("Select", 0, 40, 14, 100, 22, group);
  LayoutNode* combo = tree.AddControl("combo", 0, 0, 40, 24, 180, 24, group, &window1);
  LayoutNode* list = tree.AddControl("list", 0, 1, 40, 80, 400, 400, tree.GetRoot(), &window2);
  combo->neededWidth = 150;
  tree.ArrangeDefault();
  tree.Arrange(0, 0, 500, 600, 0);
  // A copy is needed here, since list points at the live node: NeededSize must leave the node's
  // rect as the last Arrange set it.
  const platform::Rect before = list->rect;
  const platform::Size needed = tree.NeededSize();
  EXPECT_EQ(list->rect, before);
  // Reads the nodes' rects anew at each call, so it follows each Arrange below.
  const auto reach = [&] {
    platform::Point far{0, 0};
    for (const LayoutNode* node : {group, text, combo, list}) {
      far.x = std::max(far.x, node->rect.right);
      far.y = std::max(far.y, node->rect.bottom);
    }
    return far;
  };
  tree.Arrange(0, 0, needed.cx, needed.cy, 0);
  EXPECT_LE(reach().x, needed.cx - 2);
  EXPECT_LE(reach().y, needed.cy - 2);
  // At the smallest size the combo shrinks from its nominal 180 to exactly its need of 150, not to
  // its minimum of 40.
  EXPECT_EQ(combo->rect.Width(), 150);
  // With one pixel less the limit moves from needed.cx - 2 to needed.cx - 3, and the items must
  // now reach past it. This proves the needed width to be the smallest and not merely enough; the
  // height is tested the same way.
  tree.Arrange(0, 0, needed.cx - 1, needed.cy, 0);
  EXPECT_GT(reach().x, needed.cx - 3);
  tree.Arrange(0, 0, needed.cx, needed.cy - 1, 0);
  EXPECT_GT(reach().y, needed.cy - 3);
}

TEST(LayoutTree, CaptionsAddFourteenAndSitAboveTheGroup) {
  LayoutTree tree;
  LayoutNode* group = tree.AddGroup("g", 0, 0, 0, 0, 0, tree.GetRoot(), "Settings");
  LayoutNode* plain = tree.AddControl("a", 0, 0, 10, 10, 60, 20, group, &window1);
  LayoutNode* labeled = tree.AddLabeledControl("b", 0, 1, 10, 10, 60, 20, group, &window2, "Speed");
  tree.ArrangeDefault();
  // Row 0 has no caption but a gap of 8 below, which makes 28; row 1 is the last, so it has no gap
  // but the caption's 14, which makes 34.
  EXPECT_EQ(group->rows[0]->height, 20 + 8);  // not the last row: the gap below
  EXPECT_EQ(group->rows[1]->height, 20 + 14);
  EXPECT_EQ(labeled->rect.top - labeled->captionRect.top, 14);
  EXPECT_EQ(plain->rect.top, group->rect.top + 16);
  EXPECT_EQ(group->captionRect.top, group->rect.top - 5);
  EXPECT_EQ(group->captionRect.left, group->rect.left + 8);
  platform::RecordingDC dc;
  // The group's own caption is drawn before those of its children, and the plain control adds
  // none, hence two texts in this order.
  tree.Draw(dc, LayoutOffset{});
  const auto texts = dc.CallsStartingWith("DrawText");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("Settings"), std::string::npos);
  EXPECT_NE(texts[1].find("Speed"), std::string::npos);
}

TEST(LayoutTree, GroupsDrawABumpEdge) {
  LayoutTree tree;
  LayoutNode* group = tree.AddPlainGroup("g", 0, 0, 0, 0, 0, tree.GetRoot());
  tree.AddControl("c", 0, 0, 10, 10, 60, 20, group, &window1);
  tree.ArrangeDefault();
  platform::RecordingDC dc;
  tree.Draw(dc, LayoutOffset{0, 0, false});
  const platform::Rect r = group->rect;
  // Raised outer ring (light top-left, grey bottom-right), sunken inner ring.
  const std::vector<std::string> expected = {
      "Pen(solid,1,0xFFFFFF)",
      platform::Format("Polyline(%ld,%ld %ld,%ld %ld,%ld)", r.left, r.bottom - 1, r.left, r.top, r.right - 1, r.top),
      "Pen(solid,1,0x808080)",
      platform::Format("Polyline(%ld,%ld %ld,%ld %ld,%ld)", r.right - 1, r.top, r.right - 1, r.bottom - 1, r.left - 1,
                       r.bottom - 1),
      "Pen(solid,1,0x808080)",
      platform::Format("Polyline(%ld,%ld %ld,%ld %ld,%ld)", r.left + 1, r.bottom - 2, r.left + 1, r.top + 1,
                       r.right - 2, r.top + 1),
      "Pen(solid,1,0xFFFFFF)",
  };
  const std::vector<std::string>& calls = dc.Calls();
  // The search is for the first polyline, whose coordinates belong to this group, because the same
  // white pen may also occur earlier. Its pen call is the one just before, so the compared range
  // starts one step back, which the ASSERT_GE makes possible.
  const auto first = std::find(calls.begin(), calls.end(), expected[1]);
  ASSERT_NE(first, calls.end());
  ASSERT_GE(first - calls.begin(), 1);
  EXPECT_EQ(std::vector<std::string>(first - 1, first - 1 + 7), expected);
  EXPECT_EQ(dc.CallsStartingWith("Rectangle").size(), 0u);
}

TEST(LayoutTree, MissingRowIsAppended) {
  LayoutTree tree;
  LayoutNode* group = tree.AddPlainGroup("g", 0, 0, 0, 0, 0, tree.GetRoot());
  tree.AddText("t0", 0, 0, 0, 10, 10, group);
  tree.AddText("t1", 1, 0, 0, 10, 10, group);
  // Row 5 is asked for while the group has rows 0 and 1. The control goes into one new row at
  // index 2, with no empty rows in between.
  tree.AddControl("c", 0, 5, 0, 0, 10, 10, group, &window1);
  ASSERT_EQ(group->rows.size(), 3u);
  EXPECT_EQ(group->rows[2]->items[0]->name, "c");
  EXPECT_EQ(tree.SetRowName(group, 2, "third"), 1);
  // Naming a row, unlike adding an item, creates none: index 3 is past the end and gives 0.
  EXPECT_EQ(tree.SetRowName(group, 3, "none"), 0);
  EXPECT_EQ(tree.AddControl("x", 0, 0, 0, 0, 1, 1, nullptr, &window1), nullptr);
}

TEST(LayoutTree, WindowsMoveWithTheOffsetAndCombosDropUnlessDragging) {
  LayoutTree tree;
  tree.AddControl("edit", 0, 0, 10, 10, 100, 20, tree.GetRoot(), &window1);
  tree.AddControl("combo", 1, 0, 10, 10, 100, 20, tree.GetRoot(), &window2);
  tree.AddText("text", 1, 10, 10, 50, 12, tree.GetRoot(), kLayoutFramed);
  tree.ArrangeDefault();
  tree.Arrange(0, 0, 400, 300, 0);
  std::map<void*, platform::Rect> moved;
  const LayoutMover record = [&moved](void* window, const platform::Rect& r) { moved[window] = r; };
  tree.MoveWindows(LayoutOffset{0, -50, true}, record);
  // The text has no window and is left out, so two entries remain. With the offset of -50 the top
  // goes from 16 to -34, and the combo starts at 16 + 100 + 8 = 124, a gap of 8 after the edit.
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved[&window1], (platform::Rect{16, -34, 116, -14}));
  EXPECT_EQ(moved[&window2], (platform::Rect{124, -34, 224, -14}));  // plain height while dragging
  // The map keeps the latest rect of each window, so this call replaces the dragged one. Without a
  // drag the combo's window gets 200 pixels on top of its own 20, room for the dropped list.
  tree.MoveWindows(LayoutOffset{0, 0, false}, record);
  EXPECT_EQ(moved[&window2].Height(), 20 + 200);
}

}  // namespace
