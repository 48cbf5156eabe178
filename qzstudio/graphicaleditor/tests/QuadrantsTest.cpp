/*
 * Exercises the grid index on a real sheet holding wires and components. The fixture sizes the
 * sheet to cells of 32 x 22 and records raised error codes, and Add puts an object into the sheet
 * and then lists its box under the slot the sheet returned. The cases cover cell sizes, the coarse
 * and precise tests, the grid's border, Collect and the static rectangle helpers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/RaiseError.h"
#include "qzstudio/graphicaleditor/Quadrants.h"
#include "qzstudio/schemaeditor/Schema.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaWire.h"

namespace {

class QuadrantsTest : public testing::Test {
 protected:
  void SetUp() override {
    previousLog_ = SetLogMessageHandler([](const LogMessageReport&) {});
    // The handler captures this fixture, so TearDown has to put the previous one back before the
    // fixture goes away.
    previousError_ = SetRaiseErrorHandler([this](const RaiseErrorReport& r) { codes.push_back(r.code); });
    ASSERT_TRUE(sheet.Init(10));
    index.SetSchema(&sheet);
    index.SetSheetSize(1000, 700);
  }
  void TearDown() override {
    SetLogMessageHandler(previousLog_);
    SetRaiseErrorHandler(previousError_);
  }
  // release() hands the raw pointer to the sheet, so the box is read back through the slot.
  template <class T>
  uint16_t Add(std::unique_ptr<T> object) {
    uint16_t slot = kNoIndex;
    EXPECT_EQ(sheet.InsertObject(kItemInUse, 0, kNeverDeleted, slot, object.release()), 0);
    platform::Rect box;
    sheet.GetObject(slot)->GetPicksExtent(box, nullptr);
    index.Insert(box, slot);
    return slot;
  }
  static std::unique_ptr<SchemaWire> Wire(platform::Point s, platform::Point e) {
    auto wire = std::make_unique<SchemaWire>();
    wire->AddPick(SchemaObject::MakePick(s, 4));
    wire->AddPick(SchemaObject::MakePick(e, 4));
    return wire;
  }

  Schema sheet;
  Quadrants index;
  std::vector<int> codes;
  LogMessageHandler previousLog_;
  RaiseErrorHandler previousError_;
};

TEST_F(QuadrantsTest, SheetSizeRoundsToCells) {
  EXPECT_EQ(index.GetWidth(), 1024);
  EXPECT_EQ(index.GetHeight(), 704);
  EXPECT_EQ(index.GetCellWidth(), 32);
  EXPECT_EQ(index.GetCellHeight(), 22);
  // 20 rounds up to 32, which makes cells of 1; a size of 0 is raised to 1 as well.
  index.SetSheetSize(20, 20);
  EXPECT_EQ(index.GetCellWidth(), 1);
  index.SetSheetSize(0, 0);
  EXPECT_EQ(index.GetCellHeight(), 1);
}

TEST_F(QuadrantsTest, EmptyIndexAnswersFalse) {
  EXPECT_FALSE(index.Overlaps({10, 10, 500, 500}));
  EXPECT_FALSE(index.TouchesOccupied({10, 10, 500, 500}));
}

TEST_F(QuadrantsTest, VerticalWire) {
  Add(Wire({100, 10}, {100, 200}));
  // Shrinking by 1 moves the left edge from 99 to 100, onto the wire; in the next check it moves
  // from 100 to 101, past it.
  EXPECT_TRUE(index.Overlaps({99, 50, 110, 60}));
  EXPECT_FALSE(index.Overlaps({100, 50, 110, 60}));
  // The coarse bounds reach to 102, so 101 touches them although the wire runs at 100.
  EXPECT_TRUE(index.TouchesOccupied({101, 50, 110, 60}));
  // Column 3 is 100 / 32, and row 2 starts at y = 44.
  const Quadrants::Cell& cell = index.GetCell(3, 2);
  EXPECT_EQ(cell.minX, 98);
  EXPECT_EQ(cell.maxX, 102);
  EXPECT_EQ(cell.indexes, std::vector<uint16_t>{0});
  EXPECT_FALSE(index.TouchesOccupied({300, 300, 310, 310}));
}

TEST_F(QuadrantsTest, ComponentEdgeTouchIsNoOverlap) {
  auto component = std::make_unique<SchemaComponent>();
  component->AddPick(SchemaObject::MakePick({200, 200}, 4));
  component->AddPick(SchemaObject::MakePick({240, 232}, 4));
  Add(std::move(component));
  EXPECT_FALSE(index.Overlaps({240, 210, 260, 220}));
  EXPECT_TRUE(index.Overlaps({239, 210, 260, 220}));
}

TEST_F(QuadrantsTest, OutsideTheGridIsBlockedAndNotInserted) {
  index.Insert({-5, 10, 20, 20}, 3);
  EXPECT_EQ(codes, std::vector<int>{Quadrants::kFaultCode});
  EXPECT_TRUE(index.Overlaps({-20, 10, 5, 20}));
  // 5000 / 32 is column 156, far beyond the last column, 31.
  EXPECT_TRUE(index.TouchesOccupied({10, 10, 5000, 20}));
  // The refused rectangle left no bounds behind in the first cell.
  EXPECT_FALSE(index.TouchesOccupied({0, 0, 30, 30}));
}

// Cells of 32 x 22: what the cells under a rectangle list, each index once and in
// ascending order, whatever part of the rectangle lies outside the grid.
TEST_F(QuadrantsTest, CollectListsTheIndexesOfTheCellsUnderARectangle) {
  index.Insert({10, 10, 100, 30}, 7);  // columns 0 to 3, rows 0 and 1
  index.Insert({40, 5, 50, 8}, 2);     // column 1, row 0
  // Columns 28 to 30, rows 27 to 31.
  index.Insert({900, 600, 990, 690}, 5);
  struct Case {
    platform::Rect area;
    std::vector<uint16_t> listed;
  };
  // In the second case index 7 is listed in both cells of column 1 but comes back once.
  const Case cases[] = {{{0, 0, 31, 21}, {7}},      {{33, 0, 40, 40}, {2, 7}}, {{-500, -500, 5000, 5000}, {2, 5, 7}},
                        {{200, 200, 300, 300}, {}}, {{-50, -50, -1, -1}, {}},  {{1100, 0, 1200, 10}, {}}};
  for (const Case& c : cases) {
    // The stale 99 shows that Collect empties the list first.
    std::vector<uint16_t> out{99};
    index.Collect(c.area, out);
    EXPECT_EQ(out, c.listed) << c.area.left << "," << c.area.top;
  }
  EXPECT_TRUE(index.Holds({0, 0, 1023, 703}));
  EXPECT_FALSE(index.Holds({0, 0, 1024, 10}));
  EXPECT_FALSE(index.Holds({-1, 0, 10, 10}));
  // Holds and Collect answer for areas outside the grid without raising an error.
  EXPECT_TRUE(codes.empty());
}

TEST(QuadrantsIntersect, WidensZeroSizes) {
  platform::Rect out;
  ASSERT_TRUE(Quadrants::Intersect(&out, {0, 0, 10, 10}, {5, 5, 5, 20}, false));
  // The overlap is x 5 to 5 and y 5 to 10; the zero width becomes 3 to 7.
  EXPECT_EQ(out, (platform::Rect{3, 5, 7, 10}));
  EXPECT_FALSE(Quadrants::Intersect(&out, {0, 0, 10, 10}, {11, 0, 20, 10}, false));
  // Both pairs are reversed, so both get swapped.
  platform::Rect r{10, 20, 0, 5};
  Quadrants::Normalize(r);
  EXPECT_EQ(r, (platform::Rect{0, 5, 10, 20}));
}

}  // namespace
