// The shortcut bar's grid without a window: cell sizes, columns, rows to scroll
// through, cells and hits, groups and the selection brought into view.
#include <gtest/gtest.h>

#include <string>

#include "qzstudio/librarybar/ShortcutBarModel.h"

namespace {

using Model = ShortcutBarModel;

// `count` items of 32 x 32 pictures, the first `inFirst` in group 1, the rest in 2.
Model MakeBar(int count, int inFirst = 0) {
  Model bar;
  bar.AddGroup("Logic", 1);
  bar.AddGroup("Timers", 2);
  for (int n = 0; n < count; ++n) bar.AddItem("C" + std::to_string(n), nullptr, {32, 32}, n < inFirst ? 1 : 2);
  return bar;
}

TEST(ShortcutBarModel, CellSizeAndColumns) {
  struct Case {
    platform::Size bitmap;
    platform::Size name;
    int32_t width;
    int32_t cellWidth;
    int32_t cellHeight;
    int columns;
  };
  const Case cases[] = {
      {{32, 32}, {120, 12}, 400, 96, 48, 3},  // names wider than three pictures are cut to 3 x 32
      {{32, 32}, {50, 12}, 400, 50, 48, 6},   // (400 - 48) / 54 = 6
      {{60, 40}, {20, 12}, 300, 60, 56, 3},   // (300 - 48) / 64 = 3
      {{20, 20}, {20, 10}, 2000, 20, 34, 6},  // wide bars hold at most six columns
      {{60, 40}, {20, 12}, 100, 60, 56, 1},   // at least one column
      {{0, 0}, {50, 12}, 400, 50, 16, 6},     // components without pictures: the names decide
  };
  for (const Case& c : cases) {
    Model bar;
    bar.AddItem("X", nullptr, c.bitmap, 1);
    bar.Layout(c.width, 300, c.name);
    EXPECT_EQ(bar.CellWidth(), c.cellWidth) << c.width;
    EXPECT_EQ(bar.CellHeight(), c.cellHeight) << c.width;
    EXPECT_EQ(bar.Columns(), c.columns) << c.width;
  }
}

TEST(ShortcutBarModel, UnderThirtyTwoPixelsNothingIsLaidOut) {
  for (const platform::Size size : {platform::Size{31, 200}, platform::Size{200, 31}}) {
    Model bar = MakeBar(3);
    bar.Layout(size.cx, size.cy, {40, 12});
    EXPECT_FALSE(bar.IsLaidOut());
    EXPECT_EQ(bar.HitTest({10, 10}), Model::kNone);
  }
  Model bar = MakeBar(3);
  bar.Layout(32, 32, {40, 12});
  EXPECT_TRUE(bar.IsLaidOut());
}

TEST(ShortcutBarModel, LastFirstRowOfTheShownItems) {
  struct Case {
    int items;
    int last;
  };
  for (const Case c : {Case{9, 2}, Case{8, 2}, Case{6, 1}, Case{1, 0}, Case{0, 0}}) {
    Model three = MakeBar(c.items + 4, 4);  // four items of group 1 are not shown
    three.Layout(156, 300, {32, 12});       // (156 - 48) / 36 = 3 columns
    three.SetGroupFilter(2);
    EXPECT_EQ(three.Columns(), 3);
    EXPECT_EQ(three.LastFirstRow(), c.last) << c.items;
  }
}

TEST(ShortcutBarModel, ContentAndScrollBarRectangles) {
  Model bar = MakeBar(4);
  bar.Layout(300, 400, {40, 12});
  EXPECT_EQ(bar.ContentRect(), (platform::Rect{0, 0, 276, 399}));
  EXPECT_EQ(bar.ScrollBarRect(), (platform::Rect{277, 0, 299, 399}));
  EXPECT_EQ(bar.Flags(), Model::kLayoutValid | Model::kScrollBarShown);
  EXPECT_EQ(bar.VisibleRows(), (300 - 4) / (48 + 4));
  bar.Layout(40, 400, {40, 12});  // 40 - 24 < 20: no scroll bar
  EXPECT_EQ(bar.ContentRect().right, 39);
  EXPECT_EQ(bar.Flags(), Model::kLayoutValid);
}

TEST(ShortcutBarModel, CellsFollowTheFilterAndTheFirstRow) {
  Model bar = MakeBar(10, 4);
  bar.Layout(156, 300, {32, 12});  // three columns of 36 x 48 cells
  ASSERT_EQ(bar.Columns(), 3);
  const int32_t x0 = 132 / 2 - 32 * 3 / 2;
  EXPECT_EQ(bar.CellRect(4), (platform::Rect{x0 + 36 + 2, 54, x0 + 36 + 2 + 36, 54 + 51}));
  bar.SetGroupFilter(2);
  EXPECT_EQ(bar.CellRect(3), std::nullopt);  // group 1
  EXPECT_EQ(bar.CellRect(4), (platform::Rect{x0 + 2, 2, x0 + 2 + 36, 2 + 51}));
  // Edges belong to the cell (the first of two that share one).
  EXPECT_EQ(bar.HitTest({x0 + 2, 2}), 4);
  EXPECT_EQ(bar.HitTest({x0 + 38, 53}), 4);
  EXPECT_EQ(bar.HitTest({x0 + 40, 20}), 5);
  EXPECT_EQ(bar.HitTest({x0 + 2, 54}), 7);
  EXPECT_EQ(bar.HitTest({x0 + 1, 20}), Model::kNone);
  EXPECT_EQ(bar.HitTest({x0 + 2 + 3 * 36 + 5, 20}), Model::kNone);
  bar.ScrollTo(1);
  EXPECT_EQ(bar.CellRect(4), std::nullopt);
  EXPECT_EQ(bar.CellRect(7), (platform::Rect{x0 + 2, 2, x0 + 2 + 36, 2 + 51}));
  bar.ScrollTo(5);
  EXPECT_EQ(bar.FirstRow(), bar.LastFirstRow());
}

TEST(ShortcutBarModel, SelectingBringsTheCellIntoView) {
  Model bar = MakeBar(60);
  bar.Layout(156, 300, {32, 12});  // 20 rows of three, about five visible
  bar.Select(50);                  // row 16
  EXPECT_EQ(bar.GetSelected(), 50);
  const int first = bar.FirstRow();
  EXPECT_GT(first, 10);
  EXPECT_LE(bar.CellRect(50)->bottom, bar.ContentRect().bottom);
  bar.Select(1);  // above the first row: from the top again
  EXPECT_EQ(bar.FirstRow(), 0);
  bar.ScrollTo(10);
  bar.Layout(156, 300, {32, 12});  // a selection above the shown rows comes two rows from the top
  EXPECT_EQ(bar.FirstRow(), 0);
  bar.Select(45);
  bar.ScrollTo(17);
  bar.Layout(156, 300, {32, 12});
  EXPECT_EQ(bar.FirstRow(), 13);
  // Cells wider than the bar: the selected one's row comes to the top, no further.
  Model wide = MakeBar(30);
  wide.Layout(60, 300, {200, 12});
  wide.Select(0);
  EXPECT_EQ(wide.FirstRow(), 0);
  wide.Select(20);
  EXPECT_LE(wide.FirstRow(), 20);
  EXPECT_TRUE(wide.CellRect(20).has_value());
}

TEST(ShortcutBarModel, GroupsBeginWithAllGroups) {
  Model bar;
  EXPECT_EQ(bar.AddGroup("Logic", 1), 1);
  EXPECT_EQ(bar.AddGroup("Timers", 2), 2);
  ASSERT_EQ(bar.Groups().size(), 3u);
  EXPECT_EQ(bar.Groups()[0].name, "ALL GROUPS");
  EXPECT_EQ(bar.FindGroupByName("Timers")->id, 2);
  EXPECT_EQ(bar.FindGroupById(Model::kAllGroups)->name, "ALL GROUPS");
  EXPECT_EQ(bar.FindGroupByName("timers"), nullptr);
  bar.AddItem("TON", nullptr, {32, 32}, 2);
  EXPECT_EQ(bar.FindItem("TON"), 0);
  EXPECT_EQ(bar.FindItem("ton"), Model::kNone);
  bar.Clear();
  EXPECT_TRUE(bar.Groups().empty());
  EXPECT_EQ(bar.GetSelected(), std::nullopt);
}

}  // namespace
