/*
 * Checks how areas and points choose objects on a small fixed sheet, how groups follow a chosen
 * member, and when a selection becomes a history step. The fixture builds one component with two
 * labels in its group and a separate small object lying inside the component's area.
 * SelectByRecord changes the selection directly, while ApplySelection also records it and advances
 * the clock if something changed. Hit tests, extents, grid rounding and moves are checked on the
 * same coordinates or on plain numbers.
 */
#include <gtest/gtest.h>

#include "qzstudio/schemaeditor/Schema.h"
#include "qzstudio/schemaeditor/tests/SheetTestSupport.h"

namespace {

using namespace sheettest;

class SchemaSelection : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sheet.Init(50));
    component = Insert(sheet, Obj("K1", {{0, 20}, {40, 40}}));
    label1 = Insert(sheet, Obj("lab1", {{0, 0}, {10, 5}}, kSchemaReference), 0, component);
    label2 = Insert(sheet, Obj("lab2", {{30, 45}, {40, 50}}, kSchemaReference), 0, component);
    small = Insert(sheet, Obj("small", {{10, 25}, {14, 29}}));
    // Moves the clock past the insertions without recording them, so the tests start with an empty
    // history.
    sheet.AdvanceTime(false);
  }
  SelectionRecord Area(int16_t l, int16_t t, int16_t r, int16_t b) {
    SelectionRecord record;
    record.kind = SelectionRecord::SELECTION_AREA;
    record.left = l;
    record.top = t;
    record.right = r;
    record.bottom = b;
    return record;
  }
  SelectionRecord Point(int16_t x, int16_t y) {
    SelectionRecord record;
    record.kind = SelectionRecord::SELECTION_POINT;
    record.x = x;
    record.y = y;
    return record;
  }

  FaultCatcher faults;
  TestSheet sheet;
  uint16_t component = 0, label1 = 0, label2 = 0, small = 0;
};

TEST_F(SchemaSelection, AreaTakesWholeExtentsEdgesIncluded) {
  // The area equals the extent of the small object, so touching edges count as inside. With the
  // left edge at 11 instead of 10 the object is no longer wholly covered and nothing is selected.
  sheet.SelectByRecord(Area(10, 25, 14, 29));
  EXPECT_EQ(sheet.GetSelectionCount(), 1);
  EXPECT_EQ(sheet.GetSelectionObjectIndex(0), small);
  sheet.SelectByRecord(Area(11, 25, 14, 29));
  EXPECT_EQ(sheet.GetSelectionCount(), 0);
}

TEST_F(SchemaSelection, PointPicksTheSmallestObject) {
  // The point lies in the component (0 to 40, 20 to 40) as well as in the small object (10 to 14,
  // 25 to 29), so the order of insertion must not decide.
  sheet.SelectByRecord(Point(12, 27));
  ASSERT_EQ(sheet.GetSelectionCount(), 1);
  EXPECT_EQ(sheet.GetSelectionObjectIndex(0), small);
  sheet.SelectByRecord(Point(35, 35));  // only the component: the whole group (mode 10)
  EXPECT_EQ(sheet.GetSelectionCount(), 3);
  EXPECT_TRUE(sheet.IsSelected(component));
}

TEST_F(SchemaSelection, LabelEvidencesItsComponentInModeOne) {
  sheet.SetSelectionMode(Schema::kModeEvidencePrimary);
  // Choosing one label selects its sibling too, but the component is only evidenced. Both marks
  // give it a place in the selection list, which is why the type count below still finds it.
  sheet.SelectByRecord(Area(0, 0, 10, 5));  // label 1 only
  EXPECT_TRUE(sheet.IsEvidenced(component));
  EXPECT_FALSE(sheet.IsSelected(component));
  EXPECT_TRUE(sheet.IsSelected(label1));
  EXPECT_TRUE(sheet.IsSelected(label2));
  EXPECT_EQ(sheet.GetSelectionMarks(sheet.GetSelectionPosition(component)), Schema::kMarkEvidenced);
  EXPECT_EQ(sheet.CountSelectedOfType(kSchemaComponent), 1);

  // This area covers all four objects. A component chosen directly is selected, and the evidenced
  // mark has to go.
  sheet.SelectByRecord(Area(0, 0, 40, 50));  // the component itself
  EXPECT_TRUE(sheet.IsSelected(component));
  EXPECT_FALSE(sheet.IsEvidenced(component));
  EXPECT_EQ(sheet.GetSelectionMarks(sheet.GetSelectionPosition(component)), Schema::kMarkSelected);
  EXPECT_EQ(sheet.GetSelectionCount(), 4);
  ExpectConsistent(sheet);
}

TEST_F(SchemaSelection, OnlyChangingSelectionsAreRecorded) {
  // Starts at a value that is neither answer, so the 0 below proves that the call wrote it.
  uint8_t changed = 9;
  SelectionRecord empty = Area(500, 500, 600, 600);
  sheet.ApplySelection(true, ET_SELECT, &empty, &changed);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(sheet.GetHistoryCount(), 0);

  SelectionRecord one = Area(10, 25, 14, 29);
  const uint32_t t = sheet.ApplySelection(true, ET_SELECT, &one, &changed);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(sheet.GetHistoryCount(), 1);
  EXPECT_EQ(sheet.GetTimeStamp(), t + 1);

  // The same empty area now counts as a change because it clears a selection. The caller's record
  // is rewritten to SELECTION_NONE, and undo brings back both the object and the area record that
  // chose it.
  sheet.ApplySelection(true, ET_SELECT, &empty, &changed);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(empty.kind, SelectionRecord::SELECTION_NONE);
  sheet.Undo();
  EXPECT_EQ(sheet.GetSelectionCount(), 1);
  EXPECT_EQ(sheet.GetActiveSelectionRecord().kind, SelectionRecord::SELECTION_AREA);
}

TEST_F(SchemaSelection, HitTestsAndExtents) {
  SchemaHitRecord hit;
  EXPECT_TRUE(sheet.HitTestType({12, 27}, nullptr, 0, hit, kSchemaComponent));
  EXPECT_EQ(hit.hit, 1);
  EXPECT_EQ(hit.index, component);
  // Nothing is selected yet, so the test misses, and it has to clear the hit flag left in the
  // record by the call before.
  EXPECT_FALSE(sheet.HitTestSelected({12, 27}, nullptr, 0, hit));
  EXPECT_EQ(hit.hit, 0);

  platform::Rect rect;
  sheet.GetSelectionListExtent(rect);
  EXPECT_EQ(rect, (platform::Rect{0, 0, 0, 0}));
  sheet.SelectByRecord(Area(-100, -100, 100, 100));
  sheet.GetSelectionListExtent(rect);
  // The list extent spans the pick points themselves, while the objects' extent below adds the
  // pick radius of 4 on all sides: 0 becomes -4 and 50 becomes 54.
  EXPECT_EQ(rect, (platform::Rect{0, 0, 40, 50}));
  sheet.GetSelectedObjectsExtent(rect, false);
  EXPECT_EQ(rect, (platform::Rect{-4, -4, 44, 54}));
  platform::Size size;
  sheet.GetAllObjectsExtent(rect, &size);
  EXPECT_EQ(size, (platform::Size{40, 50}));
}

// With false, RoundToGrid goes away from zero (7 to 10, -7 to -10); with true it goes down (7 to
// 5, -7 to -10). Multiples stay as they are. SnapToGrid takes the nearest line instead, so 11
// gives 10 and 13 gives 15.
TEST(SchemaGrid, RoundsAndSnaps) {
  EXPECT_EQ(Schema::RoundToGrid(-7, 5, false), -10);
  EXPECT_EQ(Schema::RoundToGrid(7, 5, false), 10);
  EXPECT_EQ(Schema::RoundToGrid(7, 5, true), 5);
  EXPECT_EQ(Schema::RoundToGrid(-7, 5, true), -10);
  EXPECT_EQ(Schema::RoundToGrid(10, 5, false), 10);
  platform::Rect r{3, 3, 7, 7};
  Schema::SnapRectOutward(r, 5);
  // Outward snapping grows the rectangle, 3 to 0 and 7 to 10; inward snapping shrinks it, 3 to 5
  // and 12 to 10.
  EXPECT_EQ(r, (platform::Rect{0, 0, 10, 10}));
  r = platform::Rect{3, 3, 12, 12};
  Schema::SnapRectInward(r, 5);
  EXPECT_EQ(r, (platform::Rect{5, 5, 10, 10}));
  int32_t v = 11;
  Schema::SnapToGrid(v, 5);
  EXPECT_EQ(v, 10);
  v = 13;
  Schema::SnapToGrid(v, 5);
  EXPECT_EQ(v, 15);
  EXPECT_TRUE(Schema::IsRectInside({0, 0, 10, 10}, {0, 0, 10, 10}));
  EXPECT_FALSE(Schema::IsRectInside({0, 0, 10, 10}, {0, 0, 11, 10}));
}

TEST_F(SchemaSelection, MovingRebuildsPicksWithTheRadius) {
  sheet.SetPickRadius(4);
  sheet.MoveObjectGroup(component, 5, -5);
  // Moving the component takes the label along: (40, 50) plus (5, -5) is (45, 45), and the radius
  // of 4 gives an area from 41 to 49.
  EXPECT_EQ(*sheet.GetObject(label2)->GetPick(1), (SchemaPick{45, 45, 41, 41, 49, 49}));
  // The small object is found at its old place, since it lies inside the component but does not
  // belong to its group.
  sheet.SelectByRecord(Area(10, 25, 14, 29));
  sheet.MoveItems(1, 1, kMaskSelectedPrimary, kAtCurrentTime);
  EXPECT_EQ(sheet.GetObject(small)->GetPick(0)->x, 11);
}

}  // namespace
